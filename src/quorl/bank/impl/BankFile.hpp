#pragma once

#include <quorl/system/impl/CheckedFile.hpp>

#include <string>

namespace quorl::core::bank::impl
{

/// How many bytes at the start of a file decide which kind of bank it is.
inline constexpr std::size_t RECOGNITION_SIZE = 256;

/// Opens the file of a bank in a mode of `fopen`, or throws ExceptionErrno.
system::impl::CheckedFile openBankFile(const std::string& path, const char* mode);

/// The first bytes of a CheckedFile or a GzReader, from which the kind of bank is told.
template <typename File>
std::string readStart(File& file)
{
    std::string start(RECOGNITION_SIZE, '\0');
    start.resize(file.read(start.data(), start.size()));
    return start;
}

/// True when the start of a file may be text. That of a binary bank is not: its counts hold zero bytes.
inline bool isText(const std::string& start)
{
    return start.find('\0') == std::string::npos;
}

/// White space as in the POSIX locale, whichever locale the program has set.
constexpr bool isWhiteSpace(char byte)
{
    return byte == ' ' || (byte >= '\t' && byte <= '\r');
}

} // namespace quorl::core::bank::impl
