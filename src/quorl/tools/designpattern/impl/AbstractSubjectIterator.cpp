/*
 * Reports the progress of a walk to its listeners in steps rather than per item. A start flag ties
 * the calls together: advances count only between init and finish, and a finish without a start is
 * silent.
 */
#include <quorl/tools/designpattern/impl/AbstractSubjectIterator.hpp>

#include <algorithm>
#include <utility>

namespace quorl::core::tools::dp::impl
{

// A step of 0 would keep the loop in notifyAdvance from ever ending.
AbstractSubjectIterator::AbstractSubjectIterator(std::uint64_t step) : _step(std::max<std::uint64_t>(step, 1)) {}

void AbstractSubjectIterator::addObserver(IteratorListener* listener)
{
    if (listener != nullptr && !isListening(listener))
        _listeners.emplace_back(listener);
}

void AbstractSubjectIterator::removeObserver(IteratorListener* listener)
{
    std::erase(_listeners, listener);
}

bool AbstractSubjectIterator::isListening(const IteratorListener* listener) const
{
    return std::find(_listeners.begin(), _listeners.end(), listener) != _listeners.end();
}

template <typename Call>
void AbstractSubjectIterator::notify(Call call)
{
    // A copy, since a listener may remove itself or another.
    for (const Ref<IteratorListener>& listener : std::vector(_listeners))
    {
        // An earlier listener in this round may have removed this one.
        if (isListening(listener.get()))
            call(*listener);
    }
}

void AbstractSubjectIterator::notifyInit()
{
    // Comes before the early return, so a restarted walk counts afresh even when init is not
    // repeated.
    _unreported = 0;
    if (std::exchange(_isStarted, true))
        return;
    notify([](IteratorListener& listener) { listener.init(); });
}

void AbstractSubjectIterator::notifyAdvance(std::uint64_t nbCalls)
{
    while (_isStarted && nbCalls != 0)
    {
        // A full step is reported only when a further call follows: with a step of 3, seven calls
        // give inc(0), inc(3), inc(3) and leave 1 pending.
        if (_unreported == 0 || _unreported == _step)
        {
            notify([this](IteratorListener& listener) { listener.inc(_unreported); });
            _unreported = 0;
        }
        const std::uint64_t counted = std::min(nbCalls, _step - _unreported);
        _unreported += counted;
        nbCalls -= counted;
    }
}

void AbstractSubjectIterator::notifyFinish()
{
    if (!std::exchange(_isStarted, false))
        return;
    notify([](IteratorListener& listener) { listener.finish(); });
}

} // namespace quorl::core::tools::dp::impl
