#pragma once

#include <quorl/system/impl/PinnedPath.hpp>
#include <quorl/tools/collections/impl/BlockIterator.hpp>
#include <quorl/tools/collections/impl/CollectionAbstract.hpp>

namespace quorl::core::tools::storage::impl
{

/// A collection in a file of its own, written by a `Writer` and read through a `Reader`. It keeps no properties, and
/// its file stays until `remove`.
template <typename Item, typename Writer, typename Reader>
class CollectionItemFile : public collections::impl::CollectionAbstract<Item>, public system::SmartPointer
{
public:
    /// Replaces any file of that name by an empty one, or throws Exception. An iterator reads `blockSize` at a time.
    explicit CollectionItemFile(const std::string& path, std::size_t blockSize = collections::impl::DEFAULT_BLOCK_SIZE)
        : collections::impl::CollectionAbstract<Item>(new Writer(path), new Reader(path, blockSize)), _path(path)
    {
    }

    /// Deletes the file, or throws Exception when the system refuses. Iterators that have it open read on; what is
    /// inserted afterwards is lost.
    void remove() override { _path.remove(); }

protected:
    Writer& getWriter() { return static_cast<Writer&>(*this->bag()); }
    Reader& getReader() { return static_cast<Reader&>(*this->iterable()); }

private:
    system::impl::PinnedPath _path;
};

} // namespace quorl::core::tools::storage::impl
