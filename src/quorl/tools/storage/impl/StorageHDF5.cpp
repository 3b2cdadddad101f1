/*
 * Ties a storage tree to one shared HDF5 file. The storage opens or creates the file, and each
 * group below opens its own object in it, at a path built from the names of its parents. Flushing
 * runs down the tree first and then reaches the file, while removal goes straight to the file and
 * skips the tree.
 */
#include <quorl/tools/storage/impl/StorageHDF5.hpp>

#include <quorl/system/impl/PinnedPath.hpp>
#include <quorl/system/impl/System.hpp>

namespace quorl::core::tools::storage::impl
{

using system::impl::System;

namespace
{

Ref<FileHDF5> openOrCreate(const std::string& path, bool deleteIfExists)
{
    if (deleteIfExists)
    {
        // Must come before the removal, so that a refusal leaves the file untouched.
        StorageHDF5Factory::refuseIfWritten(path);
        // Else the older file would be opened in place of a new one.
        system::impl::removeFile(path);
    }
    return new FileHDF5(path, System::file().doesExist(path) ? FileHDF5::READ_ONLY : FileHDF5::CREATE);
}

} // namespace

StorageHDF5Factory::StorageHDF5::StorageHDF5(StorageMode_e mode, const std::string& name, bool deleteIfExists,
                                             bool autoRemove)
    : StorageHDF5(mode, openOrCreate(getFileName(name), deleteIfExists), autoRemove)
{
}

// The base is initialised before the members, so `file` is still set when its path is read.
StorageHDF5Factory::StorageHDF5::StorageHDF5(StorageMode_e mode, Ref<FileHDF5> file, bool autoRemove)
    : Storage(mode, file->getPath()), _file(std::move(file)), _autoRemove(autoRemove)
{
}

StorageHDF5Factory::StorageHDF5::~StorageHDF5()
{
    if (!_autoRemove)
        return;

    // An exception that left the destructor would end the program.
    try
    {
        StorageHDF5::remove();
    }
    catch (const system::Exception& failure)
    {
        system::reportUnthrown(failure);
    }
}

void StorageHDF5Factory::StorageHDF5::remove()
{
    _file->remove();
}

void StorageHDF5Factory::StorageHDF5::finishWriting()
{
    // The order matters: the flush may still write, so the file is given up only after it.
    Storage::flush();
    _file->finishWriting();
}

StorageHDF5Factory::GroupHDF5::GroupHDF5(StorageHDF5* storage, ICell* parent, const std::string& name)
    : Group(storage->getFactory(), parent, name),
      _group(ObjectHDF5::openGroup(storage->getFile(), pathOf(parent, name)))
{
}

void StorageHDF5Factory::GroupHDF5::flush()
{
    // Items that the children still buffer must reach HDF5 before the file itself is flushed.
    Group::flush();
    _group.getFile().flush();
}

} // namespace quorl::core::tools::storage::impl
