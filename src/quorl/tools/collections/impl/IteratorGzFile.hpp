#pragma once

#include <quorl/system/Exception.hpp>
#include <quorl/tools/collections/impl/BlockIterator.hpp>
#include <quorl/tools/collections/impl/GzReader.hpp>
#include <quorl/tools/collections/impl/ItemRecord.hpp>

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
    /// Opens the file, or throws Exception.
    explicit IteratorGzFile(const std::string& path, std::size_t blockSize = DEFAULT_BLOCK_SIZE)
        : BlockIterator<Item>(blockSize), _file(system::impl::CheckedFile(path, "rb"), GzReader::Content::GZIP_ONLY)
    {
    }

private:
    void rewind() override { _file.rewind(); }

    std::size_t read(Item* items, std::size_t count) override
    {
        try
        {
            return _file.read(items, count * sizeof(Item)) / sizeof(Item);
        }
        catch (const system::Exception& failure)
        {
            std::fprintf(stderr, "gzread error: %s\n", failure.getMessage());
            throw;
        }
    }

    GzReader _file;
};

} // namespace quorl::core::tools::collections::impl
