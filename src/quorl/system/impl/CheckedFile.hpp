#pragma once

#include <quorl/system/Exception.hpp>
#include <quorl/system/impl/Stream.hpp>

#include <cstdint>
#include <string>

namespace quorl::core::system::impl
{

/// A buffered file on which every failure throws an Exception that names the file and the cause.
///
/// Destruction closes the file and can only print a failure, so a writer ends with `flush` or `close`. Several threads
/// may `write` at once: the bytes of one call stay together.
class CheckedFile
{
public:
    /// Opens the path as `openStream` does.
    CheckedFile(const std::string& path, const char* mode) : CheckedFile(path, openStream(path, mode)) {}

    /// Takes over a stream that is open on the path.
    CheckedFile(std::string path, Stream stream) : _path(std::move(path)), _stream(std::move(stream)) {}

    CheckedFile(CheckedFile&&) = default;
    CheckedFile& operator=(CheckedFile&&) = default;
    ~CheckedFile();

    const std::string& getPath() const { return _path; }

    /// Returns the number of bytes read, which is below `size` only at the end of the file.
    std::size_t read(void* bytes, std::size_t size);

    void write(const void* bytes, std::size_t size);

    /// Has every write go to the end of the file. Should somebody cut the file, it then stays short, where it would get
    /// zeros for what it lost.
    void appendOnly();

    /// Hands the buffered bytes to the system. It also throws when any earlier write has failed.
    void flush();

    /// Flushes and closes. Nothing but destruction may follow.
    void close();

    /// Moves to an offset from the start.
    void seek(std::uint64_t offset);

    /// The size in bytes of the open file, without what is still buffered.
    std::uint64_t getSize() const;

private:
    [[noreturn]] void failToRead() const;
    Exception writeFailure() const;

    std::string _path;
    Stream _stream;
};

} // namespace quorl::core::system::impl
