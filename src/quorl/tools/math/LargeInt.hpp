#pragma once

#include <quorl/tools/math/Complement.hpp>
#include <quorl/tools/math/WordHash.hpp>

#include <array>
#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <span>
#include <string>
#include <type_traits>

namespace quorl::core::tools::math
{

namespace impl
{

/// Says on the standard output that a wide value cannot be multiplied by this factor, and exits with status 1.
[[noreturn]] void stopOnUnsupportedFactor(int factor);

/// The text forms of LargeInt, which are the same code for every width. Words come least significant first.
std::string lettersOf(std::span<const std::uint64_t> words, std::size_t nbLetters);
std::ostream& writeWords(std::ostream& stream, std::span<const std::uint64_t> words);

} // namespace impl

/// An unsigned integer of N 64-bit words, with arithmetic modulo 2^(64 N).
///
/// A k-mer takes its low 2k bits, two for each nucleotide, with the first nucleotide highest. Its memory image, the
/// words from the least significant up, is what item files store.
///
/// The steps of the k-mer loops, here and in the models, are inlined by force. They look large until their counts are
/// known, and a call moves a wide value through memory, which costs several times the step itself.
template <std::size_t N>
class LargeInt
{
    static_assert(N >= 1);

    /// The unit of computation. Two words make one limb, which leaves their carries and shifts to the compiler. It
    /// also aligns that width to 16 bytes, on which the size of stored records depends.
    using Limb = std::conditional_t<N == 2, __uint128_t, std::uint64_t>;
    static constexpr std::size_t NB_LIMBS = N == 2 ? 1 : N;

public:
    using Words = std::array<std::uint64_t, N>;

    static constexpr std::size_t NB_WORDS = N;
    static constexpr std::size_t NB_BITS = 64 * N;

    constexpr LargeInt() = default;

    /// A negative argument fills the lowest word with its bit pattern, and for N = 2 the other word too.
    constexpr LargeInt(Limb value) : _limbs{value} {}

    /// The value of these words, the least significant first.
    static constexpr LargeInt fromWords(const Words& words)
    {
        LargeInt value;
        if constexpr (N == 2)
            value._limbs[0] = (Limb(words[1]) << 64) | words[0];
        else
            value._limbs = words;
        return value;
    }

    /// "LargeInt<N>", valid until the process ends.
    static const char* getName()
    {
        static const std::string name = "LargeInt<" + std::to_string(N) + ">";
        return name.c_str();
    }

    /// Word 0 is the least significant.
    constexpr std::uint64_t word(std::size_t index) const
    {
        if constexpr (N == 2)
            return static_cast<std::uint64_t>(index == 0 ? _limbs[0] : _limbs[0] >> 64);
        else
            return _limbs[index];
    }

    /// All the words, the least significant first.
    constexpr Words words() const
    {
        Words words{};
        for (std::size_t i = 0; i < N; ++i)
            words[i] = word(i);
        return words;
    }

    /// The code of a nucleotide, counted from the low end: position 0 is the last one of a k-mer.
    constexpr std::uint8_t operator[](std::size_t position) const
    {
        return (word(position / 32) >> (2 * (position % 32))) & 3;
    }

    /// The letters of the k-mer of this size.
    std::string toString(std::size_t kmerSize) const { return impl::lettersOf(words(), kmerSize); }

    friend constexpr LargeInt operator+(LargeInt a, const LargeInt& b)
    {
        bool carry = false;
        for (std::size_t i = 0; i < NB_LIMBS; ++i)
        {
            const Limb sum = a._limbs[i] + b._limbs[i];
            a._limbs[i] = sum + carry;
            carry = sum < b._limbs[i] || a._limbs[i] < sum;
        }
        return a;
    }

