#pragma once

#include <Strings.hpp>

#include <quorl/bank/impl/BankStrings.hpp>

#include <map>

namespace quorl::tests
{

using Reads = std::vector<std::string>;
using Abundances = std::map<std::string, std::size_t>;

inline constexpr std::size_t MAX_ABUNDANCE = 65535;

/// Reads of many lengths from both strands of a small genome, some with an error.
inline Reads sampleReads(std::size_t nbReads, std::uint32_t seed)
{
    const std::string genome = randomLetters(3000, seed);
    std::mt19937 random(seed);
    Reads reads;
    while (reads.size() < nbReads)
    {
        std::string read = genome.substr(random() % genome.size(), 1 + random() % 400);
        if (random() % 3 == 0)
            read[random() % read.size()] = LETTERS[random() % 4];
        reads.push_back(random() % 2 == 0 ? read : reverseComplement(read));
    }
    return reads;
}

inline std::string fastaOf(const Reads& reads)
{
    std::string text;
    for (const std::string& read : reads)
        text += ">read\n" + read + "\n";
    return text;
}

/// A fresh bank that holds the reads several times over.
inline core::bank::IBank* newBank(const Reads& reads, std::size_t nbCopies = 1)
{
    std::vector<const char*> texts;
    for (std::size_t i = 0; i < nbCopies * reads.size(); ++i)
        texts.push_back(reads[i % reads.size()].c_str());
    return new core::bank::impl::BankStrings(texts.data(), texts.size());
}

/// How often each canonical k-mer occurs.
inline Abundances countByStrings(const Reads& reads, std::size_t k, std::size_t nbCopies = 1)
{
    Abundances counts;
    for (const std::string& read : reads)
    {
        for (const std::string& kmer : kmersOf(read, k))
            counts[canonicalOf(kmer)] += nbCopies;
    }
    return counts;
}

/// The k-mers that reach the threshold, with their abundances as a record can hold them.
inline Abundances solidAmong(const Abundances& counts, std::size_t threshold)
{
    Abundances solid;
    for (const auto& [kmer, count] : counts)
    {
        if (count >= threshold)
            solid[kmer] = std::min(count, MAX_ABUNDANCE);
    }
    return solid;
}

} // namespace quorl::tests
