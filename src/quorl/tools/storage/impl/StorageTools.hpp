#pragma once

#include <quorl/tools/collections/impl/BloomFactory.hpp>
#include <quorl/tools/collections/impl/ContainerSet.hpp>
#include <quorl/tools/storage/impl/Storage.hpp>
#include <quorl/tools/storage/impl/StoredBloom.hpp>

#include <memory>

namespace quorl::core::tools::storage::impl
{

/// Saves Bloom filters into a group of an HDF5 storage, and loads filters and sets from there.
class StorageTools
{
public:
    /// Stores the filter's bytes as a collection, with the properties that it takes to rebuild it. Throws Exception
    /// when the name already holds items or a filter, and when a write is refused.
    template <typename Item>
    static void saveBloom(Group& group, const std::string& name, collections::impl::IBloom<Item>* bloom)
    {
        StoredBloom(group, name)
            .save(bloom->getArray(), bloom->getSize(), bloom->getName(), bloom->getBitSize(), bloom->getNbHash());
    }

    /// A new filter equal to the saved one, which the caller holds. Throws Exception when the properties describe no
    /// filter of BloomFactory, or one of another size than is stored.
    template <typename Item>
    static collections::impl::IBloom<Item>* loadBloom(Group& group, const std::string& name)
    {
        const StoredBloom stored(group, name);
        const auto [kind, bitSize, nbHash] = stored.getShape();
        std::unique_ptr<collections::impl::IBloom<Item>> bloom(
            collections::impl::BloomFactory::createBloom<Item>(kind, bitSize, nbHash));
        stored.load(bloom->getArray(), bloom->getSize());
        return bloom.release();
    }

    /// A new set of the items of a stored collection, which the caller holds.
    template <typename Item>
    static collections::Container<Item>* loadContainer(Group& group, const std::string& name)
    {
        return new collections::impl::ContainerSet<Item>(group.addCollection<Item>(name).iterator());
    }
};

} // namespace quorl::core::tools::storage::impl
