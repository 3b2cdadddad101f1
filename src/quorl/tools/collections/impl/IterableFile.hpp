#pragma once

#include <quorl/tools/collections/impl/IterableItemFile.hpp>
#include <quorl/tools/collections/impl/IteratorFile.hpp>

#include <atomic>
#include <memory>

namespace quorl::core::tools::collections::impl
{

/// The read side of a raw item file. It counts the items that have reached the file.
template <typename Item>
class IterableFile : public IterableItemFile<Item, IteratorFile<Item>>
{
public:
    using IterableItemFile<Item, IteratorFile<Item>>::IterableItemFile;

    dp::Iterator<Item>* iterator() override
    {
        return new IteratorFile<Item>(this->_path, this->_blockSize, getNbWritten());
    }

    std::int64_t getNbItems() override
    {
        // In this order, since a writer may flush between the two.
        const std::uint64_t nbWritten = getNbWritten();
        const std::int64_t nbFound = this->getSizeInRecords();
        checkNbItems(this->_path, static_cast<std::uint64_t>(nbFound), nbWritten);
        return nbFound;
    }

    std::int64_t estimateNbItems() override { return getNbItems(); }

    /// Has counts and walks throw Exception when they find fewer items than the file's writer has flushed; null ends
    /// that.
    void expect(std::shared_ptr<const std::atomic<std::uint64_t>> nbWritten) { _nbWritten = std::move(nbWritten); }

private:
    std::uint64_t getNbWritten() const { return _nbWritten ? _nbWritten->load() : 0; }

    std::shared_ptr<const std::atomic<std::uint64_t>> _nbWritten;
};

} // namespace quorl::core::tools::collections::impl
