/*
 * Reads the wall clock, either as text in local time or as a count of units since the epoch.
 */
#include <quorl/system/impl/TimeSystem.hpp>

#include <quorl/system/Exception.hpp>

#include <sys/time.h>

#include <cstdio>
#include <ctime>

namespace quorl::core::system::impl
{

std::string TimeAbstract::getDateString()
{
    const std::time_t now = std::time(nullptr);
    std::tm local = {};
    localtime_r(&now, &local);

    char text[256];
    // The precisions pad with zeros, so texts sort by time; tm_mon starts at 0, so 2 is written as
    // 03.
    std::snprintf(text, sizeof(text), "%4.4d%2.2d%2.2d_%2.2d%2.2d%2.2d", local.tm_year + 1900, local.tm_mon + 1,
                  local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec);
    return text;
}

TimeSystem::TimeSystem(std::uint32_t unit) : TimeAbstract(unit)
{
    if (unit != SEC && unit != MSEC && unit != USEC)
        throw Exception("bad time unit for TimeSystem");
}

std::uint64_t TimeSystem::getTimeStamp()
{
    timeval now;
    if (gettimeofday(&now, nullptr) != 0)
        return 0;
    const std::uint64_t unit = getUnit();
    // Multiplying before dividing keeps the fraction: in milliseconds, 12 s and 345678 us give
    // 12000 + 345 = 12345.
    return static_cast<std::uint64_t>(now.tv_sec) * unit + static_cast<std::uint64_t>(now.tv_usec) * unit / USEC;
}

} // namespace quorl::core::system::impl
