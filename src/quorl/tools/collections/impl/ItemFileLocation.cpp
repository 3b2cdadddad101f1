/*
 * Finds a file by its absolute path and, for one made through `claim`, checks its device and file
 * numbers again when it is opened, measured or removed. The numbers of kept files stand in one set
 * for the whole process, under one lock: `claim` adds them, and `release`, which `remove` and the
 * destructor call too, takes them out. A location built directly has no numbers and accepts
 * whatever file the path leads to.
 */
#include <quorl/tools/collections/impl/ItemFileLocation.hpp>

#include <quorl/system/Exception.hpp>
#include <quorl/system/impl/PinnedPath.hpp>

#include <sys/stat.h>

#include <cerrno>
#include <filesystem>
#include <mutex>
#include <set>

namespace quorl::core::tools::collections::impl
{

using system::Exception;
using system::impl::CheckedFile;

namespace
{

using Identity = std::pair<std::uint64_t, std::uint64_t>;

Identity identityOf(const struct stat& status)
{
    // File numbers repeat across devices, so neither number is enough alone.
    return {status.st_dev, status.st_ino};
}

/// The files that the collections of the process keep.
struct Claims
{
    std::mutex lock;
    std::set<Identity> files;
};

Claims& claims()
{
    // Never destroyed, since a collection may go after the static objects.
    static Claims& all = *new Claims;
    return all;
}

std::string absoluteOf(const std::string& name)
{
    std::error_code failure;
    const std::filesystem::path path = std::filesystem::absolute(name, failure);
    return failure ? name : path.string();
}

} // namespace

ItemFileLocation::ItemFileLocation(std::string name) : _name(std::move(name)), _path(absoluteOf(_name)) {}

ItemFileLocation::~ItemFileLocation()
{
    release();
}

std::shared_ptr<ItemFileLocation> ItemFileLocation::claim(const std::string& name, const std::function<void()>& create)
{
    const auto location = std::make_shared<ItemFileLocation>(name);
    Claims& all = claims();
    // Held while `create` runs, so that no second claim slips in between the test and the
    // insertion. `create` must therefore not claim a location or release a kept one itself, since
    // that would lock the same mutex twice.
    const std::lock_guard guard(all.lock);

    // Making the file removes what has its name: a link there is replaced and not followed, but a linked folder is.
    struct stat status;
    if (lstat(location->_path.c_str(), &status) == 0 && all.files.contains(identityOf(status)))
        throw Exception("unable to create a file that another collection of this process still uses: %s", name.c_str());

    create();
    // Read only now, since making the file may have put a new file number behind the name.
    location->_identity = location->identify();
    if (!location->_identity)
        throw system::ExceptionErrno("unable to find the file that was just made: %s", name.c_str());
    all.files.insert(*location->_identity);
    location->_isKept = true;
    return location;
}

void ItemFileLocation::release()
{
    // Only one caller gets past this; a second erase could take out the entry of a later claim, as
    // the system reuses file numbers.
    if (!_isKept.exchange(false))
        return;
    Claims& all = claims();
    const std::lock_guard guard(all.lock);
    all.files.erase(*_identity);
}

CheckedFile ItemFileLocation::open() const
{
    system::impl::Stream stream = system::impl::tryToOpenStream(_path, "rb");
    if (!stream)
        throw Exception("cannot open %s %s", _name.c_str(), system::errorText(errno).c_str());

    struct stat status;
    // Asks the open stream and not the path, which could lead to another file by now.
    if (fstat(fileno(stream.get()), &status) != 0)
        throw system::ExceptionErrno("unable to read file %s", _name.c_str());
    checkIdentity(identityOf(status));
    return CheckedFile(_name, std::move(stream));
}

std::uint64_t ItemFileLocation::getSize() const
{
    struct stat status;
    if (_removed || stat(_path.c_str(), &status) != 0)
        return 0;
    checkIdentity(identityOf(status));
    return static_cast<std::uint64_t>(status.st_size);
}

void ItemFileLocation::remove()
{
    if (_removed)
        return;
    if (!_identity || identify() == _identity)
        system::impl::removeFile(_path);
    _removed = true;
    release();
}

std::optional<ItemFileLocation::Identity> ItemFileLocation::identify() const
{
    struct stat status;
    if (stat(_path.c_str(), &status) != 0)
        return std::nullopt;
    return identityOf(status);
}

void ItemFileLocation::checkIdentity(const std::optional<Identity>& found) const
{
    if (_identity && found != _identity)
        throw Exception("unable to read a file that was removed or replaced by another: %s", _name.c_str());
}

} // namespace quorl::core::tools::collections::impl
