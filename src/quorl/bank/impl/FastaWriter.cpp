/*
 * Turns sequences into FASTA or FASTQ text and writes it to a plain or gzip file. Each record is
 * built whole in one string, then handed to the file in a single write that goes through the
 * failure latch. The strings for the record and the decoded letters are reused from call to call.
 */
#include <quorl/bank/impl/FastaWriter.hpp>

#include <quorl/bank/impl/BankFile.hpp>
#include <quorl/bank/impl/Packing.hpp>

namespace quorl::core::bank::impl
{

using tools::collections::impl::GzWriter;

FastaWriter::FastaWriter(const std::string& path, bool gzip)
    : _file(gzip ? File(GzWriter(path, "w")) : File(openBankFile(path, "w")))
{
}

void FastaWriter::writeFasta(const Sequence& sequence, std::size_t lineSize)
{
    _record = '>';
    addLine(sequence.getComment());
    // Ten letters with a line size of 4 give lines of 4, 4 and 2. A sequence without letters gets
    // its header line alone.
    for (std::string_view letters = lettersOf(sequence.getData(), _decoded); !letters.empty();)
    {
        const std::string_view line = lineSize != 0 ? letters.substr(0, lineSize) : letters;
        addLine(line);
        letters.remove_prefix(line.size());
    }
    writeRecord();
}

void FastaWriter::writeFastq(const Sequence& sequence)
{
    _record = '@';
    addLine(sequence.getComment());
    addLine(lettersOf(sequence.getData(), _decoded));
    addLine("+");
    addLine(sequence.getQuality());
    writeRecord();
}

void FastaWriter::flush()
{
    _failure.run([this] { std::visit([](auto& file) { file.flush(); }, _file); });
}

void FastaWriter::addLine(std::string_view line)
{
    _record.append(line).push_back('\n');
}

void FastaWriter::writeRecord()
{
    _failure.run([this] { std::visit([this](auto& file) { file.write(_record.data(), _record.size()); }, _file); });
}

} // namespace quorl::core::bank::impl
