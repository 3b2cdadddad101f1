/*
 * Counts how often each k-mer occurs in one partition, either by sorting all its values in memory
 * or with a hash table of limited size. Both ways end in `insert`, called once for each distinct
 * k-mer, which feeds the histogram and passes the frequent ones on through a cache. The hash way
 * gives up when its table fills and starts again on two halves of the values, so nothing may reach
 * `insert` before an attempt has succeeded. The number of distinct k-mers joins the caller's total
 * only when the command is destroyed.
 */
#include <quorl/kmer/impl/PartitionsCommand.hpp>

#include <quorl/system/impl/MemoryBlock.hpp>
#include <quorl/tools/collections/impl/OAHash.hpp>
#include <quorl/tools/designpattern/impl/Dispatcher.hpp>
#include <quorl/tools/math/RadixSort.hpp>

#include <algorithm>
#include <atomic>
#include <limits>

namespace quorl::core::kmer::impl
{

using tools::dp::Iterator;

namespace
{

constexpr std::size_t SOLID_CACHE_SIZE = 10000;
constexpr std::size_t PROGRESS_STEP = 100000;
constexpr std::uint64_t MAX_ABUNDANCE = std::numeric_limits<std::uint16_t>::max();

} // namespace

template <std::size_t span>
PartitionsCommand<span>::PartitionsCommand(tools::collections::Bag<Count>* solidKmers,
                                           tools::collections::Iterable<Type>& partition,
                                           tools::misc::IHistogram* histogram, system::ISynchronizer* synchronizer,
                                           unsigned long long& total, std::uint64_t threshold,
                                           tools::dp::IteratorListener* progress)
    : _partition(partition), _progress(progress, synchronizer), _threshold(threshold),
      _solidKmers(solidKmers, SOLID_CACHE_SIZE, synchronizer), _histogram(histogram, synchronizer), _total(total)
{
}

template <std::size_t span>
PartitionsCommand<span>::~PartitionsCommand()
{
    // Commands on several threads may share the caller's total, hence the atomic addition.
    std::atomic_ref(_total) += _nbDistinct;
}

template <std::size_t span>
void PartitionsCommand<span>::insert(const Type& kmer, std::uint64_t abundance)
{
    // An abundance of 70000 is kept as 65535 here and in the histogram, while the threshold is
    // compared with the uncapped number.
    const auto kept = static_cast<std::uint16_t>(std::min(abundance, MAX_ABUNDANCE));
    ++_nbDistinct;
    _histogram.inc(kept);
    if (abundance >= _threshold)
        _solidKmers.insert({kmer, kept});
}

template <std::size_t span>
void PartitionsByVectorCommand<span>::execute()
{
    using Type = typename Kmer<span>::Type;

    const std::int64_t nbItems = this->_partition.getNbItems();
    if (nbItems < 0)
        throw system::Exception("a partition of unknown size cannot be counted by sorting");
    if (nbItems == 0)
        return;

    const auto size = static_cast<std::size_t>(nbItems);
    const auto block = system::impl::uninitializedBlock<Type>(size);
    const std::span<Type> values(block.get(), size);
    const Ref<Iterator<Type>> reader = this->_partition.iterator();
    // The block starts uninitialized, so after a short read the sort would take in indeterminate
    // values.
    if (reader->fill(values, true) != size)
        throw system::Exception("a partition holds fewer k-mers than were written into it");

    tools::math::RadixSort<span / 32> sort;
    if (_nbThreads > 1)
    {
        tools::dp::impl::Dispatcher helpers(_nbThreads);
        sort(values, helpers);
    }
    else
        sort(values);

    // Equal values are adjacent now, so the length of a run is the abundance: 3, 3, 7 gives 3
    // twice and 7 once.
    for (auto run = values.begin(); run != values.end();)
    {
        auto runEnd = run + 1;
        while (runEnd != values.end() && *runEnd == *run)
            ++runEnd;
        this->insert(*run, static_cast<std::uint64_t>(runEnd - run));
        run = runEnd;
    }
    this->_progress.inc(size + 1);
}

template <std::size_t span>
void PartitionsByHashCommand<span>::execute()
{
    count({.mask = 0, .bits = 0});
}

template <std::size_t span>
void PartitionsByHashCommand<span>::count(const Slice& slice)
{
    if (tryToCount(slice))
        return;

    // The mask is a run of low ones, so adding 1 gives the next bit: mask 1 gives 2, and the slice
    // with bits 1 splits into mask 3 with bits 1 and 3.
    const Type nextBit = slice.mask + 1;
    count({slice.mask | nextBit, slice.bits});
    count({slice.mask | nextBit, slice.bits | nextBit});
}

template <std::size_t span>
bool PartitionsByHashCommand<span>::tryToCount(const Slice& slice)
{
    using Table = tools::collections::impl::OAHash<Type>;
    static_assert(std::numeric_limits<decltype(Table::Cell::abundance)>::max() ==
                  PartitionsCommand<span>::MAX_THRESHOLD);
    Table table(_tableBytes);

    // Probing takes very long in the last tenth of a table.
    const std::uint64_t capacity = table.getMaxNbItems() - table.getMaxNbItems() / 10;

    const Ref<Iterator<Type>> reader = this->_partition.iterator();
    std::uint64_t nbCounted = _nbCounted;
    std::vector<Type> batch(PROGRESS_STEP / 100);
    for (bool more = true; more;)
    {
        more = reader->get(batch);
        for (const Type& value : batch)
        {
            if ((value & slice.mask) != slice.bits)
                continue;
            // A full table still counts the k-mers it holds; only a new one ends the attempt.
            if (table.getNbItems() == capacity && !table.get(value))
                return false;
            table.increment(value);
            ++nbCounted;
        }

        // A failed attempt drops its count but not what it reported: if it ended at 250000 with
        // 200000 reported, the halves report nothing until they reach 300000 together.
        if (nbCounted >= _nbReported + PROGRESS_STEP)
        {
            this->_progress.inc(PROGRESS_STEP);
            _nbReported += PROGRESS_STEP;
        }
    }
    _nbCounted = nbCounted;

    typename Table::Iterator cells(table);
    for (cells.first(); !cells.isDone(); cells.next())
        this->insert(cells.item().value, cells.item().abundance);
    return true;
}

// The bodies are visible only here, so a new span needs its line for each of the three classes.
template class PartitionsCommand<32>;
template class PartitionsCommand<64>;
template class PartitionsCommand<96>;
template class PartitionsCommand<128>;

template class PartitionsByVectorCommand<32>;
template class PartitionsByVectorCommand<64>;
template class PartitionsByVectorCommand<96>;
template class PartitionsByVectorCommand<128>;

template class PartitionsByHashCommand<32>;
template class PartitionsByHashCommand<64>;
template class PartitionsByHashCommand<96>;
template class PartitionsByHashCommand<128>;

} // namespace quorl::core::kmer::impl
