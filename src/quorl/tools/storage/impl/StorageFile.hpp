#pragma once

#include <quorl/system/IThread.hpp>
#include <quorl/tools/storage/impl/CollectionCountFile.hpp>
#include <quorl/tools/storage/impl/CollectionFile.hpp>
#include <quorl/tools/storage/impl/CollectionGzFile.hpp>
#include <quorl/tools/storage/impl/CollectionNode.hpp>
#include <quorl/tools/storage/impl/StorageOf.hpp>

namespace quorl::core::tools::storage::impl
{

class Group;

/// What the three item-file back ends share. Their groups exist only in memory and keep no properties.
class ItemFileFactoryBase
{
public:
    /// A new group, which the caller holds.
    static Group* createGroup(ICell* parent, const std::string& name);

protected:
    /// "tmp." and the name, in the folder of the parent's storage.
    static std::string getFileName(ICell* parent, const std::string& name);
};

/// A back end that keeps each collection in a file of its own. Only the collection's own name tells its file, so the
/// live collections of one folder need different names: one whose file another still uses is refused.
template <template <typename> class FileCollection>
class ItemFileFactory : public ItemFileFactoryBase
{
public:
    /// A new node over an empty file, which replaces any of that name, or throws Exception as CollectionItemFile does.
    /// The caller holds the node.
    template <typename Item>
    static CollectionNode<Item>* createCollection(ICell* parent, const std::string& name, system::ISynchronizer*)
    {
        const Ref<collections::Collection<Item>> collection = new FileCollection<Item>(getFileName(parent, name));
        return new CollectionNode<Item>(factoryOf(parent), parent, name, collection);
    }
};

using StorageFileFactory = ItemFileFactory<CollectionFile>;
using StorageGzFileFactory = ItemFileFactory<CollectionGzFile>;
using StorageSortedFactory = ItemFileFactory<CollectionCountFile>;

} // namespace quorl::core::tools::storage::impl
