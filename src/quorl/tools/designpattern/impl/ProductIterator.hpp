#pragma once

#include <quorl/tools/designpattern/impl/AbstractPairIterator.hpp>

namespace quorl::core::tools::dp::impl
{

/// Yields every pair of an item of one iterator and an item of another. The right one varies fastest.
template <typename T1, typename T2>
class ProductIterator : public AbstractPairIterator<T1, T2>
{
public:
    ProductIterator(Iterator<T1>* left, Iterator<T2>* right) : AbstractPairIterator<T1, T2>(left, right) {}

    void first() override
    {
        this->_left->first();
        startRow();
    }

    void next() override
    {
        this->_right->next();
        if (this->_right->isDone())
        {
            this->_left->next();
            startRow();
        }
    }

    bool isDone() override { return _isDone; }

private:
    void startRow()
    {
        _isDone = this->_left->isDone();
        if (!_isDone)
        {
            this->_right->first();
            _isDone = this->_right->isDone();
        }
    }

    bool _isDone = true;
};

} // namespace quorl::core::tools::dp::impl
