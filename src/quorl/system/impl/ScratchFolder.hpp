#pragma once

#include <quorl/system/Exception.hpp>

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

    /// What cannot be removed stays, and is told on the standard error.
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

/// Runs an action that removes scratch files. A failure is told on the standard error and not thrown: a file that
/// stays only takes room, and must neither fail work that is done nor hide the failure that stopped it.
template <typename Action>
void cleanUp(Action&& action) noexcept
{
    try
    {
        action();
    }
    catch (...)
    {
        reportUnthrown(currentException());
    }
}

} // namespace quorl::core::system::impl
