#pragma once

#include <quorl/tools/collections/impl/BagFile.hpp>
#include <quorl/tools/collections/impl/IterableFile.hpp>
#include <quorl/tools/storage/impl/CollectionItemFile.hpp>

namespace quorl::core::tools::storage::impl
{

/// A collection in a raw item file, which counts its items from the file's size.
template <typename Item>
using CollectionFile =
    CollectionItemFile<Item, collections::impl::BagFile<Item>, collections::impl::IterableFile<Item>>;

} // namespace quorl::core::tools::storage::impl
