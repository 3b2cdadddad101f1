/*
 * Carries out buffered file operations through the C library on one stream. Each of them gets the
 * stream from getHandle, so a file without one throws instead of passing null on. Formatted text
 * leaves by the same fwrite as raw bytes.
 */
#include <quorl/system/impl/CommonFile.hpp>

#include <quorl/system/Exception.hpp>

#include <sys/stat.h>

#include <cstring>

namespace quorl::core::system::impl
{

bool CommonFile::isEOF()
{
    return std::feof(getHandle()) != 0;
}

int CommonFile::get()
{
    return std::fgetc(getHandle());
}

int CommonFile::unget(int byte)
{
    return std::ungetc(byte, getHandle());
}

int CommonFile::gets(char* buffer, int size)
{
    if (std::fgets(buffer, size, getHandle()) == nullptr)
        return 0;

    const int length = static_cast<int>(std::strlen(buffer));
    if (length > 0 && length == size - 1 && buffer[length - 1] != '\n')
    {
        // Drops the rest of a line that did not fit, so that the next call starts on a new line:
        // with size 5, "abcdefg" fills the buffer with "abcd" and "efg" is skipped with its
        // newline.
        for (int byte = get(); byte != '\n' && byte != EOF;)
            byte = get();
    }
    return length;
}

void CommonFile::print(const char* format, ...)
{
    std::string text;
    QUORL_FORMAT_ARGUMENTS(text, format, NO_LIMIT);
    fwrite(text.data(), 1, text.size());
}

std::size_t CommonFile::fread(void* items, std::size_t size, std::size_t count)
{
    return std::fread(items, size, count, getHandle());
}

std::size_t CommonFile::fwrite(const void* items, std::size_t size, std::size_t count)
{
    return std::fwrite(items, size, count, getHandle());
}

int CommonFile::flush()
{
    return std::fflush(getHandle());
}

std::uint64_t CommonFile::getSize()
{
    constexpr std::uint64_t UNKNOWN_SIZE = 1000;
    // Bytes still in the stream's buffer would be missing from the size that stat sees.
    flush();
    struct stat status;
    return stat(_path.c_str(), &status) == 0 ? static_cast<std::uint64_t>(status.st_size) : UNKNOWN_SIZE;
}

std::FILE* CommonFile::getHandle() const
{
    if (!_stream)
        throw Exception("Bad handle");
    return _stream.get();
}

} // namespace quorl::core::system::impl
