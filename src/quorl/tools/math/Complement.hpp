#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace quorl::core::tools::math
{

/// The complement of each nucleotide code (A 0, C 1, T 2, G 3), which is the code XOR 2.
inline constexpr std::array<std::uint8_t, 4> comp_NT = {2, 3, 0, 1};

/// The reverse complement of the 32 nucleotides of a word.
constexpr std::uint64_t revcompWord(std::uint64_t word)
{
    constexpr std::uint64_t LOW_NIBBLES = 0x0F0F0F0F0F0F0F0F;
    constexpr std::uint64_t LOW_PAIRS = 0x3333333333333333;
    constexpr std::uint64_t COMPLEMENT = 0xAAAAAAAAAAAAAAAA;

    word = __builtin_bswap64(word);
    word = ((word & LOW_NIBBLES) << 4) | ((word >> 4) & LOW_NIBBLES);
    word = ((word & LOW_PAIRS) << 2) | ((word >> 2) & LOW_PAIRS);
    return word ^ COMPLEMENT;
}

/// The reverse complement of the four nucleotides of each byte.
inline constexpr std::array<std::uint8_t, 256> revcomp_4NT = []
{
    std::array<std::uint8_t, 256> table{};
    for (std::size_t byte = 0; byte < table.size(); ++byte)
        table[byte] = static_cast<std::uint8_t>(revcompWord(byte) >> 56);
    return table;
}();

} // namespace quorl::core::tools::math
