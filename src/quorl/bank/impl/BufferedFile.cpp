#include <quorl/bank/impl/BufferedFile.hpp>

#include <quorl/bank/impl/BankFile.hpp>
#include <quorl/system/Exception.hpp>

#include <algorithm>
#include <cstring>

namespace quorl::core::bank::impl
{

namespace
{

/// The bytes that stand before the first newline, or before the first white space; all of them when there is none.
std::size_t lengthBeforeStop(std::string_view bytes, bool wholeLine)
{
    if (wholeLine)
        return std::min(bytes.find('\n'), bytes.size());
    return static_cast<std::size_t>(std::ranges::find_if(bytes, isWhiteSpace) - bytes.begin());
}

/// Hands the bytes before the next stop byte to `take`, block by block. It consumes them and the stop byte, and
/// returns that byte, or 0 when the data ended first.
template <typename Take>
char readToStop(buffered_file_t& file, bool wholeLine, Take take)
{
    for (std::string_view bytes; !(bytes = file.peek()).empty();)
    {
        const std::size_t length = lengthBeforeStop(bytes, wholeLine);
        take(bytes.substr(0, length));
        if (length < bytes.size())
        {
            file.skip(length + 1);
            return bytes[length];
        }
        file.skip(length);
    }
    return 0;
}

} // namespace

buffered_file_t::buffered_file_t(const std::string& path)
    : _reader(openBankFile(path, "rb")), _buffer(system::impl::uninitializedBlock<char>(BUFFER_SIZE))
{
}

void buffered_file_t::skipLine()
{
    readToStop(*this, true, [](std::string_view) {});
}

void buffered_file_t::rewind()
{
    _reader.rewind();
    _unread = {};
    _isAtEnd = false;
    hadQualities = false;
}

void buffered_file_t::refill()
{
    if (_isAtEnd)
        return;
    const std::uint64_t offset = _reader.tell();
    const std::string_view bytes(_buffer.get(), _reader.read(_buffer.get(), BUFFER_SIZE));

    // No text holds a zero byte, but a crash, or a download that made the file at its full size first, leaves runs of
    // them, which would be read as letters. One search of each block keeps the scanning of records free of the test.
    if (const void* const zero = std::memchr(bytes.data(), '\0', bytes.size()))
    {
        const auto position = static_cast<unsigned long long>(offset + (static_cast<const char*>(zero) - bytes.data()));
        throw system::Exception("damaged FASTA or FASTQ file %s (a zero byte at byte %llu)", getPath().c_str(),
                                position);
    }
    if (isEmptyGzip(_reader))
        throw system::Exception("empty gzip file %s (it holds no reads)", getPath().c_str());
    if (offset == 0 && endsLinesWithCrAlone(bytes))
        throw system::Exception("unreadable text file %s (its lines end with a carriage return alone, not LF or CR LF)",
                                getPath().c_str());

    _unread = bytes;
    _isAtEnd = _unread.size() < BUFFER_SIZE;
}

std::int64_t buffered_gets(buffered_file_t& file, variable_string_t& text, char* delimiter, bool append, bool wholeLine)
{
    if (!append)
        text.clear();
    const std::size_t lengthBefore = text.size();
    const bool hadEnded = file.peek().empty();

    const char stop = readToStop(file, wholeLine, [&text](std::string_view bytes) { text += bytes; });
    if (delimiter != nullptr)
        *delimiter = stop;
    if (text.size() > lengthBefore && text.back() == '\r')
        text.pop_back();
    return hadEnded ? -1 : static_cast<std::int64_t>(text.size());
}

} // namespace quorl::core::bank::impl
