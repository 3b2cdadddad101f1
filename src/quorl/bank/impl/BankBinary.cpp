/*
 * Writes nucleotides to a binary file and reads them back, block by block. Inserted sequences go,
 * whole or in pieces, to one block writer, which is opened for the first piece to be stored;
 * flushing closes it and notes the bytes written. An iterator keeps a reader of its own, and its
 * single steps and its batches share one read path, index and end flag. Estimates use a separate
 * reader.
 */
#include <quorl/bank/impl/BankBinary.hpp>

#include <quorl/bank/impl/BankFile.hpp>
#include <quorl/bank/impl/SequenceTally.hpp>
#include <quorl/system/Exception.hpp>
#include <quorl/system/impl/System.hpp>

#include <algorithm>
#include <limits>

namespace quorl::core::bank::impl
{

using system::impl::System;
using tools::misc::Data;

BankBinary::BankBinary(std::string filename, std::size_t minPieceLength)
    : _filename(std::move(filename)), _minPieceLength(minPieceLength)
{
}

BankBinary::~BankBinary()
{
    if (_writer)
        _writer->closeLast();
}

tools::dp::Iterator<Sequence>* BankBinary::iterator()
{
    return new Iterator(*this);
}

std::uint64_t BankBinary::getSize()
{
    return System::file().getSize(_filename);
}

void BankBinary::estimate(std::uint64_t& number, std::uint64_t& totalSize, std::uint64_t& maxSize)
{
    Iterator(*this).estimate(number, totalSize, maxSize);
}

void BankBinary::insert(const Sequence& sequence)
{
    const Data& data = sequence.getData();
    // The whole sequence is measured before it is cut, so one above the limit is refused even if
    // its N would split it into shorter pieces.
    if (data.size() > std::numeric_limits<BinaryCount>::max())
    {
        throw system::Exception("a sequence of %zu nucleotides is too long for the binary bank %s", data.size(),
                                _filename.c_str());
    }

    // Only letters can be an N.
    if (_minPieceLength == 0 || data.getEncoding() != Data::ASCII)
    {
        insertPiece(data.getBuffer(), data.size(), data.getEncoding());
        return;
    }

    const std::string_view letters(data.getBuffer(), data.size());
    // With a minimum of 3, NNACGTNAC gives start 2 and end 6, so ACGT is stored; then start 7 and
    // end 9, the size standing in for the missing N, and AC is dropped.
    for (std::size_t start = 0; (start = letters.find_first_not_of('N', start)) != std::string_view::npos;)
    {
        const std::size_t end = std::min(letters.find('N', start), letters.size());
        insertPiece(&letters[start], end - start, Data::ASCII);
        start = end;
    }
}

void BankBinary::flush()
{
    if (_writer)
        _nbBytesWritten = _writer->close();
    _writer.reset();
}

void BankBinary::open(bool write)
{
    flush();
    _writer.emplace(openBankFile(_filename, write ? "wb" : "rb"));
}

bool BankBinary::remove()
{
    _writer.reset();
    // Back to 0, so that a later comparison of this count with the size of the file cannot report
    // a loss.
    _nbBytesWritten = 0;
    return System::file().remove(_filename) == 0 || getSize() == 0;
}

void BankBinary::insertPiece(const char* nucleotides, std::size_t length, Data::Encoding_e encoding)
{
    if (length == 0 || length < _minPieceLength)
        return;
    if (!_writer)
        open(true);
    _writer->add(nucleotides, length, encoding);
}

void BankBinary::Iterator::first()
{
    rewind();
    next();
}

void BankBinary::Iterator::next()
{
    readInto(*_item);
}

std::size_t BankBinary::Iterator::fill(std::span<Sequence> slots, bool restart)
{
    // All threads wait for this loop, so it makes no virtual step for each record.
    if (restart)
        rewind();
    std::size_t count = 0;
    // The room is tested first: a record read with no slot left would be lost to the next call.
    while (count < slots.size() && readInto(slots[count]))
        ++count;
    return count;
}

void BankBinary::Iterator::estimate(std::uint64_t& number, std::uint64_t& totalSize, std::uint64_t& maxSize)
{
    system::impl::refusePipe(_bank._filename, READ_MORE_THAN_ONCE);
    BinaryBlockReader reader(system::impl::CheckedFile(_bank._filename, "rb"));
    SequenceTally sample;
    while (reader.readBlock())
    {
        for (Data data; reader.hasRecord(); sample.add(data.size()))
            reader.readRecord(data);
        // Tested between blocks only, so that the records counted are those of the bytes that the
        // scaling is given.
        if (sample.number >= _bank.getEstimateThreshold())
            break;
    }
    sample.scale(reader.getFileSize(), reader.getNbBytesRead());
    sample.report(number, totalSize, maxSize);
}

void BankBinary::Iterator::rewind()
{
    if (_reader)
        _reader->rewind();
    else
        _reader.emplace(openBankFile(_bank._filename, "rb"));
    _index = 0;
    _isDone = false;
}

bool BankBinary::Iterator::readInto(Sequence& sequence)
{
    // The flag comes first, as it is still set before the first rewind, when there is no reader.
    // Another block is read only once the current one has no record left.
    _isDone = _isDone || !(_reader->hasRecord() || _reader->readBlock());
    if (_isDone)
        return false;
    _reader->readRecord(sequence.getData());
    sequence.clearTexts();
    sequence.setIndex(_index++);
    return true;
}

} // namespace quorl::core::bank::impl
