/*
 * Writes through a zlib stream laid over a descriptor opened here, and turns failures into
 * exceptions. `write` and `flush` both go through `check`, which on the first failure keeps the
 * cause and closes the stream; later calls then find no stream and throw with that same cause
 * again.
 */
#include <quorl/tools/collections/impl/GzWriter.hpp>

#include <quorl/system/impl/Stream.hpp>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

#include <cerrno>

namespace quorl::core::tools::collections::impl
{

GzWriter::GzWriter(std::string path, const char* mode)
    : _path(std::move(path)), _descriptor(open(_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, DEFFILEMODE)),
      _file(gzdopen(_descriptor, mode), gzclose)
{
    if (_file)
        return;
    // Taken before `close`, which may change `errno`.
    const std::string cause = system::errorText(errno);
    if (_descriptor >= 0)
        close(_descriptor);
    throw system::Exception("cannot open %s %s", _path.c_str(), cause.c_str());
}

GzWriter::~GzWriter()
{
    // Released first, since the deleter would drop the result of `gzclose`; a moved-from writer
    // holds no stream and skips this.
    if (_file && gzclose(_file.release()) != Z_OK)
        system::reportUnthrown(failure(system::errorText(errno)));
}

void GzWriter::write(const void* bytes, std::size_t size)
{
    check(_file && (size == 0 || gzfwrite(bytes, 1, size, _file.get()) == size));
}

void GzWriter::flush()
{
    check(_file && gzflush(_file.get(), Z_FINISH) == Z_OK);
    if (!system::impl::wouldCloseCleanly(_descriptor))
        throw failure(system::errorText(errno));
}

void GzWriter::check(bool succeeded)
{
    if (succeeded)
        return;

    if (_file)
    {
        // zlib puts its own name for the file before the cause.
        const std::string text = gzerror(_file.get(), nullptr);
        const std::size_t colon = text.find(": ");
        // Of "<fd:5>: disk full" this keeps "disk full"; the colon inside the brackets has no
        // space after it.
        _refusal = colon != std::string::npos ? text.substr(colon + 2) : text;

        // Closing reads on in the bytes of the refused write, so it cannot wait until the caller has freed them.
        _file.reset();
    }
    throw failure(_refusal);
}

system::Exception GzWriter::failure(const std::string& cause) const
{
    return system::Exception("unable to write into gzip file %s (%s)", _path.c_str(), cause.c_str());
}

} // namespace quorl::core::tools::collections::impl
