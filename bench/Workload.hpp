#pragma once

#include <cstddef>
#include <string>

namespace quorl::bench
{

inline constexpr unsigned KMER_SIZE = 31;
inline constexpr unsigned THRESHOLD = 3;

/// Reads from both strands of a random genome, with substitutions. The same scale always gives the same reads.
class Workload
{
public:
    static constexpr std::size_t READ_LENGTH = 150;

    /// Scale 1 stands for a genome of 5,000,000 letters and 1,000,000 reads.
    explicit Workload(double scale);

    std::size_t genomeLength() const { return _genomeLength; }
    std::size_t nbReads() const { return _nbReads; }

    void writeFasta(const std::string& path) const;
    void writeGzipFastq(const std::string& path) const;

    /// A FASTA file of the first read alone.
    void writeOneRead(const std::string& path) const;

private:
    std::size_t _genomeLength;
    std::size_t _nbReads;
};

} // namespace quorl::bench
