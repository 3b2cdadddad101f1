#pragma once

#include <cstdint>

namespace quorl::core::kmer
{

/// The way in which a stored k-mer is read.
enum Strand : std::int32_t
{
    STRAND_FORWARD = 1, ///< As it is stored.
    STRAND_REVCOMP = 2, ///< As its reverse complement.
    STRAND_ALL = 3      ///< Either way.
};

} // namespace quorl::core::kmer
