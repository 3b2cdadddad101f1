#pragma once

#include <quorl/tools/designpattern/Iterator.hpp>

#include <utility>

namespace quorl::core::tools::dp::impl
{

/// Walks an inner iterator once for each item of an outer one. Both must outlive it.
///
/// Before each of those walks `update(inner, outerItem)` prepares the inner iterator, which it gets as an
/// `Iterator<T2>*`.
template <typename T1, typename T2, typename Update>
class CompoundIterator : public Iterator<T2>
{
public:
    CompoundIterator(Iterator<T1>* outer, Iterator<T2>* inner, Update update)
        : _outer(outer), _inner(inner), _update(std::move(update))
    {
    }

    void first() override
    {
        _outer->first();
        startInner();
    }

    void next() override
    {
        _inner->next();
        if (_inner->isDone())
        {
            _outer->next();
            startInner();
        }
    }

    bool isDone() override { return _outer->isDone(); }
    T2& item() override { return _inner->item(); }

    void reset() override
    {
        Iterator<T2>::reset();
        _outer->reset();
        _inner->reset();
    }

private:
    /// Passes over the outer items for which the inner iterator has nothing.
    void startInner()
    {
        for (; !_outer->isDone(); _outer->next())
        {
            _update(_inner, _outer->item());
            _inner->first();
            if (!_inner->isDone())
                return;
        }
    }

    Iterator<T1>* _outer;
    Iterator<T2>* _inner;
    Update _update;
};

} // namespace quorl::core::tools::dp::impl
