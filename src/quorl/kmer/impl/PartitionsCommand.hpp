#pragma once

#include <quorl/kmer/impl/Kmer.hpp>
#include <quorl/tools/collections/Iterable.hpp>
#include <quorl/tools/collections/impl/BagCache.hpp>
#include <quorl/tools/designpattern/ICommand.hpp>
#include <quorl/tools/misc/impl/HistogramCache.hpp>
#include <quorl/tools/misc/impl/ProgressSynchro.hpp>

#include <cstdint>
#include <limits>

namespace quorl::core::kmer::impl
{

/// The second step of a counting pass: counts the k-mers of one partition in memory. The threshold is met by the whole
/// count of a k-mer, whereas its record and the histogram get the count cut to 65535.
///
/// The commands that run together share one synchronizer, under which they write the solid k-mers, the histogram and
/// the progress. A command has delivered all its results once it is destroyed.
template <std::size_t span>
class PartitionsCommand : public tools::dp::ICommand, public system::SmartPointer
{
public:
    using Type = typename Kmer<span>::Type;
    using Count = typename Kmer<span>::Count;

    /// The largest threshold that every way of counting meets: a count in a table stops there.
    static constexpr std::uint64_t MAX_THRESHOLD = std::numeric_limits<std::uint32_t>::max();

    /// The number of distinct k-mers is added atomically to `total`.
    PartitionsCommand(tools::collections::Bag<Count>* solidKmers, tools::collections::Iterable<Type>& partition,
                      tools::misc::IHistogram* histogram, system::ISynchronizer* synchronizer,
                      unsigned long long& total, std::uint64_t threshold, tools::dp::IteratorListener* progress);
    ~PartitionsCommand() override;

protected:
    /// Books one distinct k-mer, seen `abundance` times.
    void insert(const Type& kmer, std::uint64_t abundance);

    tools::collections::Iterable<Type>& _partition;
    tools::misc::impl::ProgressSynchro _progress;

private:
    std::uint64_t _threshold;
    tools::collections::impl::BagCache<Count> _solidKmers;
    tools::misc::impl::HistogramCache _histogram;
    std::uint64_t _nbDistinct = 0;
    unsigned long long& _total;
};

/// Loads the whole partition and sorts it, so the solid k-mers come out in ascending order. The partition must know its
/// number of items.
template <std::size_t span>
class PartitionsByVectorCommand : public PartitionsCommand<span>
{
public:
    using typename PartitionsCommand<span>::Type;
    using typename PartitionsCommand<span>::Count;

    /// With more than one thread, the sort runs on that many threads of its own while the command waits.
    PartitionsByVectorCommand(tools::collections::Bag<Count>* solidKmers, tools::collections::Iterable<Type>& partition,
                              tools::misc::IHistogram* histogram, system::ISynchronizer* synchronizer,
                              unsigned long long& total, std::uint64_t threshold, tools::dp::IteratorListener* progress,
                              std::size_t nbThreads = 1)
        : PartitionsCommand<span>(solidKmers, partition, histogram, synchronizer, total, threshold, progress),
          _nbThreads(nbThreads)
    {
    }

    void execute() override;

private:
    std::size_t _nbThreads;
};

/// Counts in a hash table of a fixed size, so the solid k-mers come out in table order. A partition with more distinct
/// k-mers than the table holds is read several times, each time for one slice of the values.
template <std::size_t span>
class PartitionsByHashCommand : public PartitionsCommand<span>
{
public:
    using typename PartitionsCommand<span>::Type;
    using typename PartitionsCommand<span>::Count;

    PartitionsByHashCommand(tools::collections::Bag<Count>* solidKmers, tools::collections::Iterable<Type>& partition,
                            tools::misc::IHistogram* histogram, system::ISynchronizer* synchronizer,
                            unsigned long long& total, std::uint64_t threshold, tools::dp::IteratorListener* progress,
                            unsigned long long tableBytes)
        : PartitionsCommand<span>(solidKmers, partition, histogram, synchronizer, total, threshold, progress),
          _tableBytes(tableBytes)
    {
    }

    void execute() override;

private:
    /// The values whose low bits, those of the mask, are these.
    struct Slice
    {
        Type mask;
        Type bits;
    };

    /// Counts a slice at once, or else its two halves.
    void count(const Slice& slice);

    /// False, with nothing delivered, when the slice has too many distinct values.
    bool tryToCount(const Slice& slice);

    unsigned long long _tableBytes;

    /// The items of the slices that are done, and the items of which the progress has heard.
    std::uint64_t _nbCounted = 0;
    std::uint64_t _nbReported = 0;
};

} // namespace quorl::core::kmer::impl
