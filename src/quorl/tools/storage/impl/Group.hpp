#pragma once

#include <quorl/tools/storage/impl/StorageFactory.hpp>

#include <vector>

namespace quorl::core::tools::storage::impl
{

/// A node that holds collections, partitions and other groups for as long as it lives. One thread at a time may change
/// a tree.
class Group : public Cell
{
public:
    /// The factory is that of the storage at the top of the tree.
    Group(StorageFactory* factory, ICell* parent, const std::string& name) : Cell(parent, name), _factory(factory) {}
    ~Group() override;

    /// The group of that name below this one, made when it is first asked for.
    Group& getGroup(const std::string& name);

    /// Adds a new node at every call. An HDF5 collection of that name is reopened; an item file starts anew, which
    /// throws Exception while another collection of the process still uses that file.
    template <typename Item>
    CollectionNode<Item>& addCollection(const std::string& name)
    {
        const Ref<CollectionNode<Item>> node = _factory->createCollection<Item>(this, name, nullptr);
        _collections.push_back(node);
        return *node;
    }

    /// Adds a new partition at every call, whose collections are made as by `addCollection`.
    template <typename Item>
    Partition<Item>& addPartition(const std::string& name, std::size_t nbCollections)
    {
        const Ref<Partition<Item>> partition = _factory->createPartition<Item>(this, name, nbCollections);
        _partitions.push_back(partition);
        return *partition;
    }

    /// True when the back end keeps a group or a collection of that name below this one, which asking for it would
    /// reopen. An item file is never reopened.
    virtual bool isStored(const std::string& /*name*/) { return false; }

    void flush() override;
    void remove() override;

    /// Attaches a property, where the back end keeps any. A key that is set already keeps its first value, and a value
    /// is kept up to its first zero byte.
    virtual void addProperty(const std::string& key, std::string value);

    /// A property's value; "?" where the back end keeps none.
    virtual std::string getProperty(const std::string& key);

private:
    /// Visits the collections, then the partitions, then the groups.
    void forEachChild(void (*action)(Cell&));

    Ref<StorageFactory> _factory;
    std::vector<Ref<Cell>> _collections;
    std::vector<Ref<Cell>> _partitions;
    std::vector<Ref<Group>> _groups;
};

} // namespace quorl::core::tools::storage::impl
