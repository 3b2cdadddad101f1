/*
 * Chooses the concrete class behind each system service and hands it out by interface. Each
 * accessor keeps its instance in a local static, which the language initialises once even when
 * several threads make the first call together.
 */
#include <quorl/system/impl/System.hpp>

#include <quorl/system/impl/FileSystemMacos.hpp>
#include <quorl/system/impl/MemoryCommon.hpp>
#include <quorl/system/impl/SystemInfoMacos.hpp>
#include <quorl/system/impl/ThreadMacos.hpp>
#include <quorl/system/impl/TimeSystem.hpp>

// The services are never destroyed, because the destructors of a user's static objects may still need them.

namespace quorl::core::system::impl
{

ISystemInfo& System::info()
{
    static auto* const service = new SystemInfoMacos;
    return *service;
}

IThreadFactory& System::thread()
{
    static auto* const service = new ThreadFactoryMacos;
    return *service;
}

ITime& System::time()
{
    static auto* const service = new TimeSystem(ITime::MSEC);
    return *service;
}

IFileSystem& System::file()
{
    static auto* const service = new FileSystemMacos;
    return *service;
}

IMemory& System::memory()
{
    // The service stores references to both singletons, and these are never destroyed either, so
    // they outlast it.
    static auto* const service =
        new MemoryCommon(MemoryAllocatorStdlib::singleton(), MemoryOperationsCommon::singleton());
    return *service;
}

} // namespace quorl::core::system::impl
