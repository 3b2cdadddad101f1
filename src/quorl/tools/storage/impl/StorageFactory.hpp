#pragma once

#include <quorl/system/Exception.hpp>
#include <quorl/tools/storage/impl/StorageFile.hpp>
#include <quorl/tools/storage/impl/StorageHDF5Factory.hpp>
#include <quorl/tools/storage/impl/StorageMode.hpp>

namespace quorl::core::tools::storage::impl
{

/// Makes a storage, and the nodes of its tree, in the back end of one mode. The caller holds all that it returns. A
/// mode that is none of the four throws Exception.
class StorageFactory : public system::SmartPointer
{
public:
    explicit StorageFactory(StorageMode_e mode) : _mode(mode) {}

    /// The name and the two flags matter only to an HDF5 storage: see StorageHDF5.
    Storage* create(const std::string& name, bool deleteIfExists, bool autoRemove);

    Group* createGroup(ICell* parent, const std::string& name);

    /// No back end uses the synchronizer.
    template <typename Item>
    CollectionNode<Item>* createCollection(ICell* parent, const std::string& name, system::ISynchronizer* synchronizer)
    {
        switch (_mode)
        {
        case STORAGE_FILE:
            return StorageFileFactory::createCollection<Item>(parent, name, synchronizer);
        case STORAGE_HDF5:
            return StorageHDF5Factory::createCollection<Item>(parent, name, synchronizer);
        case STORAGE_GZFILE:
            return StorageGzFileFactory::createCollection<Item>(parent, name, synchronizer);
        case STORAGE_SORTED:
            return StorageSortedFactory::createCollection<Item>(parent, name, synchronizer);
        }
        throw unknownMode("createCollection");
    }

    template <typename Item>
    Partition<Item>* createPartition(ICell* parent, const std::string& name, std::size_t nbCollections)
    {
        if (_mode == STORAGE_HDF5)
            return StorageHDF5Factory::createPartition<Item>(parent, name, nbCollections);
        if (usesItemFiles())
            return new Partition<Item>(factoryOf(parent), parent, name, nbCollections);
        throw unknownMode("createPartition");
    }

private:
    bool usesItemFiles() const { return _mode == STORAGE_FILE || _mode == STORAGE_GZFILE || _mode == STORAGE_SORTED; }

    static system::Exception unknownMode(const char* operation);

    StorageMode_e _mode;
};

} // namespace quorl::core::tools::storage::impl
