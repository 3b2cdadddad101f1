#pragma once

#include <quorl/system/ITime.hpp>
#include <quorl/tools/misc/IProperties.hpp>

#include <cstdint>
#include <map>
#include <string>
#include <utility>

namespace quorl::core::tools::misc::impl
{

/// Adds up durations by name, for one thread at a time. They are milliseconds, modulo 2^32.
class TimeInfo : public system::SmartPointer
{
public:
    /// Uses the system's clock.
    TimeInfo();

    /// The clock must tick in milliseconds and outlive the timer.
    explicit TimeInfo(system::ITime& clock) : _clock(&clock) {}

    virtual void start(const std::string& name);

    /// Adds the time since the name's last `start` to its total.
    virtual void stop(const std::string& name);

    /// The totals of the names that were stopped.
    const std::map<std::string, std::uint32_t>& getEntries() const { return _totals; }

    /// The total of a name; 0 when it has none.
    std::uint32_t getEntryByKey(const std::string& name) const;

    /// A fresh list, for the caller to own: the sum under `rootName`, and below it each total. Values are seconds.
    virtual IProperties* getProperties(const std::string& rootName) const;

private:
    std::uint32_t now() const;

    system::ITime* _clock;
    std::map<std::string, std::uint32_t> _starts;
    std::map<std::string, std::uint32_t> _totals;
};

/// Times its own life under a name.
class TimeInfoScope
{
public:
    TimeInfoScope(TimeInfo& timer, std::string name) : _timer(timer), _name(std::move(name)) { _timer.start(_name); }
    ~TimeInfoScope() { _timer.stop(_name); }

    TimeInfoScope(const TimeInfoScope&) = delete;
    TimeInfoScope& operator=(const TimeInfoScope&) = delete;

private:
    TimeInfo& _timer;
    std::string _name;
};

} // namespace quorl::core::tools::misc::impl
