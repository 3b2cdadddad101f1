#pragma once

#include <quorl/tools/designpattern/Iterator.hpp>

#include <utility>

namespace quorl::core::tools::dp::impl
{

/// The base of the iterators whose item pairs the current items of two others, which must outlive it.
template <typename T1, typename T2>
class AbstractPairIterator : public Iterator<std::pair<T1, T2>>
{
public:
    /// Copies both items into a pair of its own; a target is never written.
    std::pair<T1, T2>& item() override
    {
        _pair.first = _left->item();
        _pair.second = _right->item();
        return _pair;
    }

    void reset() override
    {
        Iterator<std::pair<T1, T2>>::reset();
        _left->reset();
        _right->reset();
    }

protected:
    AbstractPairIterator(Iterator<T1>* left, Iterator<T2>* right) : _left(left), _right(right) {}

    Iterator<T1>* _left;
    Iterator<T2>* _right;

private:
    std::pair<T1, T2> _pair;
};

} // namespace quorl::core::tools::dp::impl
