#pragma once

#include <quorl/bank/IBankFactory.hpp>
#include <quorl/bank/impl/AbstractBank.hpp>
#include <quorl/bank/impl/BinaryBlocks.hpp>
#include <quorl/bank/impl/Packing.hpp>

#include <optional>
#include <string>

namespace quorl::core::bank::impl
{

/// Sequences in a file at two bits a nucleotide, without comments or qualities.
///
/// It is written in one go: the first piece that is stored creates or empties the file, and `flush` completes it.
class BankBinary : public AbstractBank
{
public:
    class Iterator;

    /// With a `minPieceLength` above 0, what is inserted is cut at every upper-case N and shorter pieces are dropped.
    /// No file is touched.
    explicit BankBinary(std::string filename, std::size_t minPieceLength = 0);

    /// Completes the file too, but can only print a failure.
    ~BankBinary() override;

    tools::dp::Iterator<Sequence>* iterator() override;
    std::int64_t getNbItems() override { return -1; }
    std::string getId() override { return _filename; }
    std::uint64_t getSize() override;
    void estimate(std::uint64_t& number, std::uint64_t& totalSize, std::uint64_t& maxSize) override;
    bool readsFile(const std::string& path) override { return isSameFile(_filename, path); }

    /// Takes any encoding. Throws Exception when the write fails, and for a sequence too long for the format.
    void insert(const Sequence& sequence) override;
    using AbstractBank::insert;

    /// Completes and closes the file; a later `insert` starts it anew. Without any piece stored there is no file.
    void flush() override;

    /// The size of the file that `flush` has completed; 0 when there is none.
    std::uint64_t getNbBytesWritten() const { return _nbBytesWritten; }

    /// Opens the file ahead of `insert`, which empties it, or only for reading. Throws ExceptionErrno.
    void open(bool write);

    /// Gives up what is being written and deletes the file. Returns false when its content is still there.
    bool remove();

private:
    void insertPiece(const char* nucleotides, std::size_t length, tools::misc::Data::Encoding_e encoding);

    std::string _filename;
    std::size_t _minPieceLength;
    std::optional<BinaryBlockWriter> _writer; ///< Present while the file is open.
    std::uint64_t _nbBytesWritten = 0;
};

/// Gives the records as packed views of their blocks. A file that is no sound binary bank throws Exception.
class BankBinary::Iterator : public tools::dp::Iterator<Sequence>
{
public:
    /// The file is opened by `first`.
    explicit Iterator(BankBinary& bank) : _bank(bank) {}

    void first() override;
    void next() override;
    bool isDone() override { return _isDone; }
    Sequence& item() override { return *_item; }
    std::size_t fill(std::span<Sequence> slots, bool restart) override;

    /// The estimate of the bank. It leaves the walk where it is.
    void estimate(std::uint64_t& number, std::uint64_t& totalSize, std::uint64_t& maxSize);

private:
    void rewind();

    /// False at the end.
    bool readInto(Sequence& sequence);

    BankBinary& _bank;
    std::optional<BinaryBlockReader> _reader;
    std::uint64_t _index = 0;
    bool _isDone = true;
};

/// Accepts every name, without looking at the file. It is defined with the registry, whose last resort it is.
class BankBinaryFactory : public IBankFactory
{
public:
    IBank* createBank(const std::string& uri) override;
};

} // namespace quorl::core::bank::impl
