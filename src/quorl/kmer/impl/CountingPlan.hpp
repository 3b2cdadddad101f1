#pragma once

#include <cstdint>

namespace quorl::core::kmer::impl
{

/// All that decides how a counting is laid out. Budgets are in MB.
struct CountingDemand
{
    std::uint64_t kmerSize = 0;
    std::uint64_t nbSequences = 0;   ///< As the bank estimates it.
    std::uint64_t nbNucleotides = 0; ///< As the bank estimates it.
    std::uint64_t valueSize = 0;     ///< The bytes of a k-mer in a partition file.
    std::uint64_t recordSize = 0;    ///< The bytes of a k-mer with its abundance.
    std::uint64_t maxMemory = 0;
    std::uint64_t maxDiskSpace = 0; ///< 0 to derive it from the bank and the free space.
    std::uint64_t freeDiskSpace = 0;
    std::uint64_t maxOpenFiles = 0;
    std::uint64_t nbCores = 0;

    /// With 0 a partition is made small enough for a hash table of its k-mers, else only for the k-mers themselves.
    std::uint64_t partitionType = 0;
};

/// The passes and partitions of a counting: the files of one pass fit the disk budget, and as many partitions as there
/// are cores fit the memory budget together.
struct CountingPlan
{
    CountingPlan() = default;

    /// Throws Exception when the limit of open files allows no plan.
    explicit CountingPlan(const CountingDemand& demand);

    std::uint64_t nbKmers = 0;
    std::uint64_t kmersVolume = 0;  ///< MB, at least 1.
    std::uint64_t maxDiskSpace = 0; ///< MB.
    std::uint64_t nbPasses = 0;
    std::uint64_t nbPartitions = 0;

    /// The k-mers that each thread keeps for each partition before it writes them. All of them together keep within
    /// the memory budget, down to a floor below which each write would cost more than it is worth.
    std::uint64_t bufferLength = 0;
};

} // namespace quorl::core::kmer::impl
