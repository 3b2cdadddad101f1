#include <quorl/tools/designpattern/impl/Subject.hpp>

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

    // A copy, since an observer may remove itself.
    for (IObserver* observer : std::vector(_observers))
        observer->update(event, this);
}

} // namespace quorl::core::tools::dp::impl
