#pragma once

#include <quorl/system/impl/CheckedFile.hpp>
#include <quorl/system/impl/FailureLatch.hpp>
#include <quorl/tools/misc/Data.hpp>

#include <cstdint>
#include <cstring>
#include <vector>

namespace quorl::core::bank::impl
{

/// The counts in the file of a binary bank, in the byte order of the machine that wrote it.
///
/// The file is a run of blocks. A block is a count of bytes and records that fill them; a record is a count of
/// nucleotides and those nucleotides, packed four to a byte. Every count is at least 1.
using BinaryCount = std::int32_t;

/// Gathers records into blocks and writes those. A failed write throws Exception, and so does every call after it.
class BinaryBlockWriter
{
public:
    explicit BinaryBlockWriter(system::impl::CheckedFile file) : _file(std::move(file)) {}

    /// Adds a record. The length must be at least 1 and fit into a BinaryCount.
    void add(const char* nucleotides, std::size_t length, tools::misc::Data::Encoding_e encoding);

    /// Writes the pending block, closes the file and returns the bytes of all blocks. Unless it throws, nothing but
    /// destruction may follow.
    std::uint64_t close();

    /// The same for a destructor, which can only print a failure.
    void closeLast() noexcept
    {
        _failure.runLast([this] { close(); });
    }

private:
    /// With the rule in `endsBlock`, these two decide where the blocks of a file end.
    static constexpr std::size_t INITIAL_CAPACITY = 100'000;
    static constexpr std::size_t MAX_FILL = 10'000'000;

    bool endsBlock(std::size_t length, std::size_t recordSize) const;
    void writeBlock();

    system::impl::CheckedFile _file;
    system::impl::FailureLatch _failure;
    std::vector<char> _buffer;
    std::uint64_t _nbBytesWritten = 0;
    std::size_t _fill = 0;
    std::size_t _capacity = INITIAL_CAPACITY; ///< What a block may hold; `_buffer` only grows as far as it is used.
};

/// Reads blocks and the records in them. Whatever breaks the format throws an Exception that names the file.
class BinaryBlockReader
{
public:
    using Data = tools::misc::Data;

    explicit BinaryBlockReader(system::impl::CheckedFile file) : _file(std::move(file)) { rewind(); }

    void rewind();

    /// Moves on to the next block; false at the end of the file.
    bool readBlock();

    /// True while the current block has a record left.
    bool hasRecord() const { return _offset < _blockSize; }

    /// Makes the data a view of that record. A block lives for as long as anything views it.
    void readRecord(Data& data)
    {
        if (_blockSize - _offset < sizeof(BinaryCount))
            fail("a record runs past its block");
        BinaryCount length;
        std::memcpy(&length, _block->getBuffer() + _offset, sizeof(length));
        if (length < 1)
            fail("a record has a bad length");

        const std::size_t start = _offset + sizeof(length);
        const std::size_t end = start + Data::getNbBytes(static_cast<std::size_t>(length), Data::BINARY);
        if (end > _blockSize)
            fail("a record runs past its block");
        data.setView(_block.get(), start, static_cast<std::size_t>(length));
        _offset = end;
    }

    /// The bytes up to the end of the current block.
    std::uint64_t getNbBytesRead() const { return _position; }

    std::uint64_t getFileSize() const { return _file.getSize(); }

private:
    [[noreturn]] void fail(const char* cause) const;

    system::impl::CheckedFile _file;
    std::uint64_t _position = 0;
    Ref<Data> _block;
    std::size_t _blockSize = 0;
    std::size_t _offset = 0;
};

} // namespace quorl::core::bank::impl
