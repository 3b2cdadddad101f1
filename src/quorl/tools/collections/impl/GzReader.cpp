/*
 * Hands out a file's content through one `read`, inflating it when it is gzip and passing it on
 * unchanged otherwise. The first read makes the choice; an `Inflater` then takes the file in
 * blocks and works through its gzip members in turn, so that callers see their data joined. Both
 * share one file and its position, so going back to the start also drops the inflater with its
 * buffered input.
 */
#include <quorl/tools/collections/impl/GzReader.hpp>

#include <quorl/system/Exception.hpp>

#include <zlib.h>

#include <algorithm>
#include <climits>
#include <vector>

namespace quorl::core::tools::collections::impl
{

using system::impl::CheckedFile;

namespace
{

bool startsAsGzip(CheckedFile& file)
{
    // The zeroes stay where the file has fewer than two bytes, so that such a file counts as
    // plain.
    unsigned char magic[2] = {};
    file.read(magic, sizeof(magic));
    file.seek(0);
    return magic[0] == 0x1f && magic[1] == 0x8b;
}

} // namespace

class GzReader::Inflater
{
public:
    explicit Inflater(CheckedFile& file) : _file(file)
    {
        // Adding 16 to the window bits makes zlib accept the gzip wrapper only.
        constexpr int GZIP_WRAPPER = 16;
        if (const int status = inflateInit2(&_stream, MAX_WBITS + GZIP_WRAPPER); status != Z_OK)
            fail(zError(status));
    }

    ~Inflater() { inflateEnd(&_stream); }

    // zlib's inner state points back to its `z_stream`, so a copy could not go on inflating.
    Inflater(const Inflater&) = delete;
    Inflater& operator=(const Inflater&) = delete;

    std::size_t read(Bytef* bytes, std::size_t size)
    {
        std::size_t count = 0;
        // A request may span members: if 100 bytes are asked for and the first member ends after
        // 60, the next round starts the second one and puts up to 40 at `bytes + 60`.
        while (count < size && (_insideMember || beginMember()))
        {
            // Without input zlib may still have output, and says so itself when it has neither.
            hasInput();
            _stream.next_out = bytes + count;
            _stream.avail_out = static_cast<uInt>(std::min<std::size_t>(size - count, UINT_MAX));
            const int status = inflate(&_stream, Z_NO_FLUSH);
            count = static_cast<std::size_t>(_stream.next_out - bytes);

            if (status == Z_STREAM_END)
                _insideMember = false;
            else if (status == Z_BUF_ERROR)
                fail("unexpected end of file");
            else if (status != Z_OK)
                fail(_stream.msg != nullptr ? _stream.msg : zError(status));
        }
        return count;
    }

private:
    static constexpr std::size_t INPUT_SIZE = 64 * 1024;

    bool hasInput()
    {
        if (_stream.avail_in == 0)
        {
            _stream.next_in = _input.data();
            _stream.avail_in = static_cast<uInt>(_file.read(_input.data(), _input.size()));
        }
        return _stream.avail_in != 0;
    }

    /// False at the end of the file.
    bool beginMember()
    {
        bool padded = false;
        for (; hasInput() && *_stream.next_in == 0; ++_stream.next_in, --_stream.avail_in)
            padded = true;
        if (_stream.avail_in == 0)
            return false;
        if (padded)
            fail("data after a run of zero bytes");

        // The reset leaves `next_in` and `avail_in` alone, so input already buffered behind the
        // last member is not lost.
        inflateReset(&_stream);
        _insideMember = true;
        return true;
    }

    [[noreturn]] void fail(const char* cause) const
    {
        throw system::Exception("unable to read gzip file %s (%s)", _file.getPath().c_str(), cause);
    }

    CheckedFile& _file;
    std::vector<Bytef> _input = std::vector<Bytef>(INPUT_SIZE);
    z_stream _stream = {};
    bool _insideMember = false;
};

GzReader::GzReader(CheckedFile file, Content content) : _file(std::move(file)), _content(content) {}

// Defined where `Inflater` is complete, which `unique_ptr` needs to delete it.
GzReader::~GzReader() = default;

std::size_t GzReader::read(void* bytes, std::size_t size)
{
    // Decided by the first read that gets anything, since a file may still be empty when it is opened.
    if (_position == 0 && !_inflater && (_content == Content::GZIP_ONLY || startsAsGzip(_file)))
        _inflater = std::make_unique<Inflater>(_file);

    const std::size_t count = _inflater ? _inflater->read(static_cast<Bytef*>(bytes), size) : _file.read(bytes, size);
    _position += count;
    return count;
}

void GzReader::rewind()
{
    _file.seek(0);
    _inflater.reset();
    _position = 0;
}

} // namespace quorl::core::tools::collections::impl
