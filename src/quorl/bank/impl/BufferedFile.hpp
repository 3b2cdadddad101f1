#pragma once

#include <quorl/system/impl/MemoryBlock.hpp>
#include <quorl/tools/collections/impl/GzReader.hpp>

#include <cstdint>
#include <string>
#include <string_view>

namespace quorl::core::bank::impl
{

/// A string that keeps its memory from one record to the next.
using variable_string_t = std::string;

/// The parts of the record that is being read.
struct buffered_strings_t
{
    variable_string_t letters;
    variable_string_t header;
    variable_string_t quality;
};

/// A text file, plain or gzip, that is read block by block so that its lines can be scanned in place. A failed read,
/// damaged gzip data, a zero byte anywhere, gzip data that holds nothing and lines that end with a carriage return
/// alone throw an Exception that names the file.
class buffered_file_t
{
public:
    static constexpr std::size_t BUFFER_SIZE = 256 * 1024;

    /// Throws ExceptionErrno when the file cannot be opened.
    explicit buffered_file_t(const std::string& path);

    /// The next bytes, valid until they are all skipped; empty only at the end of the data.
    std::string_view peek()
    {
        if (_unread.empty())
            refill();
        return _unread;
    }

    /// Consumes the first bytes of what `peek` gave.
    void skip(std::size_t count) { _unread.remove_prefix(count); }

    /// Consumes the rest of the line, with its newline.
    void skipLine();

    void rewind();

    /// The uncompressed bytes that were taken from the file, consumed or not.
    std::uint64_t getNbBytesRead() const { return _reader.tell(); }

    const std::string& getPath() const { return _reader.getPath(); }

    /// Whether the last record that was read from this file had a '+' line.
    bool hadQualities = false;

private:
    void refill();

    tools::collections::impl::GzReader _reader;
    system::impl::MemoryBlock<char> _buffer;
    std::string_view _unread;
    bool _isAtEnd = false;
};

/// Reads a line without its line ending, or else a word up to the next white space, and consumes the byte that ended
/// it. That byte, or 0 for the end of the data, is written to `delimiter` when one is given. Returns the new length of
/// the text, or -1 when the data had ended before the call.
std::int64_t buffered_gets(buffered_file_t& file, variable_string_t& text, char* delimiter, bool append,
                           bool wholeLine);

} // namespace quorl::core::bank::impl
