/*
 * Creates a uniquely named folder under the current directory on construction and deletes the
 * whole tree on destruction.
 */
#include <quorl/system/impl/ScratchFolder.hpp>

#include <quorl/system/impl/System.hpp>

#include <cstdlib>
#include <filesystem>

namespace quorl::core::system::impl
{

ScratchFolder::ScratchFolder()
{
    const std::string parent = System::file().getCurrentDirectory();
    _path = parent + "/quorl-scratch-XXXXXX";
    // The call overwrites the six X in place, so afterwards the member holds the real name.
    if (mkdtemp(_path.data()) == nullptr)
        throw ExceptionErrno("unable to create a scratch folder in %s", parent.c_str());
}

ScratchFolder::~ScratchFolder()
{
    // The error code keeps the removal from throwing, which in a destructor would end the process.
    std::error_code failure;
    std::filesystem::remove_all(_path, failure);
    if (failure)
        reportUnthrown(
            Exception("unable to remove the scratch folder %s (%s)", _path.c_str(), failure.message().c_str()));
}

} // namespace quorl::core::system::impl
