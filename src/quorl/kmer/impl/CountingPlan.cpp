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
}

} // namespace quorl::core::kmer::impl
