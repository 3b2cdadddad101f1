#pragma once

#include <quorl/tools/collections/impl/IterableItemFile.hpp>
#include <quorl/tools/collections/impl/IteratorCountCompressedFile.hpp>

namespace quorl::core::tools::collections::impl
{

/// The read side of a count-compressed item file, whose number of items can only be estimated.
template <typename Item>
class IterableCountCompressedFile : public IterableItemFile<Item, IteratorCountCompressedFile<Item>>
{
public:
    using IterableItemFile<Item, IteratorCountCompressedFile<Item>>::IterableItemFile;

    std::int64_t getNbItems() override { return -1; }
    std::int64_t estimateNbItems() override { return this->getSizeInRecords() * ASSUMED_COMPRESSION; }

private:
    static constexpr std::int64_t ASSUMED_COMPRESSION = 2;
};

} // namespace quorl::core::tools::collections::impl
