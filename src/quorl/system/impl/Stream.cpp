/*
 * Opens, closes and checks C library streams so that errors surface early and the standard output
 * is never closed.
 */
#include <quorl/system/impl/Stream.hpp>

#include <quorl/system/Exception.hpp>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace quorl::core::system::impl
{

int closeStream(std::FILE* stream)
{
    return stream == stdout ? std::fflush(stream) : std::fclose(stream);
}

Stream tryToOpenStream(const std::string& path, const char* mode)
{
    // The added letter sets close-on-exec as part of the opening: "r" becomes "re".
    const std::string closingOnExec = std::string(mode) + 'e';
    return Stream(std::fopen(path.c_str(), closingOnExec.c_str()));
}

Stream openStream(const std::string& path, const char* mode)
{
    Stream stream = path == "stdout" ? Stream(stdout) : tryToOpenStream(path, mode);
    if (!stream)
        throw Exception("cannot open %s %s", path.c_str(), errorText(errno).c_str());
    return stream;
}

void refusePipe(const std::string& path, const char* why)
{
    struct stat status;
    // A path that cannot be examined passes silently, which leaves the error to whoever opens the
    // file.
    if (stat(path.c_str(), &status) != 0 || !S_ISFIFO(status.st_mode))
        return;

    throw Exception("unable to read %s (it is a pipe, which gives its data only once, and %s: save it in a file first)",
                    path.c_str(), why);
}

bool wouldCloseCleanly(int descriptor)
{
    // Closing a duplicate brings out the error that a close would report while the original stays
    // usable. If no duplicate can be made, nothing was learnt and the answer is true.
    const int copy = fcntl(descriptor, F_DUPFD_CLOEXEC, 0);
    return copy < 0 || close(copy) == 0;
}

} // namespace quorl::core::system::impl
