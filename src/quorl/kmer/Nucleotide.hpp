#pragma once

#include <cstdint>

namespace quorl::core::kmer
{

/// A nucleotide by its code.
enum Nucleotide : std::int32_t
{
    NUCL_A = 0,
    NUCL_C = 1,
    NUCL_T = 2,
    NUCL_G = 3,
    NUCL_UNKNOWN = 4
};

/// The letter of a nucleotide; N for the unknown one.
constexpr char ascii(Nucleotide nucleotide)
{
    return "ACTGN"[nucleotide];
}

/// The complement of a nucleotide; the unknown one stays unknown.
constexpr Nucleotide reverse(Nucleotide nucleotide)
{
    return nucleotide == NUCL_UNKNOWN ? NUCL_UNKNOWN : static_cast<Nucleotide>(nucleotide ^ 2);
}

} // namespace quorl::core::kmer
