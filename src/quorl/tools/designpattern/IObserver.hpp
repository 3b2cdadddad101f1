#pragma once

#include <quorl/system/SmartPointer.hpp>

#include <cstdint>

namespace quorl::core::tools::dp
{

class ISubject;

/// Something that happened to a subject. Observers tell the derived events apart by their type.
class EventInfo : public system::SmartPointer
{
public:
    explicit EventInfo(std::int32_t id = 0) : _id(id) {}

    std::int32_t getId() const { return _id; }

private:
    std::int32_t _id;
};

/// Hears the events of the subjects that it was added to.
class IObserver
{
public:
    virtual ~IObserver() = default;

    /// The event lasts for this call, unless the observer takes a reference on it.
    virtual void update(EventInfo* event, ISubject* subject) = 0;
};

} // namespace quorl::core::tools::dp
