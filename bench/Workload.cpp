/*
 * Draws a random genome and writes reads from it as FASTA or gzip FASTQ. Each write starts a new
 * `Sequencer` from the same fixed seed, which draws the genome first and then the reads one by
 * one. Files of equal scale therefore agree read for read, and the reads need not be held in
 * memory together.
 */
#include "Workload.hpp"

#include <quorl/system/impl/CheckedFile.hpp>
#include <quorl/tools/collections/impl/GzWriter.hpp>

#include <algorithm>
#include <random>

namespace quorl::bench
{

namespace
{

constexpr std::uint64_t SEED = 20261226;
constexpr std::uint64_t LETTERS_PER_ERROR = 200;

/// In this order a letter's complement is its mirror image.
constexpr char LETTERS[] = "ACGT";

class Sequencer
{
public:
    explicit Sequencer(std::size_t genomeLength) : _genome(genomeLength)
    {
        for (std::uint8_t& code : _genome)
            code = _random() % 4;
    }

    std::string nextRead()
    {
        std::string read(Workload::READ_LENGTH, ' ');
        // The + 1 admits the last possible start and gives start 0 for a genome of just 150
        // letters. A shorter genome would wrap the subtraction, which the `Workload` constructor
        // rules out.
        const std::size_t start = _random() % (_genome.size() - read.size() + 1);
        const bool reversed = _random() % 2 != 0;
        for (std::size_t i = 0; i < read.size(); ++i)
        {
            // When reversed, the window is read from its end and 3 - code complements each letter,
            // so ACG (0, 1, 2) becomes CGT (1, 2, 3).
            std::size_t code = reversed ? 3 - _genome[start + read.size() - 1 - i] : _genome[start + i];
            // One letter in 200 on average is replaced. The shift is 1 to 3, so the new letter
            // differs: G (2) shifted by 3 gives 5 % 4 = 1, a C.
            if (_random() % LETTERS_PER_ERROR == 0)
                code = (code + 1 + _random() % 3) % 4;
            read[i] = LETTERS[code];
        }
        return read;
    }

private:
    std::mt19937_64 _random{SEED};
    std::vector<std::uint8_t> _genome;
};

std::string fastaRecord(const std::string& name, const std::string& read)
{
    return ">" + name + "\n" + read + "\n";
}

std::string fastqRecord(const std::string& name, const std::string& read)
{
    return "@" + name + "\n" + read + "\n+\n" + std::string(read.size(), 'I') + "\n";
}

template <typename File, typename Layout>
void writeReads(File file, std::size_t genomeLength, std::size_t nbReads, Layout layout)
{
    Sequencer sequencer(genomeLength);
    for (std::size_t i = 0; i < nbReads; ++i)
    {
        const std::string record = layout("read" + std::to_string(i), sequencer.nextRead());
        file.write(record.data(), record.size());
    }
    file.flush();
}

} // namespace

// A tiny scale is raised to a genome of 150 letters and one read.
Workload::Workload(double scale)
    : _genomeLength(std::max(static_cast<std::size_t>(5e6 * scale), READ_LENGTH)),
      _nbReads(std::max<std::size_t>(static_cast<std::size_t>(1e6 * scale), 1))
{
}

void Workload::writeFasta(const std::string& path) const
{
    writeReads(core::system::impl::CheckedFile(path, "wb"), _genomeLength, _nbReads, fastaRecord);
}

void Workload::writeGzipFastq(const std::string& path) const
{
    writeReads(core::tools::collections::impl::GzWriter(path, "wb1"), _genomeLength, _nbReads, fastqRecord);
}

void Workload::writeOneRead(const std::string& path) const
{
    writeReads(core::system::impl::CheckedFile(path, "wb"), _genomeLength, 1, fastaRecord);
}

} // namespace quorl::bench
