#pragma once

#include <quorl/system/impl/SystemInfoCommon.hpp>

namespace quorl::core::system::impl
{

/// The information about the machine, taken from POSIX and the host layer.
class SystemInfoMacos : public SystemInfoCommon
{
public:
    std::size_t getNbCores() const override;
    std::string getHostName() const override;
    std::uint64_t getMemoryPhysicalTotal() const override;
    std::uint64_t getMemoryPhysicalUsed() const override;
    std::uint64_t getMemoryBuffers() const override;
};

} // namespace quorl::core::system::impl
