#include <quorl/tools/designpattern/impl/AbstractSubjectIterator.hpp>

#include <algorithm>
#include <utility>

namespace quorl::core::tools::dp::impl
{

AbstractSubjectIterator::AbstractSubjectIterator(std::uint64_t step) : _step(std::max<std::uint64_t>(step, 1)) {}

void AbstractSubjectIterator::addObserver(IteratorListener* listener)
{
    if (listener != nullptr && std::find(_listeners.begin(), _listeners.end(), listener) == _listeners.end())
        _listeners.emplace_back(listener);
}

void AbstractSubjectIterator::removeObserver(IteratorListener* listener)
{
    if (const auto found = std::find(_listeners.begin(), _listeners.end(), listener); found != _listeners.end())
        _listeners.erase(found);
}

void AbstractSubjectIterator::notifyInit()
{
    _unreported = 0;
    if (std::exchange(_isStarted, true))
        return;
    for (const auto& listener : _listeners)
        listener->init();
}

void AbstractSubjectIterator::notifyAdvance(std::uint64_t nbCalls)
{
    while (_isStarted && nbCalls != 0)
    {
        if (_unreported == 0 || _unreported == _step)
        {
            for (const auto& listener : _listeners)
                listener->inc(_unreported);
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
    for (const auto& listener : _listeners)
        listener->finish();
}

} // namespace quorl::core::tools::dp::impl
