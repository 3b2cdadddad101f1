#pragma once

#include <quorl/tools/collections/impl/BagCountCompressedFile.hpp>
#include <quorl/tools/collections/impl/IterableCountCompressedFile.hpp>
#include <quorl/tools/storage/impl/CollectionItemFile.hpp>

namespace quorl::core::tools::storage::impl
{

/// A collection in a count-compressed item file. Its block size is given in bytes.
template <typename Item>
using CollectionCountFile = CollectionItemFile<Item, collections::impl::BagCountCompressedFile<Item>,
                                               collections::impl::IterableCountCompressedFile<Item>>;

} // namespace quorl::core::tools::storage::impl
