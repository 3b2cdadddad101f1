#pragma once

#include <quorl/system/impl/CheckedFile.hpp>

#include <cstdint>
#include <memory>

namespace quorl::core::tools::collections::impl
{

/// Reads the content of a file that is either plain or gzip data of any number of members.
///
/// Gzip data that is damaged, cut short or followed by anything but zero padding throws an Exception that names the
/// file. This is why it inflates by itself: zlib's file reader takes a damaged later member for the end of the data.
class GzReader
{
public:
    enum class Content
    {
        PLAIN_OR_GZIP,
        GZIP_ONLY ///< So that a file whose first bytes are damaged does not pass for a plain one.
    };

    /// Takes over a file that is open at its start.
    explicit GzReader(system::impl::CheckedFile file, Content content = Content::PLAIN_OR_GZIP);
    ~GzReader();

    /// Returns the number of bytes read, which is below `size` only at the end of the data.
    std::size_t read(void* bytes, std::size_t size);

    /// Goes back to the start of the data.
    void rewind();

    /// The number of bytes that were read since the start.
    std::uint64_t tell() const { return _position; }

    const std::string& getPath() const { return _file.getPath(); }

    /// True when the data is gzip, as the first read that got anything found; false before it.
    bool isGzip() const { return _inflater != nullptr; }

private:
    class Inflater;

    system::impl::CheckedFile _file;
    Content _content;
    std::unique_ptr<Inflater> _inflater; ///< Null for a plain file.
    std::uint64_t _position = 0;
};

} // namespace quorl::core::tools::collections::impl
