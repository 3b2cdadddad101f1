#pragma once

#include <quorl/tools/storage/impl/Group.hpp>

namespace quorl::core::tools::storage::impl
{

/// A group made with a fixed number of collections, named "0", "1" and so on. It keeps no properties in any back end.
/// Several threads fill it through the copies of one PartitionCache.
template <typename Item>
class Partition : public Group
{
public:
    Partition(StorageFactory* factory, ICell* parent, const std::string& id, std::size_t nbCollections)
        : Group(factory, parent, id)
    {
        _parts.reserve(nbCollections);
        for (std::size_t i = 0; i < nbCollections; ++i)
            _parts.push_back(&addCollection<Item>(std::to_string(i)).getRef());
    }

    std::size_t size() const { return _parts.size(); }

    /// The back end's collection at a position below `size`.
    collections::Collection<Item>& operator[](std::size_t position) { return *_parts[position]; }

private:
    /// The group holds these, and flushes and removes them.
    std::vector<collections::Collection<Item>*> _parts;
};

} // namespace quorl::core::tools::storage::impl
