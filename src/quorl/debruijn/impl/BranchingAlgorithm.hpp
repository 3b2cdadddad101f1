#pragma once

#include <quorl/kmer/impl/Kmer.hpp>
#include <quorl/tools/collections/Collection.hpp>
#include <quorl/tools/misc/Kinds.hpp>
#include <quorl/tools/misc/impl/Algorithm.hpp>
#include <quorl/tools/storage/impl/Storage.hpp>

namespace quorl::core::debruijn::impl
{

class Graph;

/// The step "branching": it tests every node of a graph and stores the branching ones, by ascending value, so that
/// listing them needs no test. The graph and the storage must outlive it.
template <std::size_t span>
class BranchingAlgorithm : public tools::misc::impl::Algorithm
{
public:
    using Count = typename kmer::impl::Kmer<span>::Count;
    using Collection = tools::collections::Collection<Count>;

    /// Creates the empty collection. No cores stands for all of them.
    BranchingAlgorithm(const Graph& graph, tools::storage::impl::Storage& storage, tools::misc::BranchingKind kind,
                       std::size_t nbCores = 0, tools::misc::IProperties* options = nullptr);

    /// Reopens the collection and the information of a finished run, or throws Exception. Such an object cannot be
    /// executed.
    explicit BranchingAlgorithm(tools::storage::impl::Storage& storage);

    /// Throws what `Graph::getNodes` and `Graph::isBranching` throw, and Exception when a write fails, or when the
    /// storage or this object holds the result of another run.
    void execute() override;

    /// The branching k-mers with their abundances. No reference is taken for the caller.
    Collection* getBranchingCollection() const { return _collection.get(); }

    /// Holds another collection in its place.
    void setBranchingCollection(Collection* collection) { _collection = collection; }

private:
    const Graph* _graph = nullptr;
    tools::storage::impl::Storage& _storage;
    tools::storage::impl::Group& _group;
    tools::misc::BranchingKind _kind = tools::misc::BRANCHING_NONE;
    Ref<Collection> _collection;

    /// An item file keeps no trace of a run, and a second one would append to it.
    bool _hasRun = false;
};

} // namespace quorl::core::debruijn::impl
