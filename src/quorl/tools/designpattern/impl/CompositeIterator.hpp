#pragma once

#include <quorl/system/Exception.hpp>
#include <quorl/tools/designpattern/Iterator.hpp>

#include <memory>
#include <vector>

namespace quorl::core::tools::dp::impl
{

/// Yields the items of several iterators, one iterator after the other. A copy shares the iterators, but not the
/// target.
template <typename Item>
class CompositeIterator : public Iterator<Item>
{
public:
    /// Holds a reference on each iterator. A walk that reaches a null one throws Exception.
    explicit CompositeIterator(const std::vector<Iterator<Item>*>& iterators)
        : _iterators(iterators.begin(), iterators.end()), _index(iterators.size())
    {
    }

    void first() override { update(0); }

    void next() override
    {
        aim();
        current().next();
        if (current().isDone())
            update(_index + 1);
    }

    bool isDone() override { return _index >= _iterators.size(); }
    Item& item() override { return current().item(); }

    void setItem(Item& target) override
    {
        Iterator<Item>::setItem(target);
        if (_currentIt != nullptr)
            aim();
    }

    void reset() override
    {
        Iterator<Item>::reset();
        resetIterators();
    }

private:
    Iterator<Item>& current() const
    {
        if (_currentIt == nullptr)
            throw system::Exception("a composite iterator has no iterator to ask (needed: _currentIt != 0)");
        return *_currentIt;
    }

    /// Has the current iterator write into this one's target, whatever a copy has told it.
    void aim()
    {
        if (this->hasTarget())
        {
            current().setItem(*this->_item);
            *_areAimed = true;
        }
        else if (*_areAimed)
            resetIterators();
    }

    void resetIterators()
    {
        for (const auto& iterator : _iterators)
        {
            if (iterator)
                iterator->reset();
        }
        *_areAimed = false;
    }

    /// Starts the first iterator from `index` on that has an item.
    void update(std::size_t index)
    {
        for (_index = index; _index < _iterators.size(); ++_index)
        {
            _currentIt = _iterators[_index].get();
            aim();
            current().first();
            if (!current().isDone())
                return;
        }
    }

    std::vector<Ref<Iterator<Item>>> _iterators;
    std::size_t _index;
    Iterator<Item>* _currentIt = nullptr;

    /// Whether the iterators have a target, from this composite or from a copy.
    std::shared_ptr<bool> _areAimed = std::make_shared<bool>(false);
};

} // namespace quorl::core::tools::dp::impl
