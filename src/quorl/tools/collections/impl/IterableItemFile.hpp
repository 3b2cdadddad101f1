#pragma once

#include <quorl/tools/collections/Iterable.hpp>
#include <quorl/tools/collections/impl/BlockIterator.hpp>
#include <quorl/tools/collections/impl/ItemFileLocation.hpp>
#include <quorl/tools/collections/impl/ItemRecord.hpp>

#include <atomic>
#include <memory>

namespace quorl::core::tools::collections::impl
{

/// The read side of an item file, whose iterators are of the class `Reader`. It keeps no file open.
template <typename Item, typename Reader>
class IterableItemFile : public Iterable<Item>, public system::SmartPointer
{
public:
    /// Both arguments are passed on to each reader.
    explicit IterableItemFile(std::string path, std::size_t blockSize = DEFAULT_BLOCK_SIZE)
        : IterableItemFile(std::make_shared<ItemFileLocation>(std::move(path)), blockSize)
    {
    }

    /// The same for the file that the location leads to.
    IterableItemFile(std::shared_ptr<const ItemFileLocation> location, std::size_t blockSize)
        : _location(std::move(location)), _blockSize(blockSize)
    {
    }

    /// Throws Exception when the file cannot be opened.
    dp::Iterator<Item>* iterator() override { return new Reader(_location, _blockSize, getNbWritten()); }

    /// Has walks, and counts where the file tells them, throw Exception when they find fewer items than the file's
    /// writer has flushed; null ends that.
    void expect(std::shared_ptr<const std::atomic<std::uint64_t>> nbWritten) { _nbWritten = std::move(nbWritten); }

protected:
    /// How many uncompressed records the file's present size has room for; 0 for a missing file.
    std::int64_t getSizeInRecords() const
    {
        return static_cast<std::int64_t>(_location->getSize() / sizeof(ItemRecord<Item>));
    }

    std::uint64_t getNbWritten() const { return _nbWritten ? _nbWritten->load() : 0; }

    const std::string& getName() const { return _location->getName(); }

private:
    std::shared_ptr<const ItemFileLocation> _location;
    std::size_t _blockSize;
    std::shared_ptr<const std::atomic<std::uint64_t>> _nbWritten;
};

} // namespace quorl::core::tools::collections::impl
