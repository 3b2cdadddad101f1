#pragma once

#include <quorl/tools/designpattern/impl/AbstractPairIterator.hpp>

namespace quorl::core::tools::dp::impl
{

/// Walks two iterators of one kind in step, until either ends. With the kind `Iterator` it takes any two.
template <template <typename> class Kind, typename T1, typename T2 = T1>
class PairedIterator : public AbstractPairIterator<T1, T2>
{
public:
    PairedIterator(Kind<T1>* left, Kind<T2>* right) : AbstractPairIterator<T1, T2>(left, right) {}

    void first() override
    {
        this->_left->first();
        this->_right->first();
    }

    void next() override
    {
        this->_left->next();
        this->_right->next();
    }

    bool isDone() override { return this->_left->isDone() || this->_right->isDone(); }
};

} // namespace quorl::core::tools::dp::impl
