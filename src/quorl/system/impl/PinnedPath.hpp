#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>

namespace quorl::core::system::impl
{

/// Remembers which file a path leads to, so that this file and no other is removed later: by then the working directory
/// may have changed, or another file have taken the name.
class PinnedPath
{
public:
    /// A path to no file.
    PinnedPath() = default;

    /// The caller keeps the file open, so that the system does not give its number to another.
    explicit PinnedPath(const std::string& path);

    /// Deletes the file if it still has its name. A failure is ignored.
    void remove() const;

private:
    /// The numbers of the device and of the file on it.
    using Identity = std::optional<std::pair<std::uint64_t, std::uint64_t>>;

    Identity identify() const;

    std::filesystem::path _absolute;
    Identity _identity;
};

} // namespace quorl::core::system::impl
