#pragma once

#include <quorl/tools/designpattern/IObserver.hpp>

#include <cstdint>

namespace quorl::core::tools::dp
{

/// Sends events to observers, which it does not own.
class ISubject
{
public:
    virtual ~ISubject() = default;

    /// A number by which an observer can tell its subjects apart.
    virtual std::uint32_t getInterface() const = 0;

    /// An observer that is added twice hears each event twice.
    virtual void addObserver(IObserver* observer) = 0;

    /// Removes every occurrence of the observer.
    virtual void removeObserver(IObserver* observer) = 0;

    /// Tells the observers in the order of their addition. A fresh event is deleted afterwards, a null one is ignored.
    virtual void notify(EventInfo* event) = 0;
};

} // namespace quorl::core::tools::dp
