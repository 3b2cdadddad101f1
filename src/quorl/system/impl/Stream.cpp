#include <quorl/system/impl/Stream.hpp>

#include <quorl/system/Exception.hpp>

#include <unistd.h>

#include <cerrno>

namespace quorl::core::system::impl
{

int closeStream(std::FILE* stream)
{
    return stream == stdout ? std::fflush(stream) : std::fclose(stream);
}

Stream openStream(const std::string& path, const char* mode)
{
    Stream stream(path == "stdout" ? stdout : std::fopen(path.c_str(), mode));
    if (!stream)
        throw Exception("cannot open %s %s", path.c_str(), errorText(errno).c_str());
    return stream;
}

bool wouldCloseCleanly(int descriptor)
{
    const int copy = dup(descriptor);
    return copy < 0 || close(copy) == 0;
}

} // namespace quorl::core::system::impl
