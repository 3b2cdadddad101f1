/*
 * Completes the common file system with opening files, the limit of open files, cache dropping and
 * extended attributes. newFile hands out a MacosFile, which adds seeking and telling and belongs
 * to the caller. Attributes and the cache go through the host functions, whose optional or bool
 * results become the interface's codes.
 */
#include <quorl/system/impl/FileSystemMacos.hpp>

#include <quorl/system/impl/Host.hpp>

#include <sys/resource.h>

namespace quorl::core::system::impl
{

namespace
{

// The most bytes that a read accepts; setAttribute formats with a limit one lower, so what it
// creates can be read back.
constexpr std::size_t ATTRIBUTE_SIZE = 4096;

std::string attributeName(const char* key)
{
    return std::string("user.") + key;
}

} // namespace

int MacosFile::seeko(std::uint64_t offset, int origin)
{
    return fseeko(getHandle(), static_cast<off_t>(offset), origin);
}

std::uint64_t MacosFile::tell()
{
    return static_cast<std::uint64_t>(ftello(getHandle()));
}

std::uint64_t FileSystemMacos::getMaxFilesNumber()
{
    rlimit limit;
    return getrlimit(RLIMIT_NOFILE, &limit) == 0 ? limit.rlim_cur : 0;
}

int FileSystemMacos::clearCache()
{
    return host::dropFileCache() ? 0 : -1;
}

IFile* FileSystemMacos::newFile(const Path& path, const char* mode)
{
    return new MacosFile(path, mode);
}

IFile* FileSystemMacos::newFile(const Path& directory, const Path& name, const char* mode)
{
    return newFile(directory + "/" + name, mode);
}

std::int64_t FileSystemMacos::getAttribute(const Path& path, const char* key, std::string& value)
{
    const auto stored = host::readAttribute(path, attributeName(key), ATTRIBUTE_SIZE);
    // A failed read empties the string too; only the -1 tells it from an attribute that is present
    // but empty, which returns 0.
    value = stored.value_or("");
    return stored ? static_cast<std::int64_t>(value.size()) : -1;
}

int FileSystemMacos::setAttribute(const Path& path, const char* key, const char* format, ...)
{
    std::string value;
    QUORL_FORMAT_ARGUMENTS(value, format, ATTRIBUTE_SIZE - 1);
    return host::createAttribute(path, attributeName(key), value) ? 0 : -1;
}

} // namespace quorl::core::system::impl
