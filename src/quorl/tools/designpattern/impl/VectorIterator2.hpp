#pragma once

#include <quorl/tools/designpattern/Iterator.hpp>

#include <vector>

namespace quorl::core::tools::dp::impl
{

/// Walks the caller's vector in place, and writes each element into the target.
template <typename Item>
class VectorIterator2 : public Iterator<Item>
{
public:
    /// The vector must outlive the iterator and must not shrink. Elements that are added later are not walked.
    explicit VectorIterator2(const std::vector<Item>& items) : _items(&items), _count(items.size()) {}
    explicit VectorIterator2(const std::vector<Item>&&) = delete;

    void first() override { moveTo(0); }
    void next() override { moveTo(_position + 1); }
    bool isDone() override { return _position >= _count; }
    Item& item() override { return *this->_item; }

private:
    void moveTo(std::size_t position)
    {
        _position = position;
        if (_position < _count)
            *this->_item = (*_items)[_position];
    }

    const std::vector<Item>* _items;
    std::size_t _count;
    std::size_t _position = 0;
};

} // namespace quorl::core::tools::dp::impl
