#pragma once

#include <quorl/system/SmartPointer.hpp>

namespace quorl::core::tools::collections
{

/// A membership test.
template <typename Item>
class Container : public virtual system::ISmartPointer
{
public:
    /// True when the item is in the container or, for a Bloom filter, may be.
    virtual bool contains(const Item& item) = 0;
};

} // namespace quorl::core::tools::collections
