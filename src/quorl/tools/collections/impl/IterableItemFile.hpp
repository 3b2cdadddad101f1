#pragma once

#include <quorl/system/impl/System.hpp>
#include <quorl/tools/collections/Iterable.hpp>
#include <quorl/tools/collections/impl/BlockIterator.hpp>
#include <quorl/tools/collections/impl/ItemRecord.hpp>

namespace quorl::core::tools::collections::impl
{

/// The read side of an item file, whose iterators are of the class `Reader`. It keeps no file open.
template <typename Item, typename Reader>
class IterableItemFile : public Iterable<Item>, public system::SmartPointer
{
public:
    /// Both arguments are passed on to each reader.
    explicit IterableItemFile(std::string path, std::size_t blockSize = DEFAULT_BLOCK_SIZE)
        : _path(std::move(path)), _blockSize(blockSize)
    {
    }

    /// Throws Exception when the file cannot be opened.
    dp::Iterator<Item>* iterator() override { return new Reader(_path, _blockSize); }

protected:
    /// How many uncompressed records the file's present size has room for; 0 for a missing file.
    std::int64_t getSizeInRecords() const
    {
        return static_cast<std::int64_t>(system::impl::System::file().getSize(_path) / sizeof(ItemRecord<Item>));
    }

    std::string _path;
    std::size_t _blockSize;
};

} // namespace quorl::core::tools::collections::impl
