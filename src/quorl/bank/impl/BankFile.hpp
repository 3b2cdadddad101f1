#pragma once

#include <quorl/system/impl/CheckedFile.hpp>
#include <quorl/tools/collections/impl/GzReader.hpp>

#include <string>
#include <string_view>

namespace quorl::core::bank::impl
{

/// How many bytes at the start of a file decide whether it is text.
inline constexpr std::size_t TEXT_PROBE_SIZE = 64 * 1024;

/// Why a bank cannot be read from a pipe: its estimate, the conversion and the format check each read it.
inline constexpr const char* READ_MORE_THAN_ONCE = "a bank is read more than once";

/// Opens the file of a bank in a mode of `fopen`, or throws ExceptionErrno. A pipe can only be written: reading one
/// throws Exception.
system::impl::CheckedFile openBankFile(const std::string& path, const char* mode);

/// True when the reader has read nothing yet, of gzip data or of an empty file whose name says gzip, which is what is
/// left of gzip data that was never written.
inline bool isEmptyGzip(const tools::collections::impl::GzReader& reader)
{
    return reader.tell() == 0 && (reader.isGzip() || reader.getPath().ends_with(".gz"));
}

/// The mark that some editors put at the start of UTF-8 text, which belongs to no line of it.
inline constexpr std::string_view UTF8_BYTE_ORDER_MARK = "\xef\xbb\xbf";

/// The next bytes of a CheckedFile or a GzReader, `size` at most.
template <typename File>
std::string readBytes(File& file, std::size_t size)
{
    std::string bytes(size, '\0');
    bytes.resize(file.read(bytes.data(), bytes.size()));
    return bytes;
}

/// True when the start of a file may be text. That of a binary bank is not: its counts hold zero bytes, and where a
/// piece is too long for that, four As in a row soon make one.
inline bool isText(std::string_view start)
{
    return start.substr(0, TEXT_PROBE_SIZE).find('\0') == std::string_view::npos;
}

/// White space as in the POSIX locale, whichever locale the program has set.
constexpr bool isWhiteSpace(char byte)
{
    return byte == ' ' || (byte >= '\t' && byte <= '\r');
}

/// A byte that no line of text holds, but for a line end, a tab and the like. Bytes from 128 up may be letters of
/// UTF-8 text.
constexpr bool isControl(char byte)
{
    return (byte >= '\0' && byte < ' ' && !isWhiteSpace(byte)) || byte == '\x7f';
}

/// The first byte of a FASTA or of a FASTQ record.
constexpr bool isHeaderMark(char byte)
{
    return byte == '>' || byte == '@';
}

/// True when the lines of a text end with a carriage return alone: before its first LF, if it holds one, a carriage
/// return stands before more text that is no carriage return, and that text starts a record's next line (a header mark
/// or a '+') unless there is no LF at all. Read by their LF, such lines would be one. A carriage return inside a
/// header, or two before an LF, is no such end.
inline bool endsLinesWithCrAlone(std::string_view start)
{
    const std::size_t lineFeed = start.find('\n');
    const std::string_view line = start.substr(0, lineFeed);
    for (std::size_t end = line.find('\r'); end != std::string_view::npos; end = line.find('\r', end + 1))
    {
        const std::size_t next = end + 1;
        if (next < line.size() && line[next] != '\r' &&
            (lineFeed == std::string_view::npos || isHeaderMark(line[next]) || line[next] == '+'))
            return true;
    }
    return false;
}

} // namespace quorl::core::bank::impl
