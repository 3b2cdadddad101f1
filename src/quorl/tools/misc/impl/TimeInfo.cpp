/*
 * Accumulates named durations: `start` stores a clock reading, `stop` adds the difference to the
 * name's total, and `getProperties` reports the totals as a two-level list.
 */
#include <quorl/tools/misc/impl/TimeInfo.hpp>

#include <quorl/system/impl/System.hpp>
#include <quorl/tools/misc/impl/Properties.hpp>

#include <memory>

namespace quorl::core::tools::misc::impl
{

TimeInfo::TimeInfo() : TimeInfo(system::impl::System::time()) {}

void TimeInfo::start(const std::string& name)
{
    _starts[name] = now();
}

void TimeInfo::stop(const std::string& name)
{
    // Unsigned arithmetic survives a wrap of the clock value: from 4294967290 to 10 is 16 ms.
    _totals[name] += now() - _starts[name];
}

std::uint32_t TimeInfo::getEntryByKey(const std::string& name) const
{
    const auto found = _totals.find(name);
    return found != _totals.end() ? found->second : 0;
}

IProperties* TimeInfo::getProperties(const std::string& rootName) const
{
    // Frees the list if an `add` throws; `release` then passes it to the caller.
    auto properties = std::make_unique<Properties>();
    const auto addSeconds = [&](std::size_t depth, const std::string& key, double milliseconds)
    { properties->add(depth, key, "%.3f", milliseconds / system::ITime::MSEC); };

    std::uint32_t sum = 0;
    for (const auto& [name, total] : _totals)
        sum += total;

    // The root goes in first, since an entry's place below it follows from order and depth. A sum
    // of 1500 ms is written as "1.500".
    addSeconds(0, rootName, sum);
    for (const auto& [name, total] : _totals)
        addSeconds(1, name, total);
    return properties.release();
}

std::uint32_t TimeInfo::now() const
{
    return static_cast<std::uint32_t>(_clock->getTimeStamp());
}

} // namespace quorl::core::tools::misc::impl
