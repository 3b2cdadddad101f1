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

    std::int64_t getNbItems() override
    {
        // In this order, since a writer may flush between the two.
        const std::uint64_t nbWritten = this->getNbWritten();
        const std::int64_t nbFound = this->getSizeInRecords();
        checkNbItems(this->getName(), static_cast<std::uint64_t>(nbFound), nbWritten);
        return nbFound;
    }

    std::int64_t estimateNbItems() override { return getNbItems(); }
};

} // namespace quorl::core::tools::collections::impl
