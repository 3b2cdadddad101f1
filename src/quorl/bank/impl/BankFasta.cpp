#include <quorl/bank/impl/BankFasta.hpp>

#include <quorl/bank/impl/BankFile.hpp>
#include <quorl/bank/impl/SequenceTally.hpp>
#include <quorl/system/Exception.hpp>
#include <quorl/system/impl/System.hpp>

#include <algorithm>

namespace quorl::core::bank::impl
{

namespace
{

/// How much larger than a gzip file its text is taken to be.
constexpr std::uint64_t GZIP_RATIO = 4;

/// How far into a file its first header is sought.
constexpr std::size_t HEADER_PROBE_SIZE = 256;

[[noreturn]] void failAsDamaged(const buffered_file_t& file, const char* cause)
{
    throw system::Exception("damaged FASTQ file %s (%s)", file.getPath().c_str(), cause);
}

bool isHeaderMark(char byte)
{
    return byte == '>' || byte == '@';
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

/// Reads the lines up to the next header, or up to the '+' line of a FASTQ record: then it returns true.
bool readLetters(buffered_file_t& file, std::string& letters)
{
    letters.clear();
    for (std::string_view bytes; !(bytes = file.peek()).empty() && !isHeaderMark(bytes.front());)
    {
        if (bytes.front() == '+')
            return true;
        const std::size_t before = letters.size();
        buffered_gets(file, letters, nullptr, true, true);
        // Blanks that an editor left at the end of a line would be taken for nucleotides that no read holds.
        while (letters.size() > before && isWhiteSpace(letters.back()))
            letters.pop_back();
    }
    return false;
}

/// A line of qualities may start with any mark, so only their number tells where they end.
void readQuality(buffered_file_t& file, std::string& quality, std::size_t nbLetters)
{
    file.skipLine();
    buffered_gets(file, quality, nullptr, true, true);
    while (quality.size() < nbLetters)
    {
        if (buffered_gets(file, quality, nullptr, true, true) < 0)
            failAsDamaged(file, "it ends inside a record");
        if (quality.size() > nbLetters)
            failAsDamaged(file, "a record has fewer qualities than letters");
    }
}

/// True when the first header mark that starts a word is followed by printable bytes and then white space.
bool holdsHeader(const std::string& start)
{
    for (auto mark = start.begin(); mark != start.end(); ++mark)
    {
        if (isHeaderMark(*mark) && (mark == start.begin() || isWhiteSpace(mark[-1])))
        {
            const auto wordEnd = std::find_if(mark, start.end(), [](char byte) { return byte <= ' ' || byte > '~'; });
            return wordEnd != start.end() && isWhiteSpace(*wordEnd);
        }
    }
    return false;
}

bool isSequenceFile(const std::string& path)
{
    bool startsWell = false;
    try
    {
        tools::collections::impl::GzReader reader(openBankFile(path, "rb"));
        const std::string start = readBytes(reader, HEADER_PROBE_SIZE);
        startsWell = isText(start) && holdsHeader(start);
        return startsWell && isText(readBytes(reader, TEXT_PROBE_SIZE - HEADER_PROBE_SIZE));
    }
    catch (const system::Exception&)
    {
        // Without a header it may be a binary bank whose first count looks like the mark of gzip. Whichever bank it
        // becomes will complain.
        return startsWell;
    }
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

BankFasta::Iterator::Iterator(BankFasta& bank, CommentMode_e mode) : _bank(bank), _mode(mode)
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

    std::uint64_t sampleBytes = 0;
    for (const auto& file : _files)
        sampleBytes += file->getNbBytesRead();
    sample.scale(_bank.getSize(), sampleBytes);
    sample.report(number, totalSize, maxSize);
}

void BankFasta::Iterator::init()
{
    finalize();
    std::vector<std::unique_ptr<buffered_file_t>> files;
    for (const std::string& name : _bank._filenames)
        files.push_back(std::make_unique<buffered_file_t>(name));
    _files = std::move(files);
}

void BankFasta::Iterator::finalize()
{
    _files.clear();
    _fileIndex = 0;
    _isDone = true;
    // Moving a string away frees its memory, which assigning an empty one would not.
    const buffered_strings_t released = std::move(_strings);
}

bool BankFasta::Iterator::get_next_seq_from_file(Data& data, std::string& comment, std::string& quality,
                                                 std::size_t fileIndex, CommentMode_e mode)
{
    buffered_file_t& file = *_files.at(fileIndex);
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
    for (; _fileIndex < _files.size(); ++_fileIndex)
    {
        if (get_next_seq_from_file(data, comment, quality, _fileIndex, mode))
            return true;
    }
    return false;
}

bool BankFasta::Iterator::get_next_seq(Data& data)
{
    return get_next_seq(data, _strings.header, _strings.quality, COMMENTS_DROPPED);
}

void BankFasta::Iterator::rewind()
{
    if (_files.empty())
        init();
    for (const auto& file : _files)
        file->rewind();
    _fileIndex = 0;
    _isDone = true;
}

IBank* BankFastaFactory::createBank(const std::string& uri)
{
    return isSequenceFile(uri) ? new BankFasta(uri) : nullptr;
}

} // namespace quorl::core::bank::impl
