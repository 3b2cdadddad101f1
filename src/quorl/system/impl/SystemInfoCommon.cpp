/*
 * Answers the questions that need no platform call of their own: build facts come from constants,
 * the home directory from the environment, and the memory figures from the total and used amounts
 * that a derived class supplies.
 */
#include <quorl/system/impl/SystemInfoCommon.hpp>

#include <quorl/system/IMemory.hpp>

#include <BuildInfo.hpp>

#include <algorithm>
#include <cstdlib>

namespace quorl::core::system::impl
{

std::string SystemInfoCommon::getVersion() const
{
    return build::VERSION;
}

std::string SystemInfoCommon::getBuildDate() const
{
    return build::DATE;
}

std::string SystemInfoCommon::getBuildCompiler() const
{
    return build::COMPILER;
}

std::string SystemInfoCommon::getBuildOptions() const
{
    return build::OPTIONS;
}

std::string SystemInfoCommon::getBuildSystem() const
{
    return build::SYSTEM;
}

std::string SystemInfoCommon::getHomeDirectory() const
{
    const char* home = std::getenv("HOME");
    return home != nullptr ? home : ".";
}

std::uint64_t SystemInfoCommon::getMemoryPhysicalFree() const
{
    return getMemoryPhysicalTotal() - getMemoryPhysicalUsed();
}

std::uint64_t SystemInfoCommon::getMemoryProject() const
{
    // Counted in MBYTE: with 8192 free the result is 4096, while 16384 free would give 8192 and is
    // held to 5120.
    constexpr std::uint64_t LARGEST_BUDGET = 5120;
    return std::min(getMemoryPhysicalFree() / 2 / MBYTE, LARGEST_BUDGET);
}

} // namespace quorl::core::system::impl
