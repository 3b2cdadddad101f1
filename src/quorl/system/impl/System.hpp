#pragma once

#include <quorl/system/IFileSystem.hpp>
#include <quorl/system/IMemory.hpp>
#include <quorl/system/ISystemInfo.hpp>
#include <quorl/system/IThread.hpp>
#include <quorl/system/ITime.hpp>

namespace quorl::core::system::impl
{

/// The way to the operating system. Each service is made on first use and lasts until the process ends.
class System
{
public:
    static ISystemInfo& info();
    static IThreadFactory& thread();

    /// A clock in milliseconds.
    static ITime& time();

    static IFileSystem& file();
    static IMemory& memory();
};

} // namespace quorl::core::system::impl
