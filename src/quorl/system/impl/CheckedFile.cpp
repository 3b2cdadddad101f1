#include <quorl/system/impl/CheckedFile.hpp>

#include <fcntl.h>
#include <sys/stat.h>

namespace quorl::core::system::impl
{

CheckedFile::~CheckedFile()
{
    // A stream that is in error has thrown its failure.
    if (_stream && !std::ferror(_stream.get()) && closeStream(_stream.release()) != 0)
        reportUnthrown(writeFailure());
}

std::size_t CheckedFile::read(void* bytes, std::size_t size)
{
    if (size == 0)
        return 0;
    // The end is not final: a file that is still being written may have grown.
    if (!std::ferror(_stream.get()))
        std::clearerr(_stream.get());
    const std::size_t count = std::fread(bytes, 1, size, _stream.get());
    if (count < size && std::ferror(_stream.get()))
        failToRead();
    return count;
}

void CheckedFile::write(const void* bytes, std::size_t size)
{
    if (size != 0 && std::fwrite(bytes, 1, size, _stream.get()) != size)
        throw writeFailure();
}

void CheckedFile::appendOnly()
{
    if (fcntl(fileno(_stream.get()), F_SETFL, O_APPEND) != 0)
        throw writeFailure();
}

void CheckedFile::flush()
{
    if (std::fflush(_stream.get()) != 0 || !wouldCloseCleanly(fileno(_stream.get())))
        throw writeFailure();
    // A stream drops the bytes that it could not write, and then flushes without complaint.
    if (std::ferror(_stream.get()))
        throw Exception("unable to write into file %s (an earlier write failed)", _path.c_str());
}

void CheckedFile::close()
{
    flush();
    if (closeStream(_stream.release()) != 0)
        throw writeFailure();
}

void CheckedFile::seek(std::uint64_t offset)
{
    if (fseeko(_stream.get(), static_cast<off_t>(offset), SEEK_SET) != 0)
        throw ExceptionErrno("unable to seek in file %s", _path.c_str());
}

std::uint64_t CheckedFile::getSize() const
{
    struct stat status;
    if (fstat(fileno(_stream.get()), &status) != 0)
        failToRead();
    return static_cast<std::uint64_t>(status.st_size);
}

void CheckedFile::failToRead() const
{
    throw ExceptionErrno("unable to read file %s", _path.c_str());
}

Exception CheckedFile::writeFailure() const
{
    return ExceptionErrno("unable to write into file %s", _path.c_str());
}

} // namespace quorl::core::system::impl
