#pragma once

#include <quorl/tools/collections/impl/CollectionAbstract.hpp>
#include <quorl/tools/storage/impl/BagHDF5.hpp>
#include <quorl/tools/storage/impl/IterableHDF5.hpp>

#include <type_traits>

namespace quorl::core::tools::storage::impl
{

/// A collection in a dataset of an HDF5 file. Its properties are those of ObjectHDF5.
template <typename Item>
class CollectionHDF5 final : public collections::impl::CollectionAbstract<Item>, public system::SmartPointer
{
    static_assert(std::is_trivially_copyable_v<Item>, "items are stored as they lie in memory");

    using Base = collections::impl::CollectionAbstract<Item>;

public:
    /// Opens the dataset at a path or creates it; throws Exception when neither can be done.
    CollectionHDF5(const Ref<FileHDF5>& file, const std::string& path) : CollectionHDF5(openDataset(file, path)) {}

    /// A dataset goes only with its file.
    void remove() override {}

    using Base::addProperty;
    void addProperty(const std::string& key, std::string value) override
    {
        _dataset->getObject().addProperty(key, value);
    }
    std::string getProperty(const std::string& key) override { return _dataset->getObject().getProperty(key); }

private:
    explicit CollectionHDF5(const Ref<DatasetHDF5>& dataset)
        : Base(new BagHDF5<Item>(dataset), new IterableHDF5<Item>(dataset)), _dataset(dataset)
    {
    }

    /// Written among the arguments of a delegating constructor, this `new` would leak on a throw with GCC 12.
    static Ref<DatasetHDF5> openDataset(const Ref<FileHDF5>& file, const std::string& path)
    {
        return new DatasetHDF5(file, path, StoredTypeOf<Item>::describe(), sizeof(Item));
    }

    Ref<DatasetHDF5> _dataset;
};

} // namespace quorl::core::tools::storage::impl
