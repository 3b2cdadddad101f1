#pragma once

#include <quorl/debruijn/impl/Node.hpp>
#include <quorl/tools/collections/Iterable.hpp>

#include <span>
#include <vector>

namespace quorl::core::debruijn::impl
{

/// Yields stored k-mers, with their abundances, as nodes or branching nodes on the forward strand.
template <typename Item, typename Count>
class NodeIterator : public tools::dp::ISmartIterator<Item>
{
public:
    explicit NodeIterator(tools::collections::Iterable<Count>& records)
        : _records(records.iterator()), _size(static_cast<std::uint64_t>(records.getNbItems()))
    {
        this->_item->kmer = Count().value;
    }

    void first() override
    {
        _records->first();
        _rank = 0;
        takeRecord();
    }

    void next() override
    {
        _records->next();
        takeRecord();
    }

    bool isDone() override { return _done; }
    Item& item() override { return *this->_item; }

    /// A step leaves the strand of the item alone, so it is set here.
    void setItem(Item& target) override
    {
        this->_item = &target;
        target.strand = kmer::STRAND_FORWARD;
    }

    /// Threads wait while one of them reads its batch, so the records are fetched at once.
    std::size_t fill(std::span<Item> slots, bool restart) override
    {
        _batch.resize(slots.size());
        const std::size_t count = _records->fill(_batch, restart);
        for (std::size_t i = 0; i < count; ++i)
        {
            copy(_batch[i], slots[i]);
            slots[i].strand = kmer::STRAND_FORWARD;
        }
        _rank = (restart ? 0 : _rank) + count;
        _done = count < slots.size();
        return count;
    }

    std::uint64_t size() const override { return _size; }

    /// The number of items delivered.
    std::uint64_t rank() const override { return _rank; }

private:
    static void copy(const Count& record, Item& node)
    {
        node.kmer = record.value;
        node.abundance = record.abundance;
    }

    void takeRecord()
    {
        _done = _records->isDone();
        if (_done)
            return;
        ++_rank;
        copy(_records->item(), *this->_item);
    }

    Ref<tools::dp::Iterator<Count>> _records;
    std::vector<Count> _batch;
    std::uint64_t _size;
    std::uint64_t _rank = 0;
    bool _done = true;
};

} // namespace quorl::core::debruijn::impl
