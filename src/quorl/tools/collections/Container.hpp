#pragma once

#include <quorl/system/SmartPointer.hpp>

#include <cstddef>

namespace quorl::core::tools::collections
{

/// A membership test.
template <typename Item>
class Container : public virtual system::ISmartPointer
{
public:
    /// True when the item is in the container or, for a Bloom filter, may be.
    virtual bool contains(const Item& item) = 0;

    /// The same for several items at once, so that a large container can overlap its waits for memory.
    virtual void containsEach(const Item* items, std::size_t length, bool* answers)
    {
        for (std::size_t i = 0; i < length; ++i)
            answers[i] = contains(items[i]);
    }
};

} // namespace quorl::core::tools::collections
