/*
 * Puts every canonical k-mer of the file into one vector, sorts it and counts the runs of equal
 * values.
 */
#include "Yardstick.hpp"

#include "Workload.hpp"

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <vector>

namespace quorl::bench
{

namespace
{

void appendCanonicalKmers(const std::string& read, std::vector<std::uint64_t>& kmers)
{
    constexpr std::uint64_t MASK = (std::uint64_t{1} << (2 * KMER_SIZE)) - 1;
    std::uint64_t forward = 0;
    std::uint64_t reverse = 0;
    for (std::size_t i = 0; i < read.size(); ++i)
    {
        // Bits 1 and 2 of the ASCII letter give A 0, C 1, T 2, G 3, so flipping the upper bit of a
        // code complements it.
        const std::uint64_t code = (read[i] >> 1) & 3;
        forward = (forward << 2 | code) & MASK;
        // The complement enters at the top while older letters move down, which builds the reverse
        // complement without a second pass.
        reverse = reverse >> 2 | (code ^ 2) << (2 * (KMER_SIZE - 1));
        if (i + 1 >= KMER_SIZE)
            kmers.push_back(std::min(forward, reverse));
    }
}

} // namespace

Figures countPlainly(const std::string& path, std::size_t nbReads)
{
    std::vector<std::uint64_t> kmers;
    // A read of 150 letters gives 120 k-mers, so one allocation holds them all.
    kmers.reserve(nbReads * (Workload::READ_LENGTH - KMER_SIZE + 1));

    std::ifstream file(path);
    for (std::string header, read; std::getline(file, header) && std::getline(file, read);)
        appendCanonicalKmers(read, kmers);
    std::sort(kmers.begin(), kmers.end());

    std::size_t distinct = 0;
    std::size_t solid = 0;
    for (std::size_t begin = 0, end = 0; begin < kmers.size(); begin = end)
    {
        while (end < kmers.size() && kmers[end] == kmers[begin])
            ++end;
        ++distinct;
        solid += end - begin >= THRESHOLD;
    }
    return {{"distinct", distinct}, {"solid", solid}};
}

} // namespace quorl::bench
