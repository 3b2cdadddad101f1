#pragma once

#include <quorl/tools/designpattern/Iterator.hpp>

namespace quorl::core::tools::misc
{

/// An interval of integers that includes both of its bounds. It is empty when `begin` is above `end`.
template <typename T>
class Range
{
public:
    Range(T begin, T end) : _begin(begin), _end(end) {}

    /// Yields the values in ascending order. It does not need the range to stay alive.
    class Iterator : public dp::Iterator<T>
    {
    public:
        explicit Iterator(const Range& range) : _begin(range._begin), _end(range._end) {}

        void first() override
        {
            _isDone = _begin > _end;
            if (!_isDone)
                *this->_item = _current = _begin;
        }

        void next() override
        {
            // Compared before the step, so that a range may end at the largest value of its type.
            _isDone = _current >= _end;
            if (!_isDone)
                *this->_item = ++_current;
        }

        bool isDone() override { return _isDone; }
        T& item() override { return *this->_item; }

    private:
        T _begin;
        T _end;
        T _current = 0;
        bool _isDone = true;
    };

private:
    T _begin;
    T _end;
};

} // namespace quorl::core::tools::misc
