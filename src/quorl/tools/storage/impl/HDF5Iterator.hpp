#pragma once

#include <quorl/tools/collections/impl/BlockIterator.hpp>
#include <quorl/tools/storage/impl/DatasetHDF5.hpp>

namespace quorl::core::tools::storage::impl
{

/// Walks the items that a dataset had when the iterator was made. It holds the dataset.
template <typename Item>
class HDF5Iterator final : public collections::impl::BlockIterator<Item>
{
public:
    explicit HDF5Iterator(Ref<DatasetHDF5> dataset)
        : collections::impl::BlockIterator<Item>(DatasetHDF5::CHUNK_LENGTH), _dataset(std::move(dataset)),
          _total(_dataset->size())
    {
    }

private:
    void rewind() override { _nbRead = 0; }

    std::size_t read(Item* items, std::size_t count) override
    {
        count = std::min<std::uint64_t>(count, _total - _nbRead);
        _dataset->read(items, _nbRead, count);
        _nbRead += count;
        return count;
    }

    Ref<DatasetHDF5> _dataset;
    std::uint64_t _total;
    std::uint64_t _nbRead = 0;
};

} // namespace quorl::core::tools::storage::impl
