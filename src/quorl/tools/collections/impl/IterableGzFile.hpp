#pragma once

#include <quorl/tools/collections/impl/IterableItemFile.hpp>
#include <quorl/tools/collections/impl/IteratorGzFile.hpp>

namespace quorl::core::tools::collections::impl
{

/// The read side of a gzip item file, whose number of items can only be estimated.
template <typename Item>
class IterableGzFile : public IterableItemFile<Item, IteratorGzFile<Item>>
{
public:
    using IterableItemFile<Item, IteratorGzFile<Item>>::IterableItemFile;

    std::int64_t getNbItems() override { return -1; }
    std::int64_t estimateNbItems() override { return this->getSizeInRecords() * ASSUMED_COMPRESSION; }

private:
    static constexpr std::int64_t ASSUMED_COMPRESSION = 3;
};

} // namespace quorl::core::tools::collections::impl
