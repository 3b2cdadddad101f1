#pragma once

#include <string>

namespace quorl::core::system::impl
{

/// A private folder under the working directory for the temporary files of one run, so that runs that share a
/// directory never meet and no file of the user's is replaced. It is removed with its content when destroyed.
class ScratchFolder
{
public:
    /// Throws Exception when the folder cannot be made.
    ScratchFolder();
    ~ScratchFolder();

    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    /// The folder's absolute path.
    const std::string& getPath() const { return _path; }

    /// The path of a file in the folder.
    std::string operator/(const std::string& name) const { return _path + "/" + name; }

private:
    std::string _path;
};

} // namespace quorl::core::system::impl
