#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>

namespace quorl::core::system::impl
{

/// Deletes the file that the path names; one that is gone already is no failure. Throws ExceptionErrno when the system
/// refuses.
void removeFile(const std::string& path);

/// Remembers which file a path leads to, so that this file and no other is removed later, and so that its writer can
/// learn that another file has taken the name: by then the working directory may have changed, or the file have been
/// removed or replaced.
class PinnedPath
{
public:
    /// A path to no file.
    PinnedPath() = default;

    /// The file that the path leads to now. The caller keeps the file open, so that the system does not give its number
    /// to another.
    explicit PinnedPath(const std::string& path);

    /// The file open on the descriptor, whichever the path leads to.
    PinnedPath(const std::string& path, int descriptor);

    /// Deletes the file if it still has its name; from then on the path is one to no file. Throws ExceptionErrno when
    /// the system refuses.
    void remove();

    /// True when the path no longer leads to the file, unless `remove` deleted it.
    bool isLost() const { return _identity && identify() != _identity; }

private:
    /// The numbers of the device and of the file on it.
    using Identity = std::optional<std::pair<std::uint64_t, std::uint64_t>>;

    Identity identify() const;

    std::filesystem::path _absolute;
    Identity _identity;
};

} // namespace quorl::core::system::impl
