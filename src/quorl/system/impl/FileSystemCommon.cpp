/*
 * Answers questions about paths and changes directory entries through POSIX and the C library. No
 * state is kept between calls, so an answer holds only for the moment it was given. Failures take
 * different forms: the working directory and the real path throw, the size and space queries give
 * 0, and the calls that change entries pass on the library's result.
 */
#include <quorl/system/impl/FileSystemCommon.hpp>

#include <quorl/system/Exception.hpp>
#include <quorl/system/IMemory.hpp>

#include <dirent.h>
#include <fcntl.h>
#include <libgen.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <memory>

namespace quorl::core::system::impl
{

using Path = IFileSystem::Path;

std::uint64_t FileSystemCommon::getAvailableSpace(const Path& path)
{
    struct statvfs status;
    if (statvfs(path.c_str(), &status) != 0)
        return 0;
    // Multiplying before dividing keeps fragments smaller than a KiB in the count: 3 free
    // fragments of 512 bytes give 1536 / 1024 = 1.
    return static_cast<std::uint64_t>(status.f_bavail) * status.f_frsize / KBYTE;
}

Path FileSystemCommon::getCurrentDirectory()
{
    char path[PATH_MAX];
    if (getcwd(path, sizeof(path)) == nullptr)
        throw ExceptionErrno("unable to get current directory");
    return path;
}

Path FileSystemCommon::getDirectory(const Path& path)
{
    const std::size_t separator = path.find_last_of("/\\");
    return separator == Path::npos ? "." : path.substr(0, separator);
}

Path FileSystemCommon::getTemporaryDirectory()
{
    for (const char* variable : {"TMPDIR", "TMP", "TEMPDIR"})
    {
        if (const char* path = std::getenv(variable))
            return path;
    }
    return "/tmp";
}

Path FileSystemCommon::getBaseName(const Path& path)
{
    // POSIX lets basename change its argument, so it works on a copy. Only the last suffix goes:
    // "/d/reads.fa.gz" gives "reads.fa". Without a dot, rfind returns npos and the whole name
    // stays.
    Path writable = path;
    const Path name = basename(writable.data());
    return name.substr(0, name.rfind('.'));
}

Path FileSystemCommon::getRealPath(const Path& path)
{
    char resolved[PATH_MAX];
    if (realpath(path.c_str(), resolved) == nullptr)
        throw Exception("Unable to get the real path for '%s'", path.c_str());
    return resolved;
}

// Checks with the effective user and group, as opening would; a file that exists but may not be
// read gives false.
bool FileSystemCommon::doesExist(const Path& path)
{
    // Asked without opening the path, which for a named pipe would wait for a writer.
    return faccessat(AT_FDCWD, path.c_str(), R_OK, AT_EACCESS) == 0;
}

std::uint64_t FileSystemCommon::getSize(const Path& path)
{
    struct stat status;
    return stat(path.c_str(), &status) == 0 ? static_cast<std::uint64_t>(status.st_size) : 0;
}

int FileSystemCommon::mkdir(const Path& path, std::uint64_t mode)
{
    return ::mkdir(path.c_str(), static_cast<mode_t>(mode));
}

int FileSystemCommon::rmdir(const Path& path)
{
    return ::rmdir(path.c_str());
}

int FileSystemCommon::remove(const Path& path)
{
    return std::remove(path.c_str());
}

int FileSystemCommon::rename(const Path& from, const Path& to)
{
    return std::rename(from.c_str(), to.c_str());
}

void FileSystemCommon::iterate(const Path& path, void (*callback)(const Path& entry, void* data), void* data)
{
    // The pointer closes the directory even when the callback throws. A directory that cannot be
    // opened produces no calls and no error.
    const std::unique_ptr<DIR, int (*)(DIR*)> directory(opendir(path.c_str()), closedir);
    if (!directory)
        return;
    while (const dirent* entry = readdir(directory.get()))
        callback(entry->d_name, data);
}

} // namespace quorl::core::system::impl
