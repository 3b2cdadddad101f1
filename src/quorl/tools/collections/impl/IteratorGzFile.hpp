#pragma once

#include <quorl/system/Exception.hpp>
#include <quorl/tools/collections/impl/BlockIterator.hpp>
#include <quorl/tools/collections/impl/GzReader.hpp>
#include <quorl/tools/collections/impl/IteratorFile.hpp>

#include <cstdio>

namespace quorl::core::tools::collections::impl
{

/// Reads a gzip item file. Bytes after the last whole record are not delivered. A failed read, or data that is damaged
/// or cut short, prints a line on the standard error and throws Exception.
template <typename Item>
class IteratorGzFile : public BlockIterator<Item>
{
    static_assert(IS_OWN_RECORD<Item>);

public:
    /// Opens the file, or throws Exception. So does a walk that meets the end before `nbWritten` items, as where
    /// whole members were cut off.
    explicit IteratorGzFile(const std::string& path, std::size_t blockSize = DEFAULT_BLOCK_SIZE,
                            std::uint64_t nbWritten = 0)
        : IteratorGzFile(std::make_shared<ItemFileLocation>(path), blockSize, nbWritten)
    {
    }

    /// The same for the file that the location leads to.
    IteratorGzFile(const std::shared_ptr<const ItemFileLocation>& location, std::size_t blockSize,
                   std::uint64_t nbWritten)
        : BlockIterator<Item>(blockSize), _file(location->open(), GzReader::Content::GZIP_ONLY), _nbWritten(nbWritten)
    {
    }

private:
    void rewind() override { _file.rewind(); }

    std::size_t read(Item* items, std::size_t count) override
    {
        std::size_t nbRead = 0;
        try
        {
            nbRead = _file.read(items, count * sizeof(Item)) / sizeof(Item);
        }
        catch (const system::Exception& failure)
        {
            std::fprintf(stderr, "gzread error: %s\n", failure.getMessage());
            throw;
        }
        if (nbRead < count)
            checkNbItems(_file.getPath(), _file.tell() / sizeof(Item), _nbWritten);
        return nbRead;
    }

    GzReader _file;
    std::uint64_t _nbWritten;
};

} // namespace quorl::core::tools::collections::impl
