#pragma once

#include <quorl/system/SmartPointer.hpp>

#include <vector>

namespace quorl::core::tools::collections
{

/// The write side of a store of items. A write that fails throws Exception, at the latest from `flush`.
template <typename Item>
class Bag : public virtual system::ISmartPointer
{
public:
    virtual void insert(const Item& item) = 0;

    /// Inserts the first `length` items of the vector; 0 stands for all.
    virtual void insert(const std::vector<Item>& items, std::size_t length = 0)
    {
        insert(items.data(), length != 0 ? length : items.size());
    }

    /// Inserts an array. A store that can write a run at once overrides it.
    virtual void insert(const Item* items, std::size_t length)
    {
        for (std::size_t i = 0; i < length; ++i)
            insert(items[i]);
    }

    /// Makes all that was inserted visible to readers.
    virtual void flush() = 0;
};

} // namespace quorl::core::tools::collections
