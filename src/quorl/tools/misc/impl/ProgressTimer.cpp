/*
 * Redraws one status line at each step that `Progress::inc` reports, from the amount done and the
 * time since `postInit`.
 */
#include <quorl/tools/misc/impl/ProgressTimer.hpp>

#include <quorl/system/impl/System.hpp>

#include <cmath>

namespace quorl::core::tools::misc::impl
{

using system::impl::System;

void ProgressTimer::update()
{
    const std::uint64_t now = System::time().getTimeStamp();
    // Without elapsed time or work there is no speed to extrapolate from, and an earlier clock
    // value would wrap the unsigned difference below.
    if (now <= _startTime || _done == 0)
        return;

    const auto done = static_cast<double>(_done);
    const auto total = static_cast<double>(_total);
    const double elapsed = static_cast<double>(now - _startTime) / system::ITime::MSEC;
    // The total is often an estimate, which the work may pass.
    const double percent = done >= total ? 100 : 100.0 * done / total;
    // The rest at the average speed so far: 25 of 100 units in 10 s leave 75 / 2.5 = 30 s.
    const double remaining = done >= total ? 0 : (total - done) / (done / elapsed);

    constexpr double MINUTE = 60;
    print("\r[%s]  %-5.3g  %%     elapsed: %6.0f min %-4.0f  sec      estimated remaining: %6.0f min %-4.0f  sec ",
          _message.c_str(), percent, std::floor(elapsed / MINUTE), std::fmod(elapsed, MINUTE),
          std::floor(remaining / MINUTE), std::fmod(remaining, MINUTE));
}

void ProgressTimer::postInit()
{
    _startTime = System::time().getTimeStamp();
}

void ProgressTimer::postFinish()
{
    print("\n");
}

} // namespace quorl::core::tools::misc::impl
