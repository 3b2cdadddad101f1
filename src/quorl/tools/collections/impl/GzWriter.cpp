#include <quorl/tools/collections/impl/GzWriter.hpp>

#include <quorl/system/Exception.hpp>
#include <quorl/system/impl/Stream.hpp>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

#include <cerrno>

namespace quorl::core::tools::collections::impl
{

GzWriter::GzWriter(std::string path, const char* mode)
    : _path(std::move(path)), _descriptor(open(_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, DEFFILEMODE)),
      _file(gzdopen(_descriptor, mode), gzclose)
{
    if (_file)
        return;
    const std::string cause = system::errorText(errno);
    if (_descriptor >= 0)
        close(_descriptor);
    throw system::Exception("cannot open %s %s", _path.c_str(), cause.c_str());
}

void GzWriter::write(const void* bytes, std::size_t size)
{
    check(size == 0 || gzfwrite(bytes, 1, size, _file.get()) == size);
}

void GzWriter::flush()
{
    check(gzflush(_file.get(), Z_FINISH) == Z_OK);
    if (!system::impl::wouldCloseCleanly(_descriptor))
        throw system::ExceptionErrno("unable to write into gzip file %s", _path.c_str());
}

void GzWriter::check(bool succeeded) const
{
    if (succeeded)
        return;
    // zlib puts its own name for the file before the cause.
    const std::string text = gzerror(_file.get(), nullptr);
    const std::size_t colon = text.find(": ");
    const std::string cause = colon != std::string::npos ? text.substr(colon + 2) : text;
    throw system::Exception("unable to write into gzip file %s (%s)", _path.c_str(), cause.c_str());
}

} // namespace quorl::core::tools::collections::impl
