#pragma once

#include <quorl/tools/designpattern/Iterator.hpp>

#include <cstdint>
#include <span>

namespace quorl::core::debruijn::impl
{

/// An iterator of a graph as a value, which its user need not release. Copies share one walk: where it stands, its
/// rank, its target and the progress of its batches, so that a step or a batch through any copy goes on from where the
/// last one, through whichever copy, stopped (as for any iterator, the first batch since it was made or reset begins
/// with `first`). The walk keeps what it reads of the graph alive. Since the value owns its walk, a call that would
/// hold the iterator by reference, as the dispatchers' `iterate` with `holdIterator` and `iterateBatches` do, must
/// not be given its address.
template <typename Item>
class GraphIterator : public tools::dp::ISmartIterator<Item>
{
public:
    /// Holds a reference on the iterator.
    explicit GraphIterator(tools::dp::ISmartIterator<Item>* iterator) : _iterator(iterator) {}

    void first() override { _iterator->first(); }
    void next() override { _iterator->next(); }
    bool isDone() override { return _iterator->isDone(); }
    Item& item() override { return _iterator->item(); }
    void setItem(Item& target) override { _iterator->setItem(target); }
    std::size_t fill(std::span<Item> slots, bool restart) override { return _iterator->fill(slots, restart); }

    /// Whether the walk has begun is known to the shared iterator, not to this copy.
    bool get(std::vector<Item>& items) override { return _iterator->get(items); }

    void reset() override
    {
        tools::dp::Iterator<Item>::reset();
        // It would otherwise go on writing into the caller's last batch.
        _iterator->reset();
    }

    std::uint64_t size() const override { return _iterator->size(); }
    std::uint64_t rank() const override { return _iterator->rank(); }

    /// The iterator behind this value, for whatever wants to hold a reference. None is taken for the caller.
    tools::dp::ISmartIterator<Item>* getIterator() const { return _iterator.get(); }

private:
    Ref<tools::dp::ISmartIterator<Item>> _iterator;
};

} // namespace quorl::core::debruijn::impl
