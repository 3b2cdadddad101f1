#include <quorl/system/impl/PinnedPath.hpp>

#include <quorl/system/impl/System.hpp>

#include <sys/stat.h>

namespace quorl::core::system::impl
{

PinnedPath::PinnedPath(const std::string& path)
{
    std::error_code ignored;
    _absolute = std::filesystem::absolute(path, ignored);
    _identity = identify();
}

void PinnedPath::remove() const
{
    if (_identity && identify() == _identity)
        System::file().remove(_absolute);
}

PinnedPath::Identity PinnedPath::identify() const
{
    struct stat status;
    if (stat(_absolute.c_str(), &status) != 0)
        return std::nullopt;
    return std::pair(status.st_dev, status.st_ino);
}

} // namespace quorl::core::system::impl
