#pragma once

#include <quorl/bank/Sequence.hpp>
#include <quorl/kmer/impl/Kmer.hpp>
#include <quorl/tools/math/Divisor.hpp>
#include <quorl/tools/misc/impl/ProgressSynchro.hpp>
#include <quorl/tools/storage/impl/PartitionCache.hpp>

#include <vector>

namespace quorl::core::kmer::impl
{

/// The first step of a counting pass: writes the canonical k-mers that belong to the pass into their partitions.
///
/// Pass and partition follow from a k-mer's value alone, so all its occurrences meet in one partition. Each thread
/// works on a copy, which delivers what it still holds when it is destroyed; flush the partition afterwards to learn
/// whether that failed.
template <std::size_t span>
class FillPartitions
{
public:
    using Type = typename Kmer<span>::Type;
    using Model = typename Kmer<span>::ModelCanonical;

    /// The model, the partition and the listener must outlive all copies. Each copy buffers up to `bufferLength` k-mers
    /// for each collection of the partition.
    FillPartitions(const Model& model, std::size_t nbPasses, std::size_t pass,
                   tools::storage::impl::Partition<Type>& partition, tools::dp::IteratorListener* progress,
                   std::size_t bufferLength);

    void operator()(bank::Sequence& sequence);

private:
    /// A k-mer of this pass, with what is left of its hash once the pass is divided out.
    struct Selected
    {
        Type value;
        std::uint64_t hashRest;
    };

    void distribute(const Selected* end);

    const Model& _model;
    std::uint64_t _pass;
    tools::math::Divisor _nbPasses;
    tools::math::Divisor _nbPartitions;
    std::vector<Selected> _selected;
    std::uint64_t _unreported = 0;
    tools::storage::impl::PartitionCache<Type> _cache;
    tools::misc::impl::ProgressSynchro _progress;
};

} // namespace quorl::core::kmer::impl
