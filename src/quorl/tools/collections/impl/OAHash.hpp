#pragma once

#include <quorl/system/Exception.hpp>
#include <quorl/system/impl/MemoryBlock.hpp>
#include <quorl/tools/designpattern/Iterator.hpp>
#include <quorl/tools/math/Divisor.hpp>
#include <quorl/tools/misc/Abundance.hpp>

#include <algorithm>
#include <cstdint>
#include <limits>

namespace quorl::core::tools::collections::impl
{

/// Counts the occurrences of items in a table of fixed size, by open addressing. It belongs to one thread.
template <typename Item>
class OAHash
{
public:
    /// An item with its count. A cell whose count is 0 is free.
    using Cell = misc::Abundance<Item, std::uint32_t>;

    /// The count fills room that the item's alignment leaves anyway: a cell takes no more memory than with 16 bits.
    static_assert(sizeof(Cell) == sizeof(misc::Abundance<Item, std::uint16_t>));

    /// Yields a copy of each occupied cell, in the order of the table, which must outlive it and stay unchanged.
    class Iterator final : public dp::Iterator<Cell>
    {
    public:
        explicit Iterator(const OAHash& table) : _table(table), _index(table.getMaxNbItems()) {}

        void first() override { seek(0); }

        void next() override
        {
            if (!isDone())
                seek(_index + 1);
        }

        bool isDone() override { return _index == _table.getMaxNbItems(); }
        Cell& item() override { return *this->_item; }

    private:
        /// Stops on the first occupied cell from `start` on.
        void seek(std::uint64_t start)
        {
            for (_index = start; !isDone(); ++_index)
                if (const Cell& cell = _table._cells[_index]; cell.abundance != 0)
                {
                    *this->_item = cell;
                    return;
                }
        }

        const OAHash& _table;
        std::uint64_t _index;
    };

    /// An empty table of as many cells as fit in `maxMemory` bytes. Throws Exception when none does.
    explicit OAHash(std::uint64_t maxMemory)
        : _nbCells(nbCellsIn(maxMemory)), _cells(system::impl::zeroedBlock<Cell>(_nbCells.value()))
    {
    }

    /// The number of distinct items that the table can hold.
    std::uint64_t getMaxNbItems() const { return _nbCells.value(); }

    /// The cell that holds the key, or else the free one where it belongs. When every cell holds another item, it
    /// throws Exception if `throwWhenFull` is set, and returns null if not.
    Cell* find_slot(const Item& key, bool throwWhenFull)
    {
        Cell* const cell = probe(key);
        if (cell == nullptr && throwWhenFull)
            throw system::Exception("OAHash: max rehashes reached: %lld (notify a developer)",
                                    static_cast<long long>(getMaxNbItems()));
        return cell;
    }

    /// The number of distinct items that were incremented.
    std::uint64_t getNbItems() const { return _nbItems; }

    /// Counts one more occurrence; a count stops at 4294967295. Throws Exception for a new key when the table is full.
    void increment(const Item& key)
    {
        Cell& cell = *find_slot(key, true);
        _nbItems += cell.abundance == 0;
        cell.value = key;
        if (cell.abundance < std::numeric_limits<std::uint32_t>::max())
            ++cell.abundance;
    }

    /// Tells whether the key is present, and if so writes its count where `abundance` points, unless that is null. A
    /// count beyond the range of an int is written as its largest value.
    bool get(const Item& key, int* abundance = nullptr) const
    {
        const Cell* const cell = probe(key);
        if (cell == nullptr || cell->abundance == 0)
            return false;
        if (abundance != nullptr)
            *abundance = static_cast<int>(std::min<std::uint32_t>(cell->abundance, std::numeric_limits<int>::max()));
        return true;
    }

private:
    static std::uint64_t nbCellsIn(std::uint64_t bytes)
    {
        if (bytes < sizeof(Cell))
            throw system::Exception("empty OAHash allocated");
        return bytes / sizeof(Cell);
    }

    /// The first cell on the key's path that is free or holds the key; null after a whole round of the table.
    Cell* probe(const Item& key) const
    {
        const std::uint64_t start = oahash(key) % _nbCells;
        std::uint64_t index = start;
        do
        {
            if (Cell& cell = _cells[index]; cell.abundance == 0 || cell.value == key)
                return &cell;
            if (++index == _nbCells.value())
                index = 0;
        } while (index != start);
        return nullptr;
    }

    math::Divisor _nbCells;
    std::uint64_t _nbItems = 0;
    system::impl::MemoryBlock<Cell> _cells;
};

} // namespace quorl::core::tools::collections::impl
