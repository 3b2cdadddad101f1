#pragma once

#include <quorl/tools/collections/Iterable.hpp>
#include <quorl/tools/storage/impl/HDF5Iterator.hpp>

namespace quorl::core::tools::storage::impl
{

/// Reads a dataset, which it holds.
template <typename Item>
class IterableHDF5 final : public collections::Iterable<Item>, public system::SmartPointer
{
public:
    explicit IterableHDF5(Ref<DatasetHDF5> dataset) : _dataset(std::move(dataset)) {}

    dp::Iterator<Item>* iterator() override { return new HDF5Iterator<Item>(_dataset); }

    std::int64_t getNbItems() override { return static_cast<std::int64_t>(_dataset->size()); }
    std::int64_t estimateNbItems() override { return getNbItems(); }

    Item* getItems(Item*& buffer) override
    {
        retrieveCache(buffer, 0, _dataset->size());
        return buffer;
    }

    /// Reads `count` items from the position `start` on and returns that count, or throws Exception.
    std::uint64_t retrieveCache(Item* buffer, std::uint64_t start, std::uint64_t count)
    {
        _dataset->read(buffer, start, count);
        return count;
    }

private:
    Ref<DatasetHDF5> _dataset;
};

} // namespace quorl::core::tools::storage::impl
