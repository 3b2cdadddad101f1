#pragma once

#include <quorl/tools/designpattern/Iterator.hpp>

#include <memory>

namespace quorl::core::tools::dp::impl
{

/// Walks its own copy of a standard container, and writes each element into the target.
template <typename Container, typename Item = typename Container::value_type>
class STLIterator : public Iterator<Item>
{
public:
    explicit STLIterator(const Container& items = {})
        : _items(std::make_shared<const Container>(items)), _position(_items->end())
    {
    }

    void first() override
    {
        _position = _items->begin();
        deliver();
    }

    void next() override
    {
        ++_position;
        deliver();
    }

    bool isDone() override { return _position == _items->end(); }
    Item& item() override { return *this->_item; }

private:
    void deliver()
    {
        if (_position != _items->end())
            *this->_item = *_position;
    }

    // Shared, so that the position of a copied iterator stays valid when the original goes.
    std::shared_ptr<const Container> _items;
    typename Container::const_iterator _position;
};

} // namespace quorl::core::tools::dp::impl
