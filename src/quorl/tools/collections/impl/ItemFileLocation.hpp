#pragma once

#include <quorl/system/impl/CheckedFile.hpp>

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>

namespace quorl::core::tools::collections::impl
{

/// Where the readers of an item file find it. The path is made absolute when the location is made, so that no later
/// change of the working directory leads them to another file. Messages name the file as it was given.
///
/// The location of a collection's file leads only to the file that the collection made, and while it is kept no other
/// collection of the process makes its file there, whatever path leads to it. Any number of threads may read through
/// one location.
class ItemFileLocation
{
public:
    /// A file that somebody else makes.
    explicit ItemFileLocation(std::string name);

    ~ItemFileLocation();

    ItemFileLocation(const ItemFileLocation&) = delete;
    ItemFileLocation& operator=(const ItemFileLocation&) = delete;

    /// The location of a collection's file, which `create` makes anew at the path. The file is kept for the collection
    /// until `release`, `remove` or the location's end. Throws Exception, and runs nothing, when the path leads to the
    /// kept file of another collection.
    static std::shared_ptr<ItemFileLocation> claim(const std::string& name, const std::function<void()>& create);

    /// Lets another collection make its file there. The location still leads only to the file that it led to.
    void release();

    const std::string& getName() const { return _name; }

    /// Opens the file for reading, or throws Exception. For a collection's file it throws too when the path leads to
    /// another file: the collection's own has then been removed or replaced.
    system::impl::CheckedFile open() const;

    /// The size in bytes that the file has now; 0 where there is none, or after `remove`. Throws Exception as `open`
    /// does for another file than the collection's.
    std::uint64_t getSize() const;

    /// Deletes the collection's file, unless another has taken its name, and releases it. Throws ExceptionErrno when
    /// the system refuses; the file is then still kept.
    void remove();

private:
    /// The numbers of the device and of the file on it.
    using Identity = std::pair<std::uint64_t, std::uint64_t>;

    /// The file that the path leads to now, if any.
    std::optional<Identity> identify() const;

    /// Throws Exception when the path leads to another file than the collection's.
    void checkIdentity(const std::optional<Identity>& found) const;

    std::string _name;
    std::string _path;
    std::optional<Identity> _identity; ///< Empty for a file that somebody else makes.
    std::atomic<bool> _isKept = false;
    std::atomic<bool> _removed = false;
};

} // namespace quorl::core::tools::collections::impl
