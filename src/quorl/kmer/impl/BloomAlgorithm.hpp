#pragma once

#include <quorl/kmer/impl/Kmer.hpp>
#include <quorl/tools/collections/Iterable.hpp>
#include <quorl/tools/misc/Kinds.hpp>
#include <quorl/tools/misc/impl/Algorithm.hpp>
#include <quorl/tools/storage/impl/Storage.hpp>

namespace quorl::core::kmer::impl
{

/// Fills the Bloom filter of the solid k-mers and stores it in the group "bloom", from where the debloom step loads it.
/// The storage must outlive the algorithm.
template <std::size_t span>
class BloomAlgorithm : public tools::misc::impl::Algorithm
{
public:
    using Count = typename Kmer<span>::Count;
    using Storage = tools::storage::impl::Storage;

    /// A step to be executed once, which holds the solid k-mers. The filter's size does not depend on the k-mer size.
    BloomAlgorithm(Storage& storage, tools::collections::Iterable<Count>* solidKmers, std::size_t kmerSize,
                   float bitsPerKmer, std::size_t nbCores = 0, tools::misc::BloomKind kind = tools::misc::BLOOM_DEFAULT,
                   tools::misc::IProperties* options = nullptr);

    /// Reopens the kind and the information of an earlier run.
    explicit BloomAlgorithm(Storage& storage);

    /// Throws Exception when there are no solid k-mers to read, or the filter cannot be made or stored.
    void execute() override;

    tools::misc::BloomKind getKind() const { return _kind; }

    void setSolidIterable(tools::collections::Iterable<Count>* solidKmers) { _solidKmers = solidKmers; }

private:
    Storage& _storage;
    Ref<tools::collections::Iterable<Count>> _solidKmers;
    float _bitsPerKmer = 0;
    tools::misc::BloomKind _kind = tools::misc::BLOOM_NONE;
};

} // namespace quorl::core::kmer::impl
