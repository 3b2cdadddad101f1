#pragma once

#include <quorl/tools/storage/impl/Partition.hpp>

namespace quorl::core::tools::storage::impl
{

/// The top of a tree of groups and collections. By itself it serves the item-file modes; StorageFactory makes a storage
/// of any mode. Releasing an item-file storage leaves its files.
class Storage : public Cell
{
public:
    /// The item files lie in `folder`, which must exist, or by default in the working directory. An item-file storage
    /// has no use for its name or for `autoRemove`.
    Storage(StorageMode_e mode, const std::string& name, bool autoRemove = false, std::string folder = "");
    ~Storage() override;

    Group& getRoot();

    /// A group directly below the root or, for the empty name, the root itself.
    Group& getGroup(const std::string& name);

    /// Gets everything into the files, properties included, or throws Exception. Items that still sit in a cache are
    /// not yet the storage's.
    void flush() override;

    void remove() override;

    StorageFactory* getFactory() const { return _factory.get(); }

    /// The folder of the item files; empty for the working directory.
    const std::string& getFolder() const { return _folder; }

private:
    Ref<StorageFactory> _factory;
    std::string _folder;
    Ref<Group> _root;
};

} // namespace quorl::core::tools::storage::impl
