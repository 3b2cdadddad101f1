#pragma once

#include <quorl/system/IThread.hpp>
#include <quorl/tools/storage/impl/CollectionHDF5.hpp>
#include <quorl/tools/storage/impl/CollectionNode.hpp>
#include <quorl/tools/storage/impl/LockHDF5.hpp>
#include <quorl/tools/storage/impl/StorageOf.hpp>

namespace quorl::core::tools::storage::impl
{

class Group;

template <typename Item>
class Partition;

/// The back end that keeps a whole storage in one HDF5 file. A group, collection or partition is opened when the file
/// has it and created otherwise; in a read-only file a missing one throws Exception. The caller holds what is returned.
class StorageHDF5Factory
{
public:
    class StorageHDF5;
    class GroupHDF5;
    using GlobalSynchro = LockHDF5;

    /// The file of a storage: its name, followed by ".h5" unless that occurs anywhere in it.
    static std::string getFileName(const std::string& storageName);

    /// Opens an existing storage for reading and creates nothing. Throws Exception when its file is missing, is not
    /// HDF5, is cut short, or is held open by a storage of another process that writes it or has written it.
    static Storage* openReadOnly(const std::string& storageName);

    /// Throws Exception when the file is held open for writing by a storage that is still open, in this process or in
    /// another: a storage created with `deleteIfExists` would replace it while it is written. A link is never held:
    /// such a storage replaces the link and not what it leads to.
    static void refuseIfWritten(const std::string& fileName);

    static Group* createGroup(ICell* parent, const std::string& name);

    /// The synchronizer is not used: every collection takes the lock of the process.
    template <typename Item>
    static CollectionNode<Item>* createCollection(ICell* parent, const std::string& name, system::ISynchronizer*)
    {
        const Ref<collections::Collection<Item>> collection =
            new CollectionHDF5<Item>(fileOf(parent), pathOf(parent, name));
        return new CollectionNode<Item>(factoryOf(parent), parent, name, collection);
    }

    template <typename Item>
    static Partition<Item>* createPartition(ICell* parent, const std::string& name, std::size_t nbCollections)
    {
        ObjectHDF5::openGroup(fileOf(parent), pathOf(parent, name));
        return new Partition<Item>(factoryOf(parent), parent, name, nbCollections);
    }

private:
    static StorageHDF5& storageAbove(ICell* cell);
    static Ref<FileHDF5> fileOf(ICell* cell);

    /// The path, from the top of the file, of a child of `parent`.
    static std::string pathOf(const ICell* parent, const std::string& name);
};

} // namespace quorl::core::tools::storage::impl
