/*
 * Supplies the host functions from Linux system calls and the files under /proc. Memory figures
 * are read afresh on each request, and one that cannot be found comes back as an empty optional.
 * Huge pages and the trimming of freed memory are mere requests, whose outcome is not reported.
 */
#include <quorl/system/impl/Host.hpp>

#include <quorl/system/IMemory.hpp>

#include <malloc.h>
#include <sched.h>
#include <sys/mman.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <fstream>
#include <limits>
#include <memory>

namespace quorl::core::system::impl::host
{

namespace
{

std::optional<std::uint64_t> memoryFigure(const std::string& label)
{
    std::ifstream figures("/proc/meminfo");
    std::string name;
    std::uint64_t kilobytes = 0;
    // Each pass takes a label, colon included, and its number; the unit is skipped with the rest
    // of the line. "MemTotal: 2048 kB" gives 2048 * 1024 = 2097152 bytes.
    while (figures >> name >> kilobytes)
    {
        if (name == label)
            return kilobytes * KBYTE;
        figures.ignore(std::numeric_limits<std::streamsize>::max(), '\n');
    }
    return std::nullopt;
}

} // namespace

long availableProcessors()
{
    cpu_set_t allowed;
    if (sched_getaffinity(0, sizeof(allowed), &allowed) == 0)
        return CPU_COUNT(&allowed);
    return sysconf(_SC_NPROCESSORS_ONLN);
}

long configuredProcessors()
{
    return sysconf(_SC_NPROCESSORS_CONF);
}

std::optional<std::uint64_t> totalMemory()
{
    return memoryFigure("MemTotal:");
}

std::optional<std::uint64_t> usedMemory()
{
    const auto total = totalMemory();
    const auto available = memoryFigure("MemAvailable:");
    // The two figures come from separate reads; an available amount above the total would wrap the
    // unsigned difference.
    if (!total || !available || *available > *total)
        return std::nullopt;
    return *total - *available;
}

void releaseFreedMemory()
{
#ifdef __GLIBC__
    malloc_trim(0);
#endif
}

void preferHugePages(void* block, std::size_t size)
{
    // The advice is given for whole pages only.
    const auto pageSize = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
    // std::align moves the block up to a page boundary and takes the skipped bytes off size. With
    // 4096-byte pages, 10000 bytes starting 100 past a boundary lose 3996, and of the 6004 left
    // 4096 are advised. A block that holds no whole page is left alone.
    if (std::align(pageSize, pageSize, block, size) != nullptr)
        madvise(block, size - size % pageSize, MADV_HUGEPAGE);
}

std::optional<std::string> readAttribute(const std::string& path, const std::string& name, std::size_t limit)
{
    std::string value(limit, '\0');
    const ssize_t length = lgetxattr(path.c_str(), name.c_str(), value.data(), value.size());
    if (length < 0)
        return std::nullopt;
    value.resize(static_cast<std::size_t>(length));
    return value;
}

bool createAttribute(const std::string& path, const std::string& name, const std::string& value)
{
    return setxattr(path.c_str(), name.c_str(), value.data(), value.size(), XATTR_CREATE) == 0;
}

bool dropFileCache()
{
    // The kernel drops clean pages only.
    sync();
    std::ofstream control("/proc/sys/vm/drop_caches");
    // The flush makes the write happen before the stream is tested, so a refusal shows as false.
    return static_cast<bool>(control << "3" << std::flush);
}

} // namespace quorl::core::system::impl::host
