#pragma once

// K-mers as plain strings of the letters A, C, T and G. These are the oracles of the tests, so they share no code with
// the library.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace quorl::tests
{

/// The letters in the order of their codes.
inline constexpr std::string_view LETTERS = "ACTG";

inline std::string reverseComplement(std::string_view letters)
{
    std::string reversed(letters.rbegin(), letters.rend());
    for (char& letter : reversed)
        letter = "TGAC"[LETTERS.find(letter)];
    return reversed;
}

/// The order of k-mers of one size, in which A < C < T < G.
inline bool comesBefore(std::string_view a, std::string_view b)
{
    return std::ranges::lexicographical_compare(a, b, [](char x, char y) { return LETTERS.find(x) < LETTERS.find(y); });
}

/// Whichever of a k-mer and its reverse complement comes first.
inline std::string canonicalOf(std::string_view kmer)
{
    const std::string reversed = reverseComplement(kmer);
    return comesBefore(reversed, kmer) ? reversed : std::string(kmer);
}

/// Every substring of this size, from left to right.
inline std::vector<std::string> kmersOf(std::string_view letters, std::size_t size)
{
    std::vector<std::string> kmers;
    for (std::size_t start = 0; start + size <= letters.size(); ++start)
        kmers.emplace_back(letters.substr(start, size));
    return kmers;
}

/// Random letters, the same for a seed on every machine.
inline std::string randomLetters(std::size_t length, std::uint32_t seed)
{
    std::mt19937 generator(seed);
    std::string letters(length, ' ');
    for (char& letter : letters)
        letter = LETTERS[generator() % LETTERS.size()];
    return letters;
}

} // namespace quorl::tests