    friend constexpr LargeInt operator-(LargeInt a, const LargeInt& b)
    {
        bool borrow = false;
        for (std::size_t i = 0; i < NB_LIMBS; ++i)
        {
            const Limb difference = a._limbs[i] - b._limbs[i];
            const bool nextBorrow = (a._limbs[i] < b._limbs[i]) | (difference < borrow);
            a._limbs[i] = difference - borrow;
            borrow = nextBorrow;
        }
        return a;
    }

    /// From three words on the factor must be 2, 4 or 21: any other ends the process with a message and status 1.
    friend constexpr LargeInt operator*(const LargeInt& a, int factor)
    {
        if constexpr (NB_LIMBS == 1)
            return a._limbs[0] * static_cast<Limb>(factor);
        else if (factor == 2)
            return a << 1;
        else if (factor == 4)
            return a << 2;
        else if (factor == 21)
            return (a << 4) + (a << 2) + a;
        else
            impl::stopOnUnsupportedFactor(factor);
    }

    /// The divisor must not be 0.
    friend constexpr LargeInt operator/(LargeInt a, std::uint32_t divisor)
    {
        a.divide(divisor);
        return a;
    }

    /// The divisor must not be 0.
    friend constexpr std::uint32_t operator%(LargeInt a, std::uint32_t divisor) { return a.divide(divisor); }

    friend constexpr LargeInt operator&(LargeInt a, const LargeInt& b)
    {
        for (std::size_t i = 0; i < NB_LIMBS; ++i)
            a._limbs[i] &= b._limbs[i];
        return a;
    }

    friend constexpr LargeInt operator|(LargeInt a, const LargeInt& b)
    {
        for (std::size_t i = 0; i < NB_LIMBS; ++i)
            a._limbs[i] |= b._limbs[i];
        return a;
    }

    friend constexpr LargeInt operator^(LargeInt a, const LargeInt& b)
    {
        for (std::size_t i = 0; i < NB_LIMBS; ++i)
            a._limbs[i] ^= b._limbs[i];
        return a;
    }

    friend constexpr LargeInt operator~(LargeInt a)
    {
        for (Limb& limb : a._limbs)
            limb = ~limb;
        return a;
    }

    /// The count must be from 0 to NB_BITS - 1.
    [[gnu::always_inline]] friend constexpr LargeInt operator<<(LargeInt a, int count)
    {
        if constexpr (NB_LIMBS > 1)
        {
            // Moving one word at a time keeps every index constant, and so the words in registers.
            for (; count >= 64; count -= 64)
            {
                for (std::size_t i = N - 1; i > 0; --i)
                    a._limbs[i] = a._limbs[i - 1];
                a._limbs[0] = 0;
            }
            // The bits that cross are shifted in two steps, since a count of 0 would ask for a shift by 64.
            for (std::size_t i = N - 1; i > 0; --i)
                a._limbs[i] = (a._limbs[i] << count) | (a._limbs[i - 1] >> 1 >> (63 - count));
        }
        a._limbs.front() <<= count;
        return a;
    }

    /// The count must be from 0 to NB_BITS - 1.
    [[gnu::always_inline]] friend constexpr LargeInt operator>>(LargeInt a, int count)
    {
        if constexpr (NB_LIMBS > 1)
        {
            for (; count >= 64; count -= 64)
            {
                for (std::size_t i = 0; i + 1 < N; ++i)
                    a._limbs[i] = a._limbs[i + 1];
                a._limbs[N - 1] = 0;
            }
            for (std::size_t i = 0; i + 1 < N; ++i)
                a._limbs[i] = (a._limbs[i] >> count) | (a._limbs[i + 1] << 1 << (63 - count));
        }
        a._limbs.back() >>= count;
        return a;
    }

    constexpr LargeInt& operator+=(const LargeInt& other) { return *this = *this + other; }

    friend constexpr bool operator==(const LargeInt& a, const LargeInt& b)
    {
        Limb difference = 0;
        for (std::size_t i = 0; i < NB_LIMBS; ++i)
            difference |= a._limbs[i] ^ b._limbs[i];
        return difference == 0;
    }

