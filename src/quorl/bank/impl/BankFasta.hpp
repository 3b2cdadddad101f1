#pragma once

#include <quorl/bank/IBankFactory.hpp>
#include <quorl/bank/impl/AbstractBank.hpp>
#include <quorl/bank/impl/BufferedFile.hpp>
#include <quorl/bank/impl/FastaWriter.hpp>

#include <memory>
#include <string>
#include <vector>

namespace quorl::core::bank::impl
{

/// FASTA or FASTQ files, plain or gzip, read one after the other as one bank. What is inserted goes into the last one.
class BankFasta : public AbstractBank
{
public:
    class Iterator;

    static constexpr int MAX_NB_FILES = 30;

    /// The letters on each line of the FASTA output of all banks; 0 puts those of a record on one line.
    static inline std::uint64_t _dataLineSize = 70;

    /// No constructor opens a file. They throw Exception for an empty list, or one of more than MAX_NB_FILES.
    explicit BankFasta(const std::vector<std::string>& filenames);
    BankFasta(int argc, const char* const argv[]);
    explicit BankFasta(const std::string& filename, bool outputFastq = false, bool outputGzip = false);

    /// An iterator that keeps whole comments.
    tools::dp::Iterator<Sequence>* iterator() override;

    std::int64_t getNbItems() override { return -1; }
    std::string getId() override { return _filenames.front(); }

    /// The size of the files when the bank was made. A name that ends in "gz" counts four times, as a guess at its
    /// text.
    std::uint64_t getSize() override { return _size; }

    void estimate(std::uint64_t& number, std::uint64_t& totalSize, std::uint64_t& maxSize) override;
    bool readsFile(const std::string& path) override;

    /// The first call creates or empties the file. FASTQ output throws Exception, and writes nothing, for a sequence
    /// with fewer qualities than letters.
    void insert(const Sequence& sequence) override;
    using AbstractBank::insert;

    void flush() override;

private:
    std::vector<std::string> _filenames;
    std::uint64_t _size = 0;
    bool _outputFastq = false;
    bool _outputGzip = false;
    std::unique_ptr<FastaWriter> _writer; ///< Null until the first `insert`.
};

/// Reads the records of a bank's files. A failed read, damaged gzip data, gzip data that holds nothing, a zero byte
/// anywhere, lines that end with a carriage return alone, a FASTQ record that is cut short or lacks qualities, and a
/// line after a FASTQ record that holds more than blanks but is no header, throw an Exception that names the file.
/// Blanks at the end of a line of letters or qualities are dropped.
class BankFasta::Iterator : public tools::dp::Iterator<Sequence>
{
public:
    using Data = tools::misc::Data;

    /// What an item gets of the header line.
    enum CommentMode_e
    {
        COMMENTS_DROPPED = 0, ///< Nothing: its comment and quality are left as they are.
        COMMENTS_ID_ONLY = 1, ///< The text up to the first white space.
        COMMENTS_FULL = 2     ///< The whole line.
    };

    /// Checks that each file can be opened. A file is then open from its first read to its end, so that a walk holds
    /// one open at a time, and a bank of many files, or many banks, stay under the process's limit of open files.
    explicit Iterator(BankFasta& bank, CommentMode_e mode = COMMENTS_FULL);

    void first() override;
    void next() override;
    bool isDone() override { return _isDone; }
    Sequence& item() override { return *_item; }

    /// The estimate of the bank. It ends any walk.
    void estimate(std::uint64_t& number, std::uint64_t& totalSize, std::uint64_t& maxSize);

    /// Ends any walk and checks that each file can be opened, else it throws ExceptionErrno.
    void init();

    /// Ends any walk and releases the file and buffers, until the next `first`.
    void finalize();

    /// Reads the next record of one file, which keeps its place while others are read; false when there is none.
    bool get_next_seq_from_file(Data& data, std::string& comment, std::string& quality, std::size_t fileIndex,
                                CommentMode_e mode);
    bool get_next_seq_from_file(Data& data, std::size_t fileIndex);

    /// Reads the next record of the current file or of a following one; false when there is none.
    bool get_next_seq(Data& data, std::string& comment, std::string& quality, CommentMode_e mode);
    bool get_next_seq(Data& data);

private:
    void rewind();

    /// The file of that index, which is opened at its start when it is not open.
    buffered_file_t& fileAt(std::size_t fileIndex);

    void close(std::size_t fileIndex);
    void closeAll();

    BankFasta& _bank;
    CommentMode_e _mode;
    std::vector<std::unique_ptr<buffered_file_t>> _files; ///< One for each file of the bank; null when it is not open.
    std::uint64_t _nbBytesOfClosedFiles = 0;              ///< What the files closed since the walk started gave.
    std::size_t _fileIndex = 0;
    buffered_strings_t _strings;
    std::uint64_t _index = 0;
    bool _isDone = true;
};

/// Accepts a file that starts, after decompression, like FASTA or FASTQ: a header mark at the start of a word within
/// its first 256 bytes, a first word of any length without control bytes and then any text, and a next line without
/// control bytes. Empty gzip data, lines that end with a carriage return alone and a zero byte past that start are
/// accepted too, so that the reader reports them.
class BankFastaFactory : public IBankFactory
{
public:
    IBank* createBank(const std::string& uri) override;
};

} // namespace quorl::core::bank::impl
