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

/// What the path leads to, through any links, since opening reads that file; empty when it leads nowhere.
std::string targetOf(const std::string& path)
{
    std::error_code unresolved;
    const std::filesystem::path target = std::filesystem::canonical(path, unresolved);
    return unresolved ? std::string() : target.string();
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
    // HDF5 refuses a file that another process writes, or holds open from its writing, and tells only that it could
    // not lock it.
    if (id < 0 && isReadOnly())
    {
        const std::string target = targetOf(_path);
        if (!target.empty() && system::impl::isLockedForWriting(target))
            operation.fail(HELD_FOR_WRITING);
        // HDF5 locks the whole file for a writer until it closes it: a storage that no longer writes, such as the
        // graph that a build made, still holds it while it lives.
        if (!target.empty() && system::impl::isLockedExclusively(target))
            operation.fail(HELD_BY_WRITER);
    }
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

void FileHDF5::remove()
{
    // A storage that only reads the file must not take it away from one that writes it, as a replacement would not.
    if (isReadOnly() && system::impl::isLockedForWriting(_path))
        throw system::Exception("unable to remove file %s (%s)", _path.c_str(), HELD_FOR_WRITING);
    _pinnedPath.remove();
}

void FileHDF5::finishWriting() const
{
    flush();
    if (_writer == getpid())
        system::impl::unlockForWriting(_descriptor);
}

} // namespace quorl::core::tools::storage::impl
