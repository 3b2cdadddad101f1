#pragma once

#include <quorl/tools/designpattern/Iterator.hpp>

#include <cppunit/TestAssert.h>

namespace quorl::tests
{

/// Yields the numbers from 0 to below a count, and fails the check when it is stepped past its end or past a failure.
class Numbers : public core::tools::dp::Iterator<int>
{
public:
    /// The step to the number `unreadable` throws.
    explicit Numbers(int count, int unreadable = -1) : _count(count), _unreadable(unreadable) {}

    void first() override { moveTo(0); }

    void next() override
    {
        CPPUNIT_ASSERT(_position != _count && _position != _unreadable);
        moveTo(_position + 1);
    }

    bool isDone() override { return _position == _count; }
    int& item() override { return *_item; }

    /// The last number that was stepped to; -1 before the first step.
    int getPosition() const { return _position; }

    /// False while the items go to a target of the caller's.
    bool writesIntoOwnItem() const { return _item == _home; }

private:
    void moveTo(int position)
    {
        _position = position;
        if (position == _unreadable)
            throw "unreadable number";
        if (position != _count)
            *_item = position;
    }

    const int* const _home = _item;
    int _count;
    int _unreadable;
    int _position = -1;
};

} // namespace quorl::tests
