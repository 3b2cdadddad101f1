#pragma once

#include <quorl/system/SmartPointer.hpp>
#include <quorl/tools/designpattern/Iterator.hpp>

#include <cstdint>

namespace quorl::core::tools::collections
{

/// The read side of a store of items.
template <typename Item>
class Iterable : public virtual system::ISmartPointer
{
public:
    /// A new iterator, which the caller owns.
    virtual dp::Iterator<Item>* iterator() = 0;

    /// The number of items, or -1 when only reading them all would tell.
    virtual std::int64_t getNbItems() = 0;

    /// An estimate of the number of items; exact where the store knows it.
    virtual std::int64_t estimateNbItems() = 0;

    /// Copies all items into a buffer that has room for them, and returns it. A store that cannot do so throws a
    /// character string.
    virtual Item* getItems(Item*& /*buffer*/) { throw "Iterable::getItems... SHOULD NOT BE HERE..."; }
};

/// The exact number of items, counted by a walk when the store cannot tell it.
template <typename Item>
std::uint64_t countItems(Iterable<Item>& iterable)
{
    if (const std::int64_t known = iterable.getNbItems(); known >= 0)
        return static_cast<std::uint64_t>(known);

    std::uint64_t count = 0;
    const Ref<dp::Iterator<Item>> items = iterable.iterator();
    for (items->first(); !items->isDone(); items->next())
        ++count;
    return count;
}

} // namespace quorl::core::tools::collections
