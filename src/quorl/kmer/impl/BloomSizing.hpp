#pragma once

#include <quorl/tools/misc/Kinds.hpp>

#include <cstddef>
#include <cstdint>

// How large the filters of a graph are made. The single-precision steps decide the exact sizes, and with them which
// k-mers are false positives.

namespace quorl::core::kmer::impl
{

/// The bits for each solid k-mer at which the filter and its critical false positives take the least memory together.
/// Throws Exception for a cascade of k-mers above size 128.
float bloomBitsPerKmer(std::size_t kmerSize, tools::misc::DebloomKind kind);

/// The bits of a filter for that many items.
std::uint64_t bloomBitSize(std::uint64_t nbItems, float bitsPerItem);

/// The number of hash functions that suits that many bits for each item.
std::size_t bloomNbHash(float bitsPerItem);

/// About how many of these items, none of which was inserted, such a filter accepts.
std::uint64_t bloomFalsePositives(std::uint64_t nbItems, float bitsPerItem);

} // namespace quorl::core::kmer::impl
