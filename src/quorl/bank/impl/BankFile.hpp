#pragma once

#include <quorl/system/impl/CheckedFile.hpp>

#include <string>
#include <string_view>

namespace quorl::core::bank::impl
{

/// How many bytes at the start of a file decide whether it is text.
inline constexpr std::size_t TEXT_PROBE_SIZE = 64 * 1024;

/// Opens the file of a bank in a mode of `fopen`, or throws ExceptionErrno. A pipe can only be written.
system::impl::CheckedFile openBankFile(const std::string& path, const char* mode);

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

} // namespace quorl::core::bank::impl
