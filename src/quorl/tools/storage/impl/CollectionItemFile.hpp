#pragma once

#include <quorl/tools/collections/impl/BlockIterator.hpp>
#include <quorl/tools/collections/impl/CollectionAbstract.hpp>
#include <quorl/tools/collections/impl/ItemFileLocation.hpp>

namespace quorl::core::tools::storage::impl
{

/// A collection in a file of its own, written by a `Writer` and read through a `Reader`. It keeps no properties, and
/// its file stays until `remove`.
///
/// It reads the file that it made, whatever the working directory does later. When that file has lost items that were
/// flushed, has gone other than by `remove`, or has been replaced by another, walking it (and counting it, where the
/// file tells the count) throws Exception.
template <typename Item, typename Writer, typename Reader>
class CollectionItemFile : public collections::impl::CollectionAbstract<Item>, public system::SmartPointer
{
public:
    /// Replaces any file of that name by an empty one, or throws Exception. So it does, and leaves the file as it is,
    /// when another collection of the process still uses the file that the path leads to, whatever name it made the
    /// file by. An iterator reads `blockSize` at a time.
    explicit CollectionItemFile(const std::string& path, std::size_t blockSize = collections::impl::DEFAULT_BLOCK_SIZE)
        : CollectionItemFile(claim(path), blockSize)
    {
    }

    ~CollectionItemFile() override { _location->release(); }

    /// Deletes the file, unless another has taken its name, or throws Exception when the system refuses. Iterators that
    /// have it open read on; what is inserted afterwards is lost. Another collection may then make its file there.
    void remove() override
    {
        _location->remove();
        getReader().expect(nullptr);
    }

protected:
    Writer& getWriter() { return static_cast<Writer&>(*this->bag()); }
    Reader& getReader() { return static_cast<Reader&>(*this->iterable()); }

private:
    using Location = collections::impl::ItemFileLocation;

    struct Made
    {
        Ref<Writer> writer;
        std::shared_ptr<Location> location;
    };

    static Made claim(const std::string& path)
    {
        Made made;
        made.location = Location::claim(path, [&] { made.writer = new Writer(path); });
        return made;
    }

    CollectionItemFile(Made made, std::size_t blockSize)
        : collections::impl::CollectionAbstract<Item>(made.writer, new Reader(made.location, blockSize)),
          _location(std::move(made.location))
    {
        getReader().expect(getWriter().getNbFlushed());
    }

    std::shared_ptr<Location> _location;
};

} // namespace quorl::core::tools::storage::impl
