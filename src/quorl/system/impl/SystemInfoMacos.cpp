/*
 * Supplies the machine's figures from the host layer and POSIX. A core count or host name that
 * cannot be found gets a fallback value, whereas a missing memory figure throws, and so the sums
 * built on it in the base class throw too.
 */
#include <quorl/system/impl/SystemInfoMacos.hpp>

#include <quorl/system/Exception.hpp>
#include <quorl/system/impl/Host.hpp>

#include <unistd.h>

namespace quorl::core::system::impl
{

std::size_t SystemInfoMacos::getNbCores() const
{
    long count = host::availableProcessors();
    if (count <= 0)
        count = host::configuredProcessors();
    return count > 0 ? static_cast<std::size_t>(count) : 1;
}

std::string SystemInfoMacos::getHostName() const
{
    // The zeroed array and the length one short of it keep the name terminated even if it is cut.
    char name[1024] = {};
    return gethostname(name, sizeof(name) - 1) == 0 ? name : "";
}

std::uint64_t SystemInfoMacos::getMemoryPhysicalTotal() const
{
    if (const auto bytes = host::totalMemory())
        return *bytes;
    throw Exception("Unable to get physical memory");
}

std::uint64_t SystemInfoMacos::getMemoryPhysicalUsed() const
{
    if (const auto bytes = host::usedMemory())
        return *bytes;
    throw Exception("Unable to get free memory");
}

std::uint64_t SystemInfoMacos::getMemoryBuffers() const
{
    throw ExceptionNotImplemented();
}

} // namespace quorl::core::system::impl
