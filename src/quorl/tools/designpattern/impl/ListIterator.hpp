#pragma once

#include <quorl/tools/designpattern/impl/STLIterator.hpp>

#include <list>

namespace quorl::core::tools::dp::impl
{

/// Walks its own copy of a list.
template <typename Item>
class ListIterator : public STLIterator<std::list<Item>>
{
public:
    explicit ListIterator(const std::list<Item>& items = {}) : STLIterator<std::list<Item>>(items) {}
};

} // namespace quorl::core::tools::dp::impl
