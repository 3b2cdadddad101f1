#pragma once

#include <quorl/tools/collections/Container.hpp>
#include <quorl/tools/designpattern/Iterator.hpp>

#include <algorithm>
#include <vector>

namespace quorl::core::tools::collections::impl
{

/// An exact, read-only set, held in memory as a sorted vector. Any number of threads may query it.
template <typename Item>
class ContainerSet final : public Container<Item>, public system::SmartPointer
{
public:
    /// Reads every item of the iterator, which is released here if nobody else holds it.
    explicit ContainerSet(dp::Iterator<Item>* iterator)
    {
        const Ref<dp::Iterator<Item>> items = iterator;
        for (items->first(); !items->isDone(); items->next())
            _items.push_back(items->item());
        std::sort(_items.begin(), _items.end());
    }

    bool contains(const Item& item) override { return std::binary_search(_items.begin(), _items.end(), item); }

private:
    std::vector<Item> _items;
};

} // namespace quorl::core::tools::collections::impl
