#pragma once

#include <quorl/system/Format.hpp>

#include <cstdint>
#include <string>

namespace quorl::core::system
{

/// An open, buffered file, closed when it is deleted. Failures are told by the results, as in the C library.
class IFile
{
public:
    virtual ~IFile() = default;

    virtual bool isOpen() = 0;

    /// True once a read has met the end of the file.
    virtual bool isEOF() = 0;

    /// Moves to `offset` from SEEK_SET, SEEK_CUR or SEEK_END; 0 on success, else -1.
    virtual int seeko(std::uint64_t offset, int origin) = 0;

    virtual std::uint64_t tell() = 0;

    /// The next byte, or EOF.
    virtual int get() = 0;

    virtual int unget(int byte) = 0;

    /// Reads one line with its newline and returns the characters stored, 0 at the end of the file. What does not fit
    /// into `size` - 1 characters is dropped.
    virtual int gets(char* buffer, int size) = 0;

    virtual void print(const char* format, ...) QUORL_PRINTF(2, 3) = 0;

    /// They return the number of whole items transferred.
    virtual std::size_t fread(void* items, std::size_t size, std::size_t count) = 0;
    virtual std::size_t fwrite(const void* items, std::size_t size, std::size_t count) = 0;

    /// 0 on success, else EOF.
    virtual int flush() = 0;

    /// Flushes, then gives the size in bytes of the file at the path; 1000 when the path cannot be examined.
    virtual std::uint64_t getSize() = 0;

    virtual const std::string& getPath() const = 0;
};

} // namespace quorl::core::system
