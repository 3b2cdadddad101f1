#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace quorl::core::system
{

/// Facts about the library's build and about the machine.
class ISystemInfo
{
public:
    virtual ~ISystemInfo() = default;

    virtual std::string getVersion() const = 0;
    virtual std::string getBuildDate() const = 0;
    virtual std::string getBuildCompiler() const = 0;
    virtual std::string getBuildOptions() const = 0;
    virtual std::string getBuildSystem() const = 0;

    /// The processors that this process may use; at least 1.
    virtual std::size_t getNbCores() const = 0;

    virtual std::string getHostName() const = 0;

    /// The variable HOME, or "." when it is not set.
    virtual std::string getHomeDirectory() const = 0;

    /// Physical memory in bytes; file cache that can be reclaimed counts as free. They throw when it can't be read.
    virtual std::uint64_t getMemoryPhysicalTotal() const = 0;
    virtual std::uint64_t getMemoryPhysicalUsed() const = 0;
    virtual std::uint64_t getMemoryPhysicalFree() const = 0;

    /// The budget in MB of an algorithm that is given none: half of the free memory, at most 5120.
    virtual std::uint64_t getMemoryProject() const = 0;

    /// Not offered: throws ExceptionNotImplemented.
    virtual std::uint64_t getMemoryBuffers() const = 0;
};

} // namespace quorl::core::system
