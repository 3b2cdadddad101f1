#pragma once

#include <cstdint>
#include <string>

namespace quorl::core::system
{

/// A wall clock.
class ITime
{
public:
    /// The supported units, in ticks a second.
    static constexpr std::uint32_t SEC = 1;
    static constexpr std::uint32_t MSEC = 1000;
    static constexpr std::uint32_t USEC = 1000000;

    virtual ~ITime() = default;

    /// The ticks since the epoch; 0 when the clock cannot be read.
    virtual std::uint64_t getTimeStamp() = 0;

    /// The ticks in a second.
    virtual std::uint32_t getUnit() = 0;

    /// The local date and time, as in 20260131_235959.
    virtual std::string getDateString() = 0;
};

} // namespace quorl::core::system
