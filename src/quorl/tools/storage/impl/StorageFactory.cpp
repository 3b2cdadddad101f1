/*
 * Chooses the back end at run time. The three item-file modes share one plain storage and group
 * class, and part ways only when a collection is created.
 */
#include <quorl/tools/storage/impl/StorageFactory.hpp>

#include <quorl/tools/storage/impl/StorageHDF5.hpp>

namespace quorl::core::tools::storage::impl
{

Storage* StorageFactory::create(const std::string& name, bool deleteIfExists, bool autoRemove)
{
    if (_mode == STORAGE_HDF5)
        return new StorageHDF5Factory::StorageHDF5(_mode, name, deleteIfExists, autoRemove);
    // `deleteIfExists` has no effect here.
    if (usesItemFiles())
        return new Storage(_mode, name, autoRemove);
    throw unknownMode("createStorage");
}

Group* StorageFactory::createGroup(ICell* parent, const std::string& name)
{
    if (_mode == STORAGE_HDF5)
        return StorageHDF5Factory::createGroup(parent, name);
    if (usesItemFiles())
        return ItemFileFactoryBase::createGroup(parent, name);
    throw unknownMode("createGroup");
}

// Returns the exception instead of throwing it, so that the `throw` visibly ends each caller.
system::Exception StorageFactory::unknownMode(const char* operation)
{
    return system::Exception("Unknown mode in StorageFactory::%s", operation);
}

} // namespace quorl::core::tools::storage::impl
