#pragma once

#include <quorl/system/SmartPointer.hpp>

#include <cstdint>
#include <span>
#include <utility>
#include <vector>

namespace quorl::core::tools::dp
{

/// A pull iterator: `for (it.first(); !it.isDone(); it.next()) use(it.item());`
///
/// Most iterators write each item into a target, which is an item of their own until `setItem` names another. One
/// thread at a time may use an iterator.
template <typename Item>
class Iterator : public system::SmartPointer
{
public:
    /// Starts, or restarts, the walk.
    virtual void first() = 0;

    /// Moves on. Call it only while `isDone` is false.
    virtual void next() = 0;

    virtual bool isDone() = 0;

    /// The current item, valid until the next step.
    virtual Item& item() = 0;

    Item& operator*() { return item(); }
    Item* operator->() { return &item(); }

    /// Has the following items written into `target`, which must live until the next `setItem` or `reset`.
    virtual void setItem(Item& target) { _item = &target; }

    /// Lets go of the caller's target and has the next `get` start from the first item.
    virtual void reset()
    {
        _item = &_ownItem;
        _isStarted = false;
    }

    /// Fills the vector with the next batch of items, and stands on the last of them. At the end it shrinks the vector
    /// to the items that were left and returns false; further calls return false with an empty vector. The first call
    /// since the iterator was made or reset begins with `first`, whatever steps came before it. The vector's size is
    /// the batch's: an empty vector returns true at once and reads nothing, so a caller passes at least one slot.
    ///
    /// An iterator whose copies share one walk passes the call on to it, so that a copy goes on where the others stand.
    virtual bool get(std::vector<Item>& items)
    {
        if (_isStarted && isDone())
        {
            items.clear();
            return false;
        }
        if (items.empty())
            return true;

        const std::size_t count = fill(items, !std::exchange(_isStarted, true));
        if (count == items.size())
        {
            // A `fill` that copies whole blocks has not moved the target.
            setItem(items.back());
            return true;
        }

        items.erase(items.begin() + static_cast<std::ptrdiff_t>(count), items.end());
        // The target was the first slot that nothing filled, which is gone now.
        if (!items.empty())
            setItem(items.back());
        return false;
    }

    /// The stepping behind `get`: writes the following items, or with `restart` the first ones, into the slots (at
    /// least one) and returns their number, which falls short only at the end. An iterator that holds its items in
    /// blocks overrides it to copy them at once.
    virtual std::size_t fill(std::span<Item> slots, bool restart)
    {
        for (std::size_t i = 0; i < slots.size(); ++i)
        {
            setItem(slots[i]);
            if (restart && i == 0)
                first();
            else
                next();
            if (isDone())
                return i;

            // Some iterators keep their items to themselves and ignore the target.
            if (Item& current = item(); &current != &slots[i])
                slots[i] = current;
        }
        return slots.size();
    }

protected:
    Iterator() = default;

    /// A copy writes into its own item, and assignment leaves the target as it is.
    Iterator(const Iterator& other) : ISmartPointer(), SmartPointer(), _ownItem(other._ownItem) {}

    Iterator& operator=(const Iterator& other)
    {
        _ownItem = other._ownItem;
        _isStarted = false;
        return *this;
    }

    /// True from a `setItem` to the next `reset`.
    bool hasTarget() const { return _item != &_ownItem; }

    /// Where the current item is written.
    Item* _item = &_ownItem;

private:
    Item _ownItem{};
    bool _isStarted = false; ///< Whether `get` has called `first`.
};

/// An iterator that also tells how far it is.
template <typename Item>
class ISmartIterator : public Iterator<Item>
{
public:
    /// The number of items of a whole walk; 0 when that cannot be told.
    virtual std::uint64_t size() const = 0;

    /// A counter of the current item.
    virtual std::uint64_t rank() const = 0;
};

} // namespace quorl::core::tools::dp
