#pragma once

#include <quorl/system/ITime.hpp>

namespace quorl::core::system::impl
{

/// What all clocks share: the unit and the date.
class TimeAbstract : public ITime
{
public:
    explicit TimeAbstract(std::uint32_t unit) : _unit(unit) {}

    std::uint32_t getUnit() override { return _unit; }
    std::string getDateString() override;

private:
    std::uint32_t _unit;
};

/// The time of day.
class TimeSystem : public TimeAbstract
{
public:
    /// Throws Exception unless the unit is SEC, MSEC or USEC.
    explicit TimeSystem(std::uint32_t unit);

    std::uint64_t getTimeStamp() override;
};

} // namespace quorl::core::system::impl
