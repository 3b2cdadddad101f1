#pragma once

#include <quorl/tools/collections/impl/BagCache.hpp>
#include <quorl/tools/collections/impl/CollectionAbstract.hpp>

namespace quorl::core::tools::collections::impl
{

/// A collection whose writes go through a BagCache into another. Reads see only what has reached that other one.
template <typename Item>
class CollectionCache final : public CollectionAbstract<Item>, public system::SmartPointer
{
public:
    /// The collection is not held, and must outlive the cache.
    CollectionCache(Collection<Item>& collection, std::size_t length, system::ISynchronizer* synchronizer = nullptr)
        : CollectionCache(collection, newCache(collection, length, synchronizer))
    {
    }

    CollectionCache(const CollectionCache&) = delete;
    CollectionCache& operator=(const CollectionCache&) = delete;

    using CollectionAbstract<Item>::insert;

    /// Goes to the cache without a virtual call.
    void insert(const Item& item) override { _cache.insert(item); }

    void remove() override { _collection.remove(); }

private:
    CollectionCache(Collection<Item>& collection, const Ref<BagCache<Item>>& cache)
        : CollectionAbstract<Item>(cache, collection.iterable()), _cache(*cache), _collection(collection)
    {
    }

    /// Written among the arguments of a delegating constructor, this `new` would leak on a throw with GCC 12.
    static Ref<BagCache<Item>> newCache(Collection<Item>& collection, std::size_t length,
                                        system::ISynchronizer* synchronizer)
    {
        return new BagCache<Item>(collection.bag(), length, synchronizer);
    }

    BagCache<Item>& _cache;
    Collection<Item>& _collection;
};

} // namespace quorl::core::tools::collections::impl
