#pragma once

#include <quorl/tools/collections/impl/BagFile.hpp>
#include <quorl/tools/collections/impl/IterableFile.hpp>
#include <quorl/tools/storage/impl/CollectionItemFile.hpp>

namespace quorl::core::tools::storage::impl
{

/// A collection in a raw item file. When the file has lost items that were flushed, or has gone other than by `remove`,
/// counting or walking it throws Exception.
template <typename Item>
class CollectionFile
    : public CollectionItemFile<Item, collections::impl::BagFile<Item>, collections::impl::IterableFile<Item>>
{
public:
    explicit CollectionFile(const std::string& path, std::size_t blockSize = collections::impl::DEFAULT_BLOCK_SIZE)
        : CollectionFile::CollectionItemFile(path, blockSize)
    {
        this->getReader().expect(this->getWriter().getNbFlushed());
    }

    void remove() override
    {
        CollectionFile::CollectionItemFile::remove();
        this->getReader().expect(nullptr);
    }
};

} // namespace quorl::core::tools::storage::impl
