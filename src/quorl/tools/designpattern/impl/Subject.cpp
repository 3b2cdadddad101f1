/*
 * Keeps a list of observers and passes each event to them in the order they were added.
 */
#include <quorl/tools/designpattern/impl/Subject.hpp>

#include <algorithm>

namespace quorl::core::tools::dp::impl
{

void Subject::addObserver(IObserver* observer)
{
    _observers.push_back(observer);
}

void Subject::removeObserver(IObserver* observer)
{
    std::erase(_observers, observer);
}

void Subject::notify(EventInfo* event)
{
    const Ref<EventInfo> held = event;
    if (!held)
        return;

    // A copy, since an observer may remove itself or another.
    for (IObserver* observer : std::vector(_observers))
    {
        // One that an earlier update in this round removed is passed over; one added meanwhile
        // waits for the next event.
        if (std::ranges::find(_observers, observer) != _observers.end())
            observer->update(event, this);
    }
}

} // namespace quorl::core::tools::dp::impl
