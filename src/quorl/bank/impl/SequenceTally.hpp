#pragma once

#include <algorithm>
#include <cstdint>

namespace quorl::core::bank::impl
{

/// The three values of an estimate, gathered sequence by sequence.
struct SequenceTally
{
    std::uint64_t number = 0;
    std::uint64_t totalSize = 0;
    std::uint64_t maxSize = 0;

    void add(std::uint64_t size)
    {
        ++number;
        totalSize += size;
        maxSize = std::max(maxSize, size);
    }

    /// Extends a sample that took `sampleBytes` to a bank of `bankBytes`.
    void scale(std::uint64_t bankBytes, std::uint64_t sampleBytes)
    {
        if (sampleBytes == 0)
            return;
        // The product passes 64 bits for a genome of a few billion letters, all of which are in the sample.
        for (std::uint64_t* value : {&number, &totalSize, &maxSize})
            *value = static_cast<std::uint64_t>(static_cast<unsigned __int128>(*value) * bankBytes / sampleBytes);
    }

    /// Gives the values as `IBank::estimate` does.
    void report(std::uint64_t& toNumber, std::uint64_t& toTotalSize, std::uint64_t& toMaxSize) const
    {
        toNumber = number;
        toTotalSize = totalSize;
        toMaxSize = maxSize;
    }
};

} // namespace quorl::core::bank::impl
