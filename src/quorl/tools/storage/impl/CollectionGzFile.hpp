#pragma once

#include <quorl/tools/collections/impl/BagGzFile.hpp>
#include <quorl/tools/collections/impl/IterableGzFile.hpp>
#include <quorl/tools/storage/impl/CollectionItemFile.hpp>

namespace quorl::core::tools::storage::impl
{

/// A collection in a gzip item file.
template <typename Item>
using CollectionGzFile =
    CollectionItemFile<Item, collections::impl::BagGzFile<Item>, collections::impl::IterableGzFile<Item>>;

} // namespace quorl::core::tools::storage::impl
