#include <quorl/tools/storage/impl/FileHDF5.hpp>

#include <quorl/system/Exception.hpp>
#include <quorl/system/impl/FileLock.hpp>
#include <quorl/system/impl/Stream.hpp>
#include <quorl/tools/storage/impl/DriverHDF5.hpp>
#include <quorl/tools/storage/impl/OperationHDF5.hpp>

#include <hdf5.h>

#include <unistd.h>

#include <cerrno>
#include <filesystem>

namespace quorl::core::tools::storage::impl
{

namespace
{

/// True when a storage writes the file that the path leads to, through any links: opening reads that file.
bool isWrittenThrough(const std::string& path)
{
    std::error_code unresolved;
    const std::filesystem::path target = std::filesystem::canonical(path, unresolved);
    return !unresolved && system::impl::isLockedForWriting(target.string());
}

} // namespace

FileHDF5::FileHDF5(std::string path, Access access) : _path(std::move(path)), _access(access)
{
    system::impl::refusePipe(_path, "HDF5 reads a file out of order");

    const OperationHDF5 operation(*this, isReadOnly() ? "open" : "create");
    const IdentifierHDF5 settings = operation.own(H5Pcreate(H5P_FILE_ACCESS));
    operation.check(H5Pset_driver(settings, operation.check(DriverHDF5::getId()), nullptr));
    // Without a cache of chunks an append goes straight to the file, so it is the append itself that meets a refusal.
    operation.check(H5Pset_cache(settings, 0, 0, 0, 0));

#if H5_VERSION_GE(1, 14, 4)
    // The two widest records declare only a few bits of their value, which these versions would take for damage.
    operation.check(H5Pset_relax_file_integrity_checks(settings, H5F_RFIC_UNUSUAL_NUM_UNUSED_NUMERIC_BITS));
#endif

    // A file that came meanwhile, made by another build between the removal of the older one and this, would be
    // truncated while that build writes it.
    const IdentifierHDF5::Value id = isReadOnly() ? H5Fopen(_path.c_str(), H5F_ACC_RDONLY, settings)
                                                  : H5Fcreate(_path.c_str(), H5F_ACC_EXCL, H5P_DEFAULT, settings);
    // HDF5 refuses a file that another process writes, and tells only that it could not lock it.
    if (id < 0 && isReadOnly() && isWrittenThrough(_path))
        operation.fail(HELD_FOR_WRITING);
    _id = operation.own(id);
    void* descriptor = nullptr;
    operation.check(H5Fget_vfd_handle(_id, H5P_DEFAULT, &descriptor));
    _descriptor = *static_cast<const int*>(descriptor);
    if (!isReadOnly())
    {
        system::impl::lockForWriting(_descriptor, _path);
        _writer = getpid();
    }
    _pinnedPath = system::impl::PinnedPath(_path, _descriptor);
    // Should the process be killed, what it leaves is then an empty storage and not half a header.
    flush();
}

FileHDF5::~FileHDF5()
{
    // The mark lies on the open, which a child forked without exec shares and would keep after this close. Such a
    // child that lets go of its copy leaves the mark to the writer.
    if (_writer == getpid())
        system::impl::unlockForWriting(_descriptor);
}

void FileHDF5::flush() const
{
    if (isReadOnly())
        return;

    const OperationHDF5 operation(*this, "write into");
    operation.flush();
    if (_pinnedPath.isLost())
        operation.fail("it was removed or replaced by another file while it was written");
}

void FileHDF5::finishWriting() const
{
    flush();
    if (_writer == getpid())
        system::impl::unlockForWriting(_descriptor);
}

} // namespace quorl::core::tools::storage::impl
