#pragma once

#include <quorl/tools/collections/Bag.hpp>
#include <quorl/tools/storage/impl/DatasetHDF5.hpp>

namespace quorl::core::tools::storage::impl
{

/// Appends to a dataset, which it holds. Every insert is a write to the file, so single items belong in a BagCache.
template <typename Item>
class BagHDF5 final : public collections::Bag<Item>, public system::SmartPointer
{
public:
    explicit BagHDF5(Ref<DatasetHDF5> dataset) : _dataset(std::move(dataset)) {}

    using collections::Bag<Item>::insert;
    void insert(const Item& item) override { insert(&item, 1); }
    void insert(const Item* items, std::size_t length) override { _dataset->append(items, length); }

    void flush() override { _dataset->flush(); }

private:
    Ref<DatasetHDF5> _dataset;
};

} // namespace quorl::core::tools::storage::impl
