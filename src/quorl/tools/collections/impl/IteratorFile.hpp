#pragma once

#include <quorl/system/Exception.hpp>
#include <quorl/system/impl/CheckedFile.hpp>
#include <quorl/tools/collections/impl/BlockIterator.hpp>
#include <quorl/tools/collections/impl/ItemFileLocation.hpp>
#include <quorl/tools/collections/impl/ItemRecord.hpp>

#include <cinttypes>
#include <optional>

namespace quorl::core::tools::collections::impl
{

/// Throws Exception when an item file holds fewer items than were written into it.
inline void checkNbItems(const std::string& path, std::uint64_t nbFound, std::uint64_t nbWritten)
{
    if (nbFound < nbWritten)
        throw system::Exception("items were lost: file %s holds %" PRIu64 " of the %" PRIu64 " that were written",
                                path.c_str(), nbFound, nbWritten);
}

/// Reads a raw item file, which may still be growing. Bytes after the last whole record are not delivered; a failed
/// read throws Exception.
template <typename Item>
class IteratorFile : public BlockIterator<Item>
{
    static_assert(IS_OWN_RECORD<ItemRecord<Item>>, "an item file needs items that can be copied as bytes");

public:
    /// A reader of no file, which has no items.
    IteratorFile() : BlockIterator<Item>(0) {}

    /// Opens the file, or throws Exception. So does a walk that meets the end before `nbWritten` items.
    explicit IteratorFile(const std::string& path, std::size_t blockSize = DEFAULT_BLOCK_SIZE,
                          std::uint64_t nbWritten = 0)
        : IteratorFile(std::make_shared<ItemFileLocation>(path), blockSize, nbWritten)
    {
    }

    /// The same for the file that the location leads to.
    IteratorFile(std::shared_ptr<const ItemFileLocation> location, std::size_t blockSize, std::uint64_t nbWritten)
        : BlockIterator<Item>(blockSize), _location(std::move(location)), _file(_location->open()),
          _nbWritten(nbWritten)
    {
    }

    /// A copy opens the file anew, and walks it on its own from its `first` on.
    IteratorFile(const IteratorFile& other)
        : BlockIterator<Item>(other), _location(other._location), _file(reopen()), _nbWritten(other._nbWritten)
    {
    }

    IteratorFile& operator=(const IteratorFile& other)
    {
        if (this != &other)
        {
            _file = other.reopen();
            _location = other._location;
            _nbWritten = other._nbWritten;
            BlockIterator<Item>::operator=(other);
        }
        return *this;
    }

private:
    using File = std::optional<system::impl::CheckedFile>;
    using Record = ItemRecord<Item>;

    File reopen() const { return _location ? File(_location->open()) : File(); }

    void rewind() override
    {
        _offset = 0;
        if (_file)
            _file->seek(0);
    }

    std::size_t read(Item* items, std::size_t count) override
    {
        if constexpr (IS_OWN_RECORD<Item>)
            return readRecords(items, count);
        else
        {
            std::vector<Record> records(count);
            records.resize(readRecords(records.data(), count));
            std::ranges::transform(records, items, &Record::getText);
            return records.size();
        }
    }

    std::size_t readRecords(Record* records, std::size_t count)
    {
        const std::size_t bytes = _file->read(records, count * sizeof(Record));
        const std::size_t surplus = bytes % sizeof(Record);
        _offset += bytes - surplus;
        if (bytes < count * sizeof(Record))
            checkNbItems(_file->getPath(), _offset / sizeof(Record), _nbWritten);

        // The rest of a partial record may yet be written, and must then be read together with its start.
        if (surplus != 0)
            _file->seek(_offset);
        return bytes / sizeof(Record);
    }

    std::shared_ptr<const ItemFileLocation> _location;
    File _file;
    std::uint64_t _nbWritten = 0;
    std::uint64_t _offset = 0;
};

} // namespace quorl::core::tools::collections::impl
