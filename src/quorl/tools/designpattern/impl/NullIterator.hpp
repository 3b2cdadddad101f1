#pragma once

#include <quorl/tools/designpattern/Iterator.hpp>

namespace quorl::core::tools::dp::impl
{

/// Yields nothing.
template <typename Item>
class NullIterator : public Iterator<Item>
{
public:
    void first() override {}
    void next() override {}
    bool isDone() override { return true; }

    /// A placeholder that all null iterators of the item type share.
    Item& item() override
    {
        static Item placeholder{};
        return placeholder;
    }
};

} // namespace quorl::core::tools::dp::impl
