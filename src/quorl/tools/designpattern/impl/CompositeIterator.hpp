#pragma once

#include <quorl/tools/designpattern/Iterator.hpp>

#include <cassert>
#include <vector>

namespace quorl::core::tools::dp::impl
{

/// Yields the items of several iterators, one iterator after the other.
template <typename Item>
class CompositeIterator : public Iterator<Item>
{
public:
    /// Holds a reference on each iterator.
    explicit CompositeIterator(const std::vector<Iterator<Item>*>& iterators)
        : _iterators(iterators.begin(), iterators.end()), _index(iterators.size())
    {
    }

    void first() override { update(0); }

    void next() override
    {
        _currentIt->next();
        if (_currentIt->isDone())
            update(_index + 1);
    }

    bool isDone() override { return _index >= _iterators.size(); }
    Item& item() override { return _currentIt->item(); }

    void setItem(Item& target) override
    {
        _target = &target;
        if (_currentIt != nullptr)
            _currentIt->setItem(target);
    }

    void reset() override
    {
        Iterator<Item>::reset();
        _target = nullptr;
        for (const auto& iterator : _iterators)
            iterator->reset();
    }

private:
    /// Starts the first iterator from `index` on that has an item.
    void update(std::size_t index)
    {
        for (_index = index; _index < _iterators.size(); ++_index)
        {
            _currentIt = _iterators[_index].get();
            assert(_currentIt != 0);
            if (_target != nullptr)
                _currentIt->setItem(*_target);
            _currentIt->first();
            if (!_currentIt->isDone())
                return;
        }
    }

    std::vector<Ref<Iterator<Item>>> _iterators;
    std::size_t _index;
    Iterator<Item>* _currentIt = nullptr;
    Item* _target = nullptr; ///< The caller's, for the iterators that have yet to start.
};

} // namespace quorl::core::tools::dp::impl
