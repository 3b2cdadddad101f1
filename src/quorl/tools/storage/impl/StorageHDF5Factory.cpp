/*
 * Maps names and cells to an HDF5 file and the paths inside it. Each node finds its file by
 * climbing to the storage at the top of its tree, and its path by collecting the names on the same
 * climb. A new node therefore needs a parent that is already linked to its storage.
 */
#include <quorl/tools/storage/impl/StorageHDF5Factory.hpp>

#include <quorl/system/impl/FileLock.hpp>
#include <quorl/tools/storage/impl/FileHDF5.hpp>
#include <quorl/tools/storage/impl/StorageHDF5.hpp>

namespace quorl::core::tools::storage::impl
{

std::string StorageHDF5Factory::getFileName(const std::string& storageName)
{
    constexpr const char* EXTENSION = ".h5";
    // "reads" becomes "reads.h5", while "reads.h5" and "reads.h5.old" stay as they are.
    return storageName.find(EXTENSION) != std::string::npos ? storageName : storageName + EXTENSION;
}

Storage* StorageHDF5Factory::openReadOnly(const std::string& storageName)
{
    return new StorageHDF5(STORAGE_HDF5, new FileHDF5(getFileName(storageName), FileHDF5::READ_ONLY), false);
}

void StorageHDF5Factory::refuseIfWritten(const std::string& fileName)
{
    if (system::impl::isLockedForWriting(fileName))
        throw system::Exception("unable to replace file %s (%s)", fileName.c_str(), FileHDF5::HELD_FOR_WRITING);
}

Group* StorageHDF5Factory::createGroup(ICell* parent, const std::string& name)
{
    return new GroupHDF5(&storageAbove(parent), parent, name);
}

StorageHDF5Factory::StorageHDF5& StorageHDF5Factory::storageAbove(ICell* cell)
{
    // The cast gives null for an item-file storage. A null `cell` does not get as far as the
    // message below, since `storageOf` throws on it.
    auto* storage = dynamic_cast<StorageHDF5*>(&storageOf(cell));
    if (storage == nullptr)
        throw system::Exception("cell '%s' belongs to no HDF5 storage", cell->getId().c_str());
    return *storage;
}

Ref<FileHDF5> StorageHDF5Factory::fileOf(ICell* cell)
{
    return storageAbove(cell).getFile();
}

std::string StorageHDF5Factory::pathOf(const ICell* parent, const std::string& name)
{
    // Built from the end: for "0" in a group "solid" below the root, "/0" becomes "/solid/0".
    std::string path = "/" + name;
    for (const ICell* cell = parent; cell != nullptr; cell = cell->getParent())
    {
        // The storage and its root group have no name.
        if (!cell->getId().empty())
            path = "/" + cell->getId() + path;
    }
    return path;
}

} // namespace quorl::core::tools::storage::impl
