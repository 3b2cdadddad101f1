#pragma once

#include <Support.hpp>

#include <quorl/tools/storage/impl/Storage.hpp>

#include <numeric>

namespace quorl::tests
{

using core::Ref;
using core::tools::math::LargeInt;
using core::tools::math::NativeInt64;
using core::tools::math::NativeInt8;
using core::tools::storage::impl::Storage;
using core::tools::storage::impl::STORAGE_FILE;
using core::tools::storage::impl::STORAGE_GZFILE;
using core::tools::storage::impl::STORAGE_HDF5;
using core::tools::storage::impl::STORAGE_SORTED;
using core::tools::storage::impl::StorageFactory;
using core::tools::storage::impl::StorageHDF5Factory;
using core::tools::storage::impl::StorageMode_e;

inline constexpr StorageMode_e ALL_STORAGE_MODES[] = {STORAGE_FILE, STORAGE_HDF5, STORAGE_GZFILE, STORAGE_SORTED};

/// An empty storage; in HDF5 the file "s.h5".
inline Ref<Storage> newStorage(StorageMode_e mode = STORAGE_HDF5)
{
    return StorageFactory(mode).create("s", true, false);
}

inline Ref<Storage> reopenedStorage()
{
    return StorageHDF5Factory::openReadOnly("s");
}

/// The numbers from `first` on.
inline std::vector<NativeInt64> countingItems(std::size_t count, std::uint64_t first = 0)
{
    std::vector<NativeInt64> items(count);
    std::iota(items.begin(), items.end(), first);
    return items;
}

} // namespace quorl::tests
