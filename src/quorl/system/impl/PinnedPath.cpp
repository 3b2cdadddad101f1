/*
 * Identifies a file by its device and inode numbers, taken when the object is made, and compares
 * them with what the absolute path leads to later. Deletion goes ahead only when both agree.
 */
#include <quorl/system/impl/PinnedPath.hpp>

#include <quorl/system/impl/System.hpp>

#include <sys/stat.h>

#include <cerrno>

namespace quorl::core::system::impl
{

namespace
{

std::filesystem::path absoluteOf(const std::string& path)
{
    // With an error code the call returns an empty path instead of throwing.
    std::error_code ignored;
    return std::filesystem::absolute(path, ignored);
}

} // namespace

PinnedPath::PinnedPath(const std::string& path) : _absolute(absoluteOf(path))
{
    _identity = identify();
}

PinnedPath::PinnedPath(const std::string& path, int descriptor) : _absolute(absoluteOf(path))
{
    struct stat status;
    if (fstat(descriptor, &status) == 0)
        _identity = std::pair(status.st_dev, status.st_ino);
}

void removeFile(const std::string& path)
{
    if (System::file().remove(path) != 0 && errno != ENOENT)
        throw ExceptionErrno("unable to remove file %s", path.c_str());
}

void PinnedPath::remove()
{
    if (_identity && identify() == _identity)
        removeFile(_absolute);
    // Reached only if the deletion did not throw, so after a refusal the identity is kept and the
    // removal can be tried again.
    _identity.reset();
}

PinnedPath::Identity PinnedPath::identify() const
{
    struct stat status;
    if (stat(_absolute.c_str(), &status) != 0)
        return std::nullopt;
    return std::pair(status.st_dev, status.st_ino);
}

} // namespace quorl::core::system::impl
