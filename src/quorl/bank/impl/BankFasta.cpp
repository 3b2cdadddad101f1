#include <quorl/bank/impl/BankFasta.hpp>

#include <quorl/bank/impl/BankFile.hpp>
#include <quorl/bank/impl/BinaryBlocks.hpp>
#include <quorl/bank/impl/SequenceTally.hpp>
#include <quorl/system/Exception.hpp>
#include <quorl/system/impl/System.hpp>

#include <algorithm>
#include <cstring>

namespace quorl::core::bank::impl
{

namespace
{

/// How much larger than a gzip file its text is taken to be.
constexpr std::uint64_t GZIP_RATIO = 4;

/// The pieces in which the start of a file is read to tell its kind, so that gzip data that is damaged further on
/// leaves what came before to be judged.
constexpr std::size_t PROBE_PIECE_SIZE = 256;

/// How far into a file its first header is sought.
constexpr std::size_t HEADER_PROBE_SIZE = 256;

[[noreturn]] void failAsDamaged(const buffered_file_t& file, const char* cause)
{
    throw system::Exception("damaged FASTQ file %s (%s)", file.getPath().c_str(), cause);
}

/// Consumes everything up to and including the next header mark, and returns that mark; 0 when there is none.
char skipToHeader(buffered_file_t& file)
{
    char previous = '\n';
    for (std::string_view bytes; !(bytes = file.peek()).empty(); previous = bytes.front())
    {
        const char byte = bytes.front();
        file.skip(1);
        if (isHeaderMark(byte) && (previous == '\n' || !file.hadQualities))
            return byte;

        // Text before the first record is skipped. After a FASTQ record, whose qualities are taken by their number, a
        // line with anything but blanks is what is left of a record whose header was damaged, or taken for qualities
        // that the record before lacks.
        if (file.hadQualities && !isWhiteSpace(byte))
            failAsDamaged(file, "a line between records is no header");
    }
    return 0;
}

/// False when the data ends right after the mark.
bool readHeader(buffered_file_t& file, std::string& header, bool firstWordOnly)
{
    char delimiter = 0;
    if (buffered_gets(file, header, &delimiter, false, !firstWordOnly) < 0)
        return false;
    if (delimiter != '\n')
        file.skipLine();
    return true;
}

/// Appends the next line without the blanks at its end, which an editor may leave: they would be taken for
/// nucleotides, or qualities, that no read holds. Returns -1 when the data had ended.
std::int64_t appendTrimmedLine(buffered_file_t& file, std::string& text)
{
    const std::size_t before = text.size();
    const std::int64_t length = buffered_gets(file, text, nullptr, true, true);
    while (text.size() > before && isWhiteSpace(text.back()))
        text.pop_back();
    return length;
}

/// Reads the lines up to the next header, or up to the '+' line of a FASTQ record: then it returns true.
bool readLetters(buffered_file_t& file, std::string& letters)
{
    letters.clear();
    for (std::string_view bytes; !(bytes = file.peek()).empty() && !isHeaderMark(bytes.front());)
    {
        if (bytes.front() == '+')
            return true;
        appendTrimmedLine(file, letters);
    }
    return false;
}

/// A line of qualities may start with any mark, so only their number tells where they end.
void readQuality(buffered_file_t& file, std::string& quality, std::size_t nbLetters)
{
    file.skipLine();
    appendTrimmedLine(file, quality);
    while (quality.size() < nbLetters)
    {
        if (appendTrimmedLine(file, quality) < 0)
            failAsDamaged(file, "it ends inside a record");
        if (quality.size() > nbLetters)
            failAsDamaged(file, "a record has fewer qualities than letters");
    }
}

/// The line that starts at `begin`, without its LF. A carriage return inside it is a byte of the line, as the reader
/// takes it; so is one before the LF, which the reader drops, and which counts as a blank here.
std::string_view lineAt(std::string_view text, std::size_t begin)
{
    const std::string_view rest = text.substr(begin);
    return rest.substr(0, rest.find('\n'));
}

/// True when a start of data, after a UTF-8 byte-order mark, reads like FASTA or FASTQ: a header mark that starts a
/// word within its first 256 bytes, a first word without control bytes, and, when the header ends, a next line without
/// control bytes. The rest of the header is any text.
///
/// A binary bank hardly can. The count of bytes that starts it holds a zero byte, unless its block is so large (16 MiB)
/// that its last byte is a control byte; and packed letters soon make control bytes. So a zero byte further on is taken
/// for damage to a text file, which its reader reports, and not for the mark of a binary bank, unless the file begins
/// with counts that fit it (`startsLikeBinaryBank`).
bool startsLikeSequences(std::string_view start)
{
    constexpr std::size_t BLOCK_COUNT_SIZE = 4;

    if (start.substr(0, BLOCK_COUNT_SIZE).find('\0') != std::string_view::npos)
        return false;
    const std::size_t zero = start.find('\0');
    std::string_view text = start.substr(0, zero);
    if (text.starts_with(UTF8_BYTE_ORDER_MARK))
        text.remove_prefix(UTF8_BYTE_ORDER_MARK.size());

    // What a reader would get wrong, it should tell. Control bytes keep binary data from passing for such lines.
    if (endsLinesWithCrAlone(text))
        return std::ranges::none_of(text.substr(0, text.find('\n')), isControl);

    // A file of reads starts with its first record, or nearly; prose that names someone further on is no such file.
    const std::string_view head = text.substr(0, HEADER_PROBE_SIZE);
    std::size_t mark = 0;
    while (mark < head.size() && !(isHeaderMark(head[mark]) && (mark == 0 || isWhiteSpace(head[mark - 1]))))
        ++mark;
    if (mark == head.size())
        return false;

    // Only the first word is judged, and it may run past those bytes. A header may run past all that is read, unless a
    // zero byte cuts it, as one soon would in binary data.
    const std::string_view header = lineAt(text, mark);
    if (std::any_of(header.begin(), std::find_if(header.begin() + 1, header.end(), isWhiteSpace), isControl))
        return false;
    if (mark + header.size() == text.size())
        return zero == std::string_view::npos;
    return std::ranges::none_of(lineAt(text, mark + header.size() + 1), isControl);
}

/// True when a start of data holds the counts that begin a sound binary bank: a first block that the file holds, with
/// a first record that fits in it.
bool startsLikeBinaryBank(std::string_view start, std::uint64_t fileSize)
{
    BinaryCount counts[2];
    if (start.size() < sizeof(counts))
        return false;
    std::memcpy(counts, start.data(), sizeof(counts));
    const auto [blockSize, length] = counts;
    if (blockSize < 1 || length < 1)
        return false;
    const std::uint64_t recordSize =
        sizeof(BinaryCount) +
        tools::misc::Data::getNbBytes(static_cast<std::size_t>(length), tools::misc::Data::BINARY);
    return sizeof(BinaryCount) + static_cast<std::uint64_t>(blockSize) <= fileSize &&
           recordSize <= static_cast<std::uint64_t>(blockSize);
}

bool isSequenceFile(const std::string& path)
{
    std::string start;
    bool isWhole = false;
    bool isPlain = false;
    try
    {
        tools::collections::impl::GzReader reader(openBankFile(path, "rb"));
        while (!isWhole && start.size() < TEXT_PROBE_SIZE)
        {
            const std::string piece = readBytes(reader, PROBE_PIECE_SIZE);
            start += piece;
            isWhole = piece.size() < PROBE_PIECE_SIZE;
        }
        // Its reader tells that it holds nothing, where any other bank would complain of the gzip data.
        if (isEmptyGzip(reader))
            return true;
        isPlain = !reader.isGzip();
    }
    catch (const system::Exception&)
    {
        // Damaged gzip data, or a binary bank whose first count looks like the mark of gzip. Whichever bank it becomes
        // will complain.
    }

    // A binary bank whose first piece is so long that no count holds a zero byte may begin with packed letters that
    // read like a header, up to the zero byte that soon comes. A text file with a zero byte so early is damaged anyway,
    // and hardly begins with counts that fit the file.
    if (isPlain && start.find('\0') != std::string::npos &&
        startsLikeBinaryBank(start, system::impl::System::file().getSize(path)))
        return false;
    return startsLikeSequences(start);
}

} // namespace

BankFasta::BankFasta(const std::vector<std::string>& filenames) : _filenames(filenames)
{
    if (filenames.empty() || filenames.size() > MAX_NB_FILES)
    {
        throw system::Exception("bank files number is %d but should be in [1..%d]", static_cast<int>(filenames.size()),
                                MAX_NB_FILES);
    }
    for (const std::string& name : filenames)
        _size += system::impl::System::file().getSize(name) * (name.ends_with("gz") ? GZIP_RATIO : 1);
}

BankFasta::BankFasta(int argc, const char* const argv[])
    : BankFasta(std::vector<std::string>(argv, argv + std::max(argc, 0)))
{
}

BankFasta::BankFasta(const std::string& filename, bool outputFastq, bool outputGzip) : BankFasta(std::vector{filename})
{
    _outputFastq = outputFastq;
    _outputGzip = outputGzip;
}

tools::dp::Iterator<Sequence>* BankFasta::iterator()
{
    return new Iterator(*this, Iterator::COMMENTS_FULL);
}

void BankFasta::estimate(std::uint64_t& number, std::uint64_t& totalSize, std::uint64_t& maxSize)
{
    Iterator(*this, Iterator::COMMENTS_DROPPED).estimate(number, totalSize, maxSize);
}

bool BankFasta::readsFile(const std::string& path)
{
    return std::ranges::any_of(_filenames, [&path](const std::string& name) { return isSameFile(name, path); });
}

void BankFasta::insert(const Sequence& sequence)
{
    // A reader would make up for the missing qualities with the next record.
    if (_outputFastq && sequence.getQuality().size() < sequence.getDataSize())
        throw system::Exception("a sequence with fewer qualities than letters cannot go into the FASTQ file %s",
                                _filenames.back().c_str());

    if (!_writer)
        _writer = std::make_unique<FastaWriter>(_filenames.back(), _outputGzip);
    if (_outputFastq)
        _writer->writeFastq(sequence);
    else
        _writer->writeFasta(sequence, _dataLineSize);
}

void BankFasta::flush()
{
    if (_writer)
        _writer->flush();
}

BankFasta::Iterator::Iterator(BankFasta& bank, CommentMode_e mode)
    : _bank(bank), _mode(mode), _files(bank._filenames.size())
{
    init();
}

void BankFasta::Iterator::first()
{
    rewind();
    _index = 0;
    _isDone = false;
    next();
}

void BankFasta::Iterator::next()
{
    _isDone = _isDone || !get_next_seq(_item->getData(), _strings.header, _strings.quality, _mode);
    if (_isDone)
        return;

    _item->setIndex(_index++);
    if (_mode != COMMENTS_DROPPED)
    {
        _item->setComment(_strings.header);
        _item->setQuality(_strings.quality);
    }
}

void BankFasta::Iterator::estimate(std::uint64_t& number, std::uint64_t& totalSize, std::uint64_t& maxSize)
{
    rewind();
    SequenceTally sample;
    for (Data data; get_next_seq(data) && sample.number <= _bank.getEstimateThreshold();)
        sample.add(data.size());

    closeAll();
    sample.scale(_bank.getSize(), _nbBytesOfClosedFiles);
    sample.report(number, totalSize, maxSize);
}

void BankFasta::Iterator::init()
{
    finalize();
    for (const std::string& name : _bank._filenames)
        openBankFile(name, "rb");
}

void BankFasta::Iterator::finalize()
{
    closeAll();
    _fileIndex = 0;
    _isDone = true;
    // Moving a string away frees its memory, which assigning an empty one would not.
    const buffered_strings_t released = std::move(_strings);
}

buffered_file_t& BankFasta::Iterator::fileAt(std::size_t fileIndex)
{
    std::unique_ptr<buffered_file_t>& file = _files.at(fileIndex);
    if (!file)
        file = std::make_unique<buffered_file_t>(_bank._filenames[fileIndex]);
    return *file;
}

void BankFasta::Iterator::close(std::size_t fileIndex)
{
    if (std::unique_ptr<buffered_file_t>& file = _files.at(fileIndex))
    {
        _nbBytesOfClosedFiles += file->getNbBytesRead();
        file.reset();
    }
}

void BankFasta::Iterator::closeAll()
{
    for (std::size_t fileIndex = 0; fileIndex < _files.size(); ++fileIndex)
        close(fileIndex);
}

bool BankFasta::Iterator::get_next_seq_from_file(Data& data, std::string& comment, std::string& quality,
                                                 std::size_t fileIndex, CommentMode_e mode)
{
    buffered_file_t& file = fileAt(fileIndex);
    const char mark = skipToHeader(file);
    if (mark == 0)
        return false;

    const bool hasHeader = readHeader(file, comment, mode == COMMENTS_ID_ONLY);
    const bool hasQualities = readLetters(file, _strings.letters);
    if (mark == '@' && file.hadQualities && !hasQualities && file.peek().empty())
        failAsDamaged(file, "it ends inside a record");
    if (!hasHeader)
        return false;

    file.hadQualities = hasQualities;
    quality.clear();
    if (hasQualities)
        readQuality(file, quality, _strings.letters.size());

    data.assign(_strings.letters.data(), _strings.letters.size(), Data::ASCII);
    return true;
}

bool BankFasta::Iterator::get_next_seq_from_file(Data& data, std::size_t fileIndex)
{
    return get_next_seq_from_file(data, _strings.header, _strings.quality, fileIndex, COMMENTS_DROPPED);
}

bool BankFasta::Iterator::get_next_seq(Data& data, std::string& comment, std::string& quality, CommentMode_e mode)
{
    for (; _fileIndex < _bank._filenames.size(); ++_fileIndex)
    {
        if (get_next_seq_from_file(data, comment, quality, _fileIndex, mode))
            return true;
        // The walk is past it, so it need not hold one of the process's open files any longer.
        close(_fileIndex);
    }
    return false;
}

bool BankFasta::Iterator::get_next_seq(Data& data)
{
    return get_next_seq(data, _strings.header, _strings.quality, COMMENTS_DROPPED);
}

void BankFasta::Iterator::rewind()
{
    // A file that was closed opens again at its start.
    for (const std::unique_ptr<buffered_file_t>& file : _files)
    {
        if (file)
            file->rewind();
    }
    _nbBytesOfClosedFiles = 0;
    _fileIndex = 0;
    _isDone = true;
}

IBank* BankFastaFactory::createBank(const std::string& uri)
{
    return isSequenceFile(uri) ? new BankFasta(uri) : nullptr;
}

} // namespace quorl::core::bank::impl
