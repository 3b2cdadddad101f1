#pragma once

#include <quorl/tools/collections/impl/CollectionAbstract.hpp>
#include <quorl/tools/storage/impl/Cell.hpp>

namespace quorl::core::tools::storage::impl
{

class StorageFactory;

/// A collection of a back end as a node of the storage tree.
template <typename Item>
class CollectionNode : public Cell, public collections::impl::CollectionAbstract<Item>
{
    using Base = collections::impl::CollectionAbstract<Item>;

public:
    /// Holds the collection. Nothing is ever made below this node, so it has no use for the factory.
    CollectionNode(StorageFactory*, ICell* parent, const std::string& id, Ref<collections::Collection<Item>> collection)
        : Cell(parent, id), Base(collection->bag(), collection->iterable()), _collection(std::move(collection))
    {
    }

    /// The back end's collection.
    collections::Collection<Item>& getRef() { return *_collection; }

    void flush() override { Base::flush(); }
    void remove() override { _collection->remove(); }

    using Base::addProperty;
    void addProperty(const std::string& key, std::string value) override
    {
        _collection->addProperty(key, std::move(value));
    }
    std::string getProperty(const std::string& key) override { return _collection->getProperty(key); }

private:
    Ref<collections::Collection<Item>> _collection;
};

} // namespace quorl::core::tools::storage::impl
