#include <quorl/kmer/impl/CountingPlan.hpp>

#include <quorl/system/Exception.hpp>
#include <quorl/system/IMemory.hpp>

#include <algorithm>
#include <cinttypes>
#include <cmath>

namespace quorl::core::kmer::impl
{

using system::MBYTE;

namespace
{

/// The budget of a bank of less than one MB, or of a disk that tells nothing.
constexpr std::uint64_t FALLBACK_DISK_SPACE = 10000;

/// How full a hash table may get. It is single precision on purpose: the number of partitions depends on its rounding.
constexpr float TABLE_LOAD = 0.7f;

/// The k-mers that a thread buffers for a partition, and the least that it buffers whatever the budget.
constexpr std::uint64_t MAX_BUFFER_LENGTH = 4096;
constexpr std::uint64_t MIN_BUFFER_LENGTH = 64;

std::uint64_t estimateNbKmers(const CountingDemand& demand)
{
    const std::uint64_t ends = demand.nbNucleotides + demand.nbSequences;
    const std::uint64_t lost = demand.kmerSize * demand.nbSequences;
    return ends > lost ? ends - lost : 0;
}

std::uint64_t chooseDiskSpace(const CountingDemand& demand)
{
    if (demand.maxDiskSpace != 0)
        return demand.maxDiskSpace;
    const std::uint64_t space = std::min(demand.nbNucleotides / MBYTE, demand.freeDiskSpace / 2);
    return space != 0 ? space : FALLBACK_DISK_SPACE;
}

std::uint64_t partitionsFor(std::uint64_t passVolume, const CountingDemand& demand)
{
    const std::uint64_t forValues = passVolume * demand.nbCores / demand.maxMemory + 1;
    if (demand.partitionType != 0)
        return forValues;
    const auto forCells = static_cast<std::uint64_t>(std::ceil(static_cast<float>(forValues) / TABLE_LOAD));
    return (forCells * demand.recordSize + demand.valueSize - 1) / demand.valueSize;
}

std::uint64_t bufferLengthFor(std::uint64_t nbPartitions, const CountingDemand& demand)
{
    const std::uint64_t nbBuffers = std::max<std::uint64_t>(nbPartitions * demand.nbCores, 1);
    const std::uint64_t fitting = demand.maxMemory * MBYTE / (nbBuffers * std::max<std::uint64_t>(demand.valueSize, 1));
    return std::clamp(fitting, MIN_BUFFER_LENGTH, MAX_BUFFER_LENGTH);
}

} // namespace

CountingPlan::CountingPlan(const CountingDemand& demand)
    : nbKmers(estimateNbKmers(demand)), kmersVolume(std::max<std::uint64_t>(nbKmers * demand.valueSize / MBYTE, 1)),
      maxDiskSpace(chooseDiskSpace(demand)), nbPasses(kmersVolume / maxDiskSpace + 1)
{
    const std::uint64_t fileLimit = demand.maxOpenFiles / 2;
    if (partitionsFor(0, demand) >= fileLimit)
        throw system::Exception("the limit of %" PRIu64 " open files is too low to count k-mers", demand.maxOpenFiles);

    while (partitionsFor(kmersVolume / nbPasses, demand) >= fileLimit)
        ++nbPasses;
    nbPartitions = partitionsFor(kmersVolume / nbPasses, demand);
    bufferLength = bufferLengthFor(nbPartitions, demand);
}

} // namespace quorl::core::kmer::impl
