#pragma once

#include <quorl/system/impl/System.hpp>
#include <quorl/tools/collections/impl/CollectionCache.hpp>
#include <quorl/tools/storage/impl/Partition.hpp>

namespace quorl::core::tools::storage::impl
{

/// A buffer in front of each collection of a partition. Every thread inserts into a copy of its own without a lock; the
/// copies share one lock for each collection, which is taken to deliver a full buffer.
///
/// Destruction flushes and reports nothing, so flush the partition once its caches are gone.
template <typename Item>
class PartitionCache
{
public:
    using Cache = collections::impl::CollectionCache<Item>;

    /// The partition must outlive the cache. `length` is the size in items of each buffer. A synchronizer that is given
    /// is held, and serves all collections.
    PartitionCache(Partition<Item>& partition, std::size_t length, system::ISynchronizer* synchronizer = nullptr)
        : PartitionCache(partition, length, makeLocks(partition.size(), synchronizer))
    {
    }

    /// A copy shares the locks and starts empty.
    PartitionCache(const PartitionCache& other) : PartitionCache(other._partition, other._length, other._locks) {}

    PartitionCache& operator=(const PartitionCache&) = delete;

    std::size_t size() const { return _caches.size(); }

    /// The cache of the collection at a position below `size`.
    Cache& operator[](std::size_t position) { return *_caches[position]; }

    /// Delivers the buffered items and flushes the collections.
    void flush()
    {
        for (const Ref<Cache>& cache : _caches)
            cache->flush();
    }

private:
    using Locks = std::vector<Ref<system::ISynchronizer>>;

    PartitionCache(Partition<Item>& partition, std::size_t length, Locks locks)
        : _partition(partition), _length(length), _locks(std::move(locks))
    {
        _caches.reserve(_locks.size());
        for (std::size_t i = 0; i < _locks.size(); ++i)
            _caches.push_back(new Cache(partition[i], length, _locks[i].get()));
    }

    static Locks makeLocks(std::size_t count, const Ref<system::ISynchronizer>& common)
    {
        Locks locks(count);
        for (Ref<system::ISynchronizer>& lock : locks)
            lock = common ? common.get() : system::impl::System::thread().newSynchronizer();
        return locks;
    }

    Partition<Item>& _partition;
    std::size_t _length;
    Locks _locks;
    std::vector<Ref<Cache>> _caches;
};

} // namespace quorl::core::tools::storage::impl
