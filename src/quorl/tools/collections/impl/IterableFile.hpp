#pragma once

#include <quorl/tools/collections/impl/IterableItemFile.hpp>
#include <quorl/tools/collections/impl/IteratorFile.hpp>

namespace quorl::core::tools::collections::impl
{

/// The read side of a raw item file. It counts the items that have reached the file.
template <typename Item>
class IterableFile : public IterableItemFile<Item, IteratorFile<Item>>
{
public:
    using IterableItemFile<Item, IteratorFile<Item>>::IterableItemFile;

    std::int64_t getNbItems() override { return this->getSizeInRecords(); }
    std::int64_t estimateNbItems() override { return getNbItems(); }
};

} // namespace quorl::core::tools::collections::impl
