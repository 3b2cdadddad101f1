#pragma once

#include <quorl/system/Exception.hpp>
#include <quorl/system/impl/MemoryBlock.hpp>
#include <quorl/tools/misc/impl/Pool.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <span>
#include <utility>
#include <vector>

namespace quorl::core::tools::collections::impl
{

/// Counts the occurrences of keys in a chained hash table, within a memory budget: 80 % of it for the cells and
/// 10 to 20 % for the buckets. Several threads may search it at once while none changes the table.
template <typename Item, typename Value = int>
class Hash16
{
public:
    /// An empty table with a budget in megabytes. A caller who knows how many keys will come says so in
    /// `expectedNbKeys`, and gets no more buckets than those need; more keys still fit, in longer chains. Throws
    /// Exception when the table would have more than 2^32 buckets.
    explicit Hash16(std::uint64_t megabytes, std::uint64_t expectedNbKeys = std::numeric_limits<std::uint64_t>::max())
        : _nbBuckets(nbBucketsFor(megabytes, expectedNbKeys)), _maxNbKeys(nbCellsIn(megabytes)),
          _heads(system::impl::zeroedBlock<Index>(_nbBuckets))
    {
    }

    /// Counts one more occurrence of the key.
    void insert(const Item& key)
    {
        Index& head = _heads[bucketOf(key)];
        if (const Index known = find(key, head); known != Cells::NO_CELL)
        {
            ++_cells.get_cell(known).value;
            return;
        }
        addCell(key, head);
    }

    /// Inserts keys that differ from each other and from all in the table, which is therefore not searched.
    void insertDistinct(std::span<const Item> keys)
    {
        forEachBucket(keys, [&](std::size_t i, std::uint64_t bucket) { addCell(keys[i], _heads[bucket]); });
    }

    /// Tells whether the key is present, and if so writes its count where `value` points, unless that is null.
    bool get(const Item& key, Value* value = nullptr) const
    {
        const Index index = find(key, _heads[bucketOf(key)]);
        if (index == Cells::NO_CELL)
            return false;
        if (value != nullptr)
            *value = _cells.get_cell(index).value;
        return true;
    }

    /// Tells for each of many keys whether it is present.
    void containsEach(const Item* keys, std::size_t length, bool* answers) const
    {
        // All chains are followed together, one cell at a time, so that the waits for their cells overlap.
        std::vector<Search> searches(length);
        std::size_t nbOpen = 0;
        const auto goOn = [&](std::size_t key, Index cell)
        {
            searches[nbOpen] = {key, cell};
            nbOpen += cell != Cells::NO_CELL;
        };

        std::fill_n(answers, length, false);
        forEachBucket({keys, length}, [&](std::size_t i, std::uint64_t bucket) { goOn(i, _heads[bucket]); });
        while (const std::size_t nbSteps = std::exchange(nbOpen, 0))
        {
            for (std::size_t i = 0; i < nbSteps; ++i)
            {
                if (i + NB_OVERLAPPED < nbSteps)
                    __builtin_prefetch(&_cells.get_cell(searches[i + NB_OVERLAPPED].cell));

                const std::size_t key = searches[i].key;
                const Cell& cell = _cells.get_cell(searches[i].cell);
                answers[key] = cell.key == keys[key];
                goOn(key, answers[key] ? Cells::NO_CELL : cell.next);
            }
        }
    }

    /// The number of distinct keys held.
    std::uint64_t getNbKeys() const { return _nbKeys; }

    /// The number of keys that the budget allows. It is for the caller to `clear` the table on reaching it.
    std::uint64_t getMaxNbKeys() const { return _maxNbKeys; }

    std::uint64_t getNbBuckets() const { return _nbBuckets; }

    /// Removes all keys.
    void clear()
    {
        // Wiping all buckets of a sparse table would bring in the pages that no key has touched.
        if (_nbKeys < _nbBuckets / SPARSE_BUCKETS_PER_KEY)
            _cells.forEachCell([this](const Cell& cell) { _heads[bucketOf(cell.key)] = Cells::NO_CELL; });
        else
            std::fill_n(_heads.get(), _nbBuckets, Cells::NO_CELL);
        _cells.clear();
        _nbKeys = 0;
    }

private:
    using Cells = misc::impl::Pool<Item, Value>;
    using Cell = typename Cells::Cell;
    using Index = typename Cells::Index;

    /// The position of a key among those asked about, and the cell to compare it with next.
    struct Search
    {
        std::size_t key;
        Index cell;
    };

    /// How far ahead memory is asked for.
    static constexpr std::size_t NB_OVERLAPPED = 64;

    static constexpr double MEGABYTE = 1024 * 1024;
    static constexpr double BUCKETS_SHARE = 0.1;
    static constexpr double CELLS_SHARE = 0.8;
    static constexpr int MAX_BUCKET_BITS = 32;

    /// With fewer buckets to a key, nearly every page of buckets is in use.
    static constexpr std::uint64_t SPARSE_BUCKETS_PER_KEY = 256;

    /// A power of two, at least 2.
    static std::uint64_t nbBucketsFor(std::uint64_t megabytes, std::uint64_t expectedNbKeys)
    {
        const auto affordable = static_cast<float>(BUCKETS_SHARE * megabytes * MEGABYTE / sizeof(Index));
        const float wanted = std::max(std::min(affordable, static_cast<float>(expectedNbKeys)), 2.0F);
        const auto bits = static_cast<int>(std::ceil(std::log2(wanted)));
        if (bits > MAX_BUCKET_BITS)
            throw system::Exception("Hash16: max size for this hash is 2^32, but ask for %d", bits);
        return std::uint64_t{1} << bits;
    }

    static std::uint64_t nbCellsIn(std::uint64_t megabytes)
    {
        // The bound keeps the conversion defined for a budget that stands for "no limit".
        return static_cast<std::uint64_t>(std::min(megabytes * CELLS_SHARE * MEGABYTE / sizeof(Cell), 0x1p63));
    }

    std::uint64_t bucketOf(const Item& key) const { return hash1(key, 0) & (_nbBuckets - 1); }

    /// Calls `visit` with the position and the bucket of each key, a while after the bucket was asked for.
    template <typename Visitor>
    void forEachBucket(std::span<const Item> keys, Visitor visit) const
    {
        std::array<std::uint64_t, NB_OVERLAPPED> buckets;
        for (std::size_t begin = 0; begin < keys.size(); begin += NB_OVERLAPPED)
        {
            const std::size_t count = std::min(NB_OVERLAPPED, keys.size() - begin);
            for (std::size_t i = 0; i < count; ++i)
            {
                buckets[i] = bucketOf(keys[begin + i]);
                __builtin_prefetch(&_heads[buckets[i]]);
            }
            for (std::size_t i = 0; i < count; ++i)
                visit(begin + i, buckets[i]);
        }
    }

    void addCell(const Item& key, Index& head)
    {
        const Index fresh = _cells.allocate_cell();
        _cells.get_cell(fresh) = {.key = key, .next = head, .value = 1};
        head = fresh;
        ++_nbKeys;
    }

    /// The cell of the key in the chain that starts at `index`, or NO_CELL.
    Index find(const Item& key, Index index) const
    {
        while (index != Cells::NO_CELL && _cells.get_cell(index).key != key)
            index = _cells.get_cell(index).next;
        return index;
    }

    std::uint64_t _nbBuckets;
    std::uint64_t _maxNbKeys;
    std::uint64_t _nbKeys = 0;

    /// The newest cell of each bucket.
    system::impl::MemoryBlock<Index> _heads;
    Cells _cells;
};

} // namespace quorl::core::tools::collections::impl
