/*
 * Keeps the width-independent code of LargeInt out of the template, working on spans of words.
 */
#include <quorl/tools/math/LargeInt.hpp>

#include <quorl/tools/misc/Nucleotides.hpp>

#include <cstdio>
#include <cstdlib>
#include <ostream>

namespace quorl::core::tools::math::impl
{

void stopOnUnsupportedFactor(int factor)
{
    std::printf("unsupported LargeInt multiplication: %d\n", factor);
    std::exit(1);
}

std::string lettersOf(std::span<const std::uint64_t> words, std::size_t nbLetters)
{
    std::string letters(nbLetters, misc::NUCLEOTIDE_LETTERS[0]);
    // Fills from the end, as the last nucleotide has the lowest bits: 6 with size 3 gives codes 0,
    // 1, 2.
    for (std::size_t i = 0; i < nbLetters && i / 32 < words.size(); ++i)
        letters[nbLetters - 1 - i] = misc::NUCLEOTIDE_LETTERS[(words[i / 32] >> (2 * (i % 32))) & 3];
    return letters;
}

std::ostream& writeWords(std::ostream& stream, std::span<const std::uint64_t> words)
{
    // Needs at least one word, or the index wraps.
    std::size_t index = words.size() - 1;
    while (index > 0 && words[index] == 0)
        --index;

    stream << std::hex << words[index];
    // Lower words are not zero-padded: {5, 1} prints 1.5.
    while (index-- > 0)
        stream << '.' << words[index];
    return stream << std::dec;
}

} // namespace quorl::core::tools::math::impl
