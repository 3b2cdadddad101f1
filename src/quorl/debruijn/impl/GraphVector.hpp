#pragma once

#include <array>
#include <cstddef>
#include <utility>

namespace quorl::core::debruijn::impl
{

/// The result of a query: a few items held by value, so that nothing is allocated. A node has eight neighbours at most.
template <typename Item, std::size_t capacity = 8>
class GraphVector
{
public:
    GraphVector() = default;

    /// An empty vector whose unused slots hold this item.
    explicit GraphVector(const Item& blank) : GraphVector(blank, std::make_index_sequence<capacity>()) {}

    std::size_t size() const { return _size; }

    /// Any slot below the capacity, in use or not.
    Item& operator[](std::size_t index) { return _items[index]; }
    const Item& operator[](std::size_t index) const { return _items[index]; }

    /// The items in use.
    const Item* begin() const { return _items.data(); }
    const Item* end() const { return _items.data() + _size; }

    /// There must be room for the item.
    void push_back(const Item& item) { _items[_size++] = item; }

private:
    template <std::size_t... slots>
    GraphVector(const Item& blank, std::index_sequence<slots...>) : _items{(static_cast<void>(slots), blank)...}
    {
    }

    std::array<Item, capacity> _items{};
    std::size_t _size = 0;
};

} // namespace quorl::core::debruijn::impl
