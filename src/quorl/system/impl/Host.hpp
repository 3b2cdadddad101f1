#pragma once

#include <cstdint>
#include <optional>
#include <string>

/// All that the platform classes need beyond POSIX. A port supplies these functions and nothing else.
namespace quorl::core::system::impl::host
{

/// The processors that this process may run on; 0 or less when that is unknown.
long availableProcessors();

/// The processors of the machine; 0 or less when that is unknown.
long configuredProcessors();

/// The physical memory in bytes.
std::optional<std::uint64_t> totalMemory();

/// The physical memory in use, in bytes, without the file cache that can be reclaimed.
std::optional<std::uint64_t> usedMemory();

/// Hands back to the system the freed memory that the allocator keeps for later.
void releaseFreedMemory();

/// Asks for a block to be mapped in huge pages, which takes far fewer faults. A refusal is ignored.
void preferHugePages(void* block, std::size_t size);

/// An extended attribute of at most `limit` bytes. A final symbolic link is not followed.
std::optional<std::string> readAttribute(const std::string& path, const std::string& name, std::size_t limit);

/// Creates an extended attribute; false on failure, and when it exists.
bool createAttribute(const std::string& path, const std::string& name, const std::string& value);

/// Drops the file cache of the whole machine; false when that is refused.
bool dropFileCache();

} // namespace quorl::core::system::impl::host
