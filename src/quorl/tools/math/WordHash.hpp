#pragma once

#include <cstdint>

namespace quorl::core::tools::math
{

/// The seeded hash of one word. Stored Bloom filters depend on its exact values.
constexpr std::uint64_t hash1(std::uint64_t word, std::uint64_t seed)
{
    std::uint64_t hash = seed ^ (seed << 7) ^ (word * (seed >> 3)) ^ ~((seed << 11) + (word ^ (seed >> 5)));
    hash = ~hash + (hash << 21);
    hash ^= hash >> 24;
    hash *= 265;
    hash ^= hash >> 14;
    hash *= 21;
    hash ^= hash >> 28;
    return hash + (hash << 31);
}

/// The unseeded hash of one word. It places k-mers in partitions and tables, and so decides their stored order.
constexpr std::uint64_t oahash(std::uint64_t word)
{
    std::uint64_t hash = word ^ (word >> 14);
    hash = ~hash + (hash << 18);
    hash ^= hash >> 31;
    hash *= 21;
    hash ^= hash >> 11;
    hash *= 65;
    return hash ^ (hash >> 22);
}

} // namespace quorl::core::tools::math
