#pragma once

#include <quorl/system/ISystemInfo.hpp>

namespace quorl::core::system::impl
{

/// The information that is found in the same way on every platform.
class SystemInfoCommon : public ISystemInfo
{
public:
    std::string getVersion() const override;
    std::string getBuildDate() const override;
    std::string getBuildCompiler() const override;
    std::string getBuildOptions() const override;
    std::string getBuildSystem() const override;
    std::string getHomeDirectory() const override;
    std::uint64_t getMemoryPhysicalFree() const override;
    std::uint64_t getMemoryProject() const override;
};

} // namespace quorl::core::system::impl
