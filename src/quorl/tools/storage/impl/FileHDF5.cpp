#include <quorl/tools/storage/impl/FileHDF5.hpp>

#include <quorl/system/Exception.hpp>
#include <quorl/system/impl/Stream.hpp>
#include <quorl/tools/storage/impl/DriverHDF5.hpp>
#include <quorl/tools/storage/impl/OperationHDF5.hpp>

#include <hdf5.h>

#include <cerrno>

namespace quorl::core::tools::storage::impl
{

FileHDF5::FileHDF5(std::string path, Access access) : _path(std::move(path)), _access(access)
{
    const OperationHDF5 operation(*this, isReadOnly() ? "open" : "create");
    const IdentifierHDF5 settings = operation.own(H5Pcreate(H5P_FILE_ACCESS));
    operation.check(H5Pset_driver(settings, operation.check(DriverHDF5::getId()), nullptr));
    // Without a cache of chunks an append goes straight to the file, so it is the append itself that meets a refusal.
    operation.check(H5Pset_cache(settings, 0, 0, 0, 0));

    _id = operation.own(isReadOnly() ? H5Fopen(_path.c_str(), H5F_ACC_RDONLY, settings)
                                     : H5Fcreate(_path.c_str(), H5F_ACC_TRUNC, H5P_DEFAULT, settings));
    // Should the process be killed, what it leaves is then an empty storage and not half a header.
    flush();
}

void FileHDF5::flush() const
{
    if (isReadOnly())
        return;
    const OperationHDF5 operation(*this, "write into");
    operation.check(H5Fflush(_id, H5F_SCOPE_LOCAL));
    operation.checkWritten();

    void* descriptor = nullptr;
    operation.check(H5Fget_vfd_handle(_id, H5P_DEFAULT, &descriptor));
    if (!system::impl::wouldCloseCleanly(*static_cast<const int*>(descriptor)))
        operation.fail(system::errorText(errno));
}

} // namespace quorl::core::tools::storage::impl
