#pragma once

#include <quorl/system/SmartPointer.hpp>
#include <quorl/system/impl/PinnedPath.hpp>
#include <quorl/tools/storage/impl/IdentifierHDF5.hpp>

#include <string>

namespace quorl::core::tools::storage::impl
{

/// An open HDF5 file, held by every group and dataset that is open in it. Once a write has been refused, every later
/// write and flush throws that failure. Reading goes on, but a file that has lost a change cannot be opened again.
class FileHDF5 : public system::SmartPointer
{
public:
    enum Access
    {
        /// An existing file.
        READ_ONLY,

        /// An empty file, which replaces any of that name.
        CREATE
    };

    /// Throws Exception when the file cannot be opened or created.
    FileHDF5(std::string path, Access access);

    const std::string& getPath() const { return _path; }
    bool isReadOnly() const { return _access == READ_ONLY; }
    const IdentifierHDF5& getId() const { return _id; }

    /// Hands all that HDF5 still holds in memory to the system, or throws Exception.
    void flush() const;

    /// Deletes the file, which stays open.
    void remove() const { _pinnedPath.remove(); }

private:
    std::string _path;
    Access _access;
    IdentifierHDF5 _id;
    system::impl::PinnedPath _pinnedPath;
};

} // namespace quorl::core::tools::storage::impl
