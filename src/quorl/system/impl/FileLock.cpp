#include <quorl/system/impl/FileLock.hpp>

#include <quorl/system/Exception.hpp>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>

namespace quorl::core::system::impl
{

namespace
{

/// The whole file. A lock of this kind belongs to the open and not to the process, so that closing another descriptor
/// of the file, as HDF5 does, keeps it, and two opens in one process meet as two processes would.
struct flock wholeFile(short type)
{
    struct flock range = {};
    range.l_type = type;
    range.l_whence = SEEK_SET;
    return range;
}

} // namespace

void lockForWriting(int descriptor, const std::string& path)
{
    struct flock range = wholeFile(F_WRLCK);
    if (fcntl(descriptor, F_OFD_SETLK, &range) != 0 && (errno == EAGAIN || errno == EACCES))
        throw Exception("unable to write into file %s (it is held open for writing by another storage)", path.c_str());
}

void unlockForWriting(int descriptor)
{
    struct flock range = wholeFile(F_UNLCK);
    fcntl(descriptor, F_OFD_SETLK, &range);
}

bool isLockedForWriting(const std::string& path)
{
    // Not blocking, since opening a named pipe would wait for a writer. A link is not followed: what it leads to is
    // not the file of its name.
    const int descriptor = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOFOLLOW);
    if (descriptor < 0)
        return false;

    struct flock range = wholeFile(F_RDLCK);
    const bool isLocked = fcntl(descriptor, F_OFD_GETLK, &range) == 0 && range.l_type != F_UNLCK;
    close(descriptor);
    return isLocked;
}

bool isLockedExclusively(const std::string& path)
{
    // Not blocking, since opening a named pipe would wait for a writer.
    const int descriptor = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (descriptor < 0)
        return false;

    const bool isLocked = flock(descriptor, LOCK_SH | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    close(descriptor);
    return isLocked;
}

} // namespace quorl::core::system::impl
