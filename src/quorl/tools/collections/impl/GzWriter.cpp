#include <quorl/tools/collections/impl/GzWriter.hpp>

#include <quorl/system/Exception.hpp>

#include <zlib.h>

#include <cerrno>

namespace quorl::core::tools::collections::impl
{

GzWriter::GzWriter(std::string path, const char* mode)
    : _path(std::move(path)), _file(gzopen(_path.c_str(), mode), gzclose)
{
    if (!_file)
        throw system::Exception("cannot open %s %s", _path.c_str(), system::errorText(errno).c_str());
}

void GzWriter::write(const void* bytes, std::size_t size)
{
    check(size == 0 || gzfwrite(bytes, 1, size, _file.get()) == size);
}

void GzWriter::flush()
{
    check(gzflush(_file.get(), Z_FINISH) == Z_OK);
}

void GzWriter::check(bool succeeded) const
{
    if (succeeded)
        return;
    // zlib's text begins with the path.
    int code = Z_OK;
    throw system::Exception("unable to write into gzip file %s", gzerror(_file.get(), &code));
}

} // namespace quorl::core::tools::collections::impl
