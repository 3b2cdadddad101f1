#pragma once

#include <quorl/debruijn/IContainerNode.hpp>
#include <quorl/kmer/impl/Kmer.hpp>
#include <quorl/tools/collections/Collection.hpp>

#include <utility>
#include <variant>

namespace quorl::core::debruijn::impl
{

/// What a graph holds in the width of its k-mers. A member is null when the graph has no such thing.
template <std::size_t span>
struct GraphData
{
    using Type = typename kmer::impl::Kmer<span>::Type;
    using Count = typename kmer::impl::Kmer<span>::Count;
    using Model = typename kmer::impl::Kmer<span>::ModelCanonical;

    Ref<Model> model;
    Ref<tools::collections::Collection<Count>> solid;
    Ref<IContainerNode<Type>> container;
    Ref<tools::collections::Collection<Count>> branching;
};

/// The data of a graph of any width. It is filled while the graph is made and only read afterwards, so copies of the
/// graph share it.
class AnyGraphData : public system::SmartPointer
{
public:
    /// Empty data of the narrowest span.
    AnyGraphData() = default;

    /// The data of the narrowest span that serves the size, with only its model. Throws Exception when none does.
    explicit AnyGraphData(std::size_t kmerSize);

    /// Calls the functor with the GraphData. Its result must have one type for all the spans.
    template <typename Functor>
    decltype(auto) visit(Functor&& functor)
    {
        return std::visit(std::forward<Functor>(functor), _data);
    }

private:
    std::variant<GraphData<32>, GraphData<64>, GraphData<96>, GraphData<128>> _data;
};

} // namespace quorl::core::debruijn::impl
