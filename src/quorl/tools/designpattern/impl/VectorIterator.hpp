#pragma once

#include <quorl/tools/designpattern/Iterator.hpp>

#include <utility>
#include <vector>

namespace quorl::core::tools::dp::impl
{

/// Walks its own copy of a vector. Its items are the elements of that copy: it never writes into a target.
template <typename Item>
class VectorIterator : public Iterator<Item>
{
public:
    VectorIterator() = default;
    explicit VectorIterator(std::vector<Item> items) : _items(std::move(items)), _count(_items.size()) {}

    void first() override { _position = 0; }
    void next() override { ++_position; }
    bool isDone() override { return _position >= _count; }
    Item& item() override { return _items[_position]; }

protected:
    /// A derived iterator may refill the vector; its first `_count` elements are walked.
    std::vector<Item> _items;
    std::size_t _count = 0;

private:
    std::size_t _position = 0;
};

} // namespace quorl::core::tools::dp::impl
