/*
 * Declares a subject whose `notify` hands an event to the observers registered at that moment.
 */
#pragma once

#include <quorl/tools/designpattern/ISubject.hpp>

#include <vector>

namespace quorl::core::tools::dp::impl
{

/// The plain subject, for one thread at a time.
class Subject : public ISubject
{
public:
    explicit Subject(std::uint32_t interfaceId = 0) : _interfaceId(interfaceId) {}

    std::uint32_t getInterface() const override { return _interfaceId; }
    void addObserver(IObserver* observer) override;
    void removeObserver(IObserver* observer) override;
    void notify(EventInfo* event) override;

private:
    std::uint32_t _interfaceId;
    // Plain pointers that hold no reference, so an observer must be removed before it is
    // destroyed. One added twice is told twice.
    std::vector<IObserver*> _observers;
};

} // namespace quorl::core::tools::dp::impl