    /// Looks at every word, since a branch on the words of a k-mer cannot be predicted.
    friend constexpr bool operator<(const LargeInt& a, const LargeInt& b)
    {
        bool less = false;
        for (std::size_t i = 0; i < NB_LIMBS; ++i)
        {
            const Limb left = a._limbs[i];
            const Limb right = b._limbs[i];
            less = (left < right) | ((left == right) & less);
        }
        return less;
    }

    friend constexpr bool operator>(const LargeInt& a, const LargeInt& b) { return b < a; }
    friend constexpr bool operator<=(const LargeInt& a, const LargeInt& b) { return !(b < a); }
    friend constexpr bool operator>=(const LargeInt& a, const LargeInt& b) { return !(a < b); }

private:
    /// Becomes the quotient and returns the remainder.
    constexpr std::uint32_t divide(std::uint32_t divisor)
    {
        Limb rest = 0;
        if constexpr (NB_LIMBS == 1)
        {
            rest = _limbs[0] % divisor;
            _limbs[0] /= divisor;
        }
        else
        {
            // Half a word at a time, so that the remainder and the next digit fit in one word.
            for (std::size_t i = N; i-- > 0;)
            {
                const Limb high = (rest << 32) | (_limbs[i] >> 32);
                const Limb low = ((high % divisor) << 32) | (_limbs[i] & 0xFFFFFFFF);
                _limbs[i] = ((high / divisor) << 32) | (low / divisor);
                rest = low % divisor;
            }
        }
        return static_cast<std::uint32_t>(rest);
    }

    std::array<Limb, NB_LIMBS> _limbs{};
};

/// The smaller of two values, chosen without a branch: between a k-mer and its reverse complement the processor would
/// guess wrong half of the time.
template <std::size_t N>
[[gnu::always_inline]] constexpr LargeInt<N> smallerOf(const LargeInt<N>& a, const LargeInt<N>& b)
{
    if constexpr (N == 1)
        return a.word(0) < b.word(0) ? a.word(0) : b.word(0);
    else
    {
        const std::uint64_t takeB = -static_cast<std::uint64_t>(b < a);
        typename LargeInt<N>::Words words{};
        for (std::size_t i = 0; i < N; ++i)
            words[i] = a.word(i) ^ ((a.word(i) ^ b.word(i)) & takeB);
        return LargeInt<N>::fromWords(words);
    }
}

/// The reverse complement of the k-mer in the low bits, whose size must not exceed 32 N. Higher bits are ignored.
template <std::size_t N>
constexpr LargeInt<N> revcomp(const LargeInt<N>& kmer, std::size_t kmerSize)
{
    if (kmerSize == 0)
        return 0;

    typename LargeInt<N>::Words words{};
    for (std::size_t i = 0; i < N; ++i)
        words[N - 1 - i] = revcompWord(kmer.word(i));
    return LargeInt<N>::fromWords(words) >> static_cast<int>(LargeInt<N>::NB_BITS - 2 * kmerSize);
}

/// The XOR of the seeded hashes of all the words.
template <std::size_t N>
constexpr std::uint64_t hash1(const LargeInt<N>& value, std::uint64_t seed)
{
    std::uint64_t hash = 0;
    for (std::size_t i = 0; i < N; ++i)
        hash ^= hash1(value.word(i), seed);
    return hash;
}

/// The XOR of the unseeded hashes of all the words.
template <std::size_t N>
constexpr std::uint64_t oahash(const LargeInt<N>& value)
{
    std::uint64_t hash = 0;
    for (std::size_t i = 0; i < N; ++i)
        hash ^= oahash(value.word(i));
    return hash;
}

/// Writes the words in hexadecimal with dots between them, from the highest that is not 0, and leaves the stream in
/// decimal.
template <std::size_t N>
std::ostream& operator<<(std::ostream& stream, const LargeInt<N>& value)
{
    return impl::writeWords(stream, value.words());
}

} // namespace quorl::core::tools::math
