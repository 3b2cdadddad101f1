/*
 * Writes and reads the blocks of a binary bank. The writer packs each record behind its count into
 * a buffer; when the next record would end the block, it first writes the buffer with its size in
 * front, and closing writes what is left. The reader loads one block at a time, checks its size
 * against the file, and hands out records as views until the block is used up.
 */
#include <quorl/bank/impl/BinaryBlocks.hpp>

#include <quorl/bank/impl/BankAlbum.hpp>
#include <quorl/bank/impl/Packing.hpp>
#include <quorl/system/Exception.hpp>

namespace quorl::core::bank::impl
{

using system::Exception;
using tools::misc::Data;

void BinaryBlockWriter::add(const char* nucleotides, std::size_t length, Data::Encoding_e encoding)
{
    const std::size_t recordSize = sizeof(BinaryCount) + Data::getNbBytes(length, Data::BINARY);
    try
    {
        _failure.check();
        if (endsBlock(length, recordSize))
            _failure.run([this] { writeBlock(); });
    }
    catch (const Exception& cause)
    {
        throw Exception("error: can't fwrite (disk full?): %s", cause.getMessage());
    }

    // A record of 150000 nucleotides raises the initial capacity of 100000 to 300000, though it
    // fills only 4 + 37500 bytes of the buffer.
    if (_capacity < length)
        _capacity = 2 * length;
    if (_buffer.size() < _fill + recordSize)
        _buffer.resize(_fill + recordSize);

    const auto count = static_cast<BinaryCount>(length);
    std::memcpy(&_buffer[_fill], &count, sizeof(count));
    pack(nucleotides, length, encoding, &_buffer[_fill + sizeof(count)]);
    _fill += recordSize;
}

std::uint64_t BinaryBlockWriter::close()
{
    _failure.run(
        [this]
        {
            writeBlock();
            _file.close();
        });
    return _nbBytesWritten;
}

// The first comparison adds nucleotides to bytes, so a block ends well before its packed records
// fill it. At a fill of 60000, a record of 40000 nucleotides ends the block although it would add
// only 10004 bytes. Files depend on this rule for where their blocks end.
bool BinaryBlockWriter::endsBlock(std::size_t length, std::size_t recordSize) const
{
    if (_fill > MAX_FILL)
        return true;
    // A record that is longer than the capacity joins the block, since it enlarges the capacity.
    return length <= _capacity && (_fill + length >= _capacity || _fill + recordSize > _capacity);
}

void BinaryBlockWriter::writeBlock()
{
    // An empty block can be asked to end, for example by a first record of exactly 100000
    // nucleotides. Writing it would store a count of 0, which the reader rejects.
    if (_fill == 0)
        return;
    // The fill passes 10000000 by one record at most, and that packs to about 537 million bytes,
    // so the sum fits into 32 bits.
    const auto count = static_cast<BinaryCount>(_fill);
    _file.write(&count, sizeof(count));
    _file.write(_buffer.data(), _fill);
    _nbBytesWritten += sizeof(count) + _fill;
    _fill = 0;
}

void BinaryBlockReader::rewind()
{
    _file.seek(0);
    _position = 0;
    _blockSize = 0;
    _offset = 0;
}

bool BinaryBlockReader::readBlock()
{
    BinaryCount count = 0;
    const std::size_t countBytes = _file.read(&count, sizeof(count));
    if (countBytes == 0)
        return false;
    if (countBytes < sizeof(count))
        fail("it ends inside a block");
    if (count < 1)
        fail("a block has a bad size");

    const auto size = static_cast<std::size_t>(count);
    const std::uint64_t end = _position + sizeof(count) + size;
    // This comes before the allocation, so a damaged count cannot ask for more memory than the
    // file has bytes.
    if (end > getFileSize())
        fail("a block is longer than the rest of the file");

    // A new block is made each time because records already handed out may still view the old one.
    Ref<Data> block = new Data(size, Data::BINARY);
    if (_file.read(block->getBuffer(), size) < size)
        fail("it ends inside a block");
    _block = std::move(block);
    _blockSize = size;
    _offset = 0;
    _position = end;
    return true;
}

void BinaryBlockReader::fail(const char* cause) const
{
    // Every file that is not recognised is read as a binary bank, so the reader may never have meant one; a text that
    // names files was most likely meant for an album.
    const std::string missing = BankAlbum::findMissingFile(_file.getPath());
    throw Exception("no readable bank: %s is not FASTA, FASTQ, an album of existing files or a sound binary bank "
                    "(%s)",
                    _file.getPath().c_str(), missing.empty() ? cause : missing.c_str());
}

} // namespace quorl::core::bank::impl
