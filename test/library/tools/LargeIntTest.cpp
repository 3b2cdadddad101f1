/*
 * Holds integers of one to six 64-bit words against Boost's wider integers, then checks what else
 * is built on them: k-mers at two bits a letter, hashes, hexadecimal printing, and `Integer`,
 * which wraps one of several widths. The arithmetic and k-mer checks are templates that run once
 * per width on generated input, while the other cases compare with fixed values.
 * `Integer::getType()` is state shared by the whole process: it decides the width of an `Integer`
 * made from a plain number, so a case sets it before making one and `tearDown` puts it back.
 */
#include <Strings.hpp>
#include <Support.hpp>

#include <quorl/tools/math/Integer.hpp>
#include <quorl/tools/math/LargeInt.hpp>
#include <quorl/tools/math/NativeInt.hpp>

#include <boost/multiprecision/cpp_int.hpp>

#include <sys/wait.h>
#include <unistd.h>

#include <random>
#include <sstream>

namespace quorl::tests
{

using namespace core::tools::math;

namespace
{

/// The oracle: Boost's integers, with room for the widest value shifted by its own width.
using Exact = boost::multiprecision::uint1024_t;

constexpr std::uint64_t ALL_ONES = ~std::uint64_t{0};

// Word 0 is the least significant, so the words are taken from the top down: {255, 1} becomes 1 *
// 2^64 + 255.
template <std::size_t N>
Exact exact(const LargeInt<N>& value)
{
    Exact number = 0;
    // The test decrements after comparing, so the body sees N-1 down to 0 and the unsigned index
    // is not used after it wraps.
    for (std::size_t i = N; i-- > 0;)
        number = (number << 64) | value.word(i);
    return number;
}

/// Mostly words at which carries, borrows and ties arise, the rest random.
template <std::size_t N>
LargeInt<N> draw(std::mt19937_64& generator)
{
    typename LargeInt<N>::Words words;
    for (std::uint64_t& word : words)
    {
        // ALL_ONES fills two of the six places, so about a third of the words pass a carry on. The
        // last element is computed whether or not it is picked, so each word takes two numbers
        // from the generator.
        const std::uint64_t choices[] = {0, 1, ALL_ONES, ALL_ONES, std::uint64_t{1} << 63, generator()};
        word = choices[generator() % std::size(choices)];
    }
    return LargeInt<N>::fromWords(words);
}

template <typename Value>
std::string printed(const Value& value)
{
    std::ostringstream stream;
    // The 10 behind the value shows whether printing left the stream in hexadecimal; it would then
    // read "a".
    stream << value << ' ' << 10;
    return stream.str();
}

} // namespace

class LargeIntTest : public FolderFixture
{
    QUORL_SUITE(LargeIntTest);
    QUORL_CHECK(computesAsUnboundedIntegersDo);
    QUORL_CHECK(reversesKmersOfEverySize);
    QUORL_CHECK(hashesKeepTheirValues);
    QUORL_CHECK(printsWordsInHexadecimal);
    QUORL_CHECK(onlyWideValuesRefuseAFactor);
    QUORL_CHECK(numbersTakeTheWidthOfThePrecision);
    QUORL_CHECK(differentWidthsDoNotMix);
    CPPUNIT_TEST_SUITE_END();

public:
    // A failed assertion leaves its case by an exception, so the type is reset here, where it
    // happens after a failure too, and not at the end of the cases that change it.
    void tearDown() override
    {
        Integer::getType() = 0;
        FolderFixture::tearDown();
    }

    void computesAsUnboundedIntegersDo()
    {
        checkArithmetic<1>();
        checkArithmetic<2>();
        checkArithmetic<3>();
        checkArithmetic<4>();
        checkArithmetic<6>();
    }

    void reversesKmersOfEverySize()
    {
        checkKmers<1>();
        checkKmers<2>();
        checkKmers<3>();
        checkKmers<4>();

        // The table is indexed by a byte that packs four letters. Byte 0 is AAAA, so its entry has
        // to read TTTT.
        for (std::size_t byte = 0; byte < revcomp_4NT.size(); ++byte)
            CPPUNIT_ASSERT_EQUAL(reverseComplement(LargeInt<1>(byte).toString(4)),
                                 LargeInt<1>(revcomp_4NT[byte]).toString(4));
    }

    void hashesKeepTheirValues()
    {
        // The expected hashes are literals, so a change to the hash function shows up here even if
        // it is consistent across the widths. The value 1 hashes alike in one and three words but
        // differently in two, where `LargeInt`, `NativeInt128` and `Integer` must agree.
        CPPUNIT_ASSERT(hash1(LargeInt<1>(0), 0) == 0x1f89206e3f8ec794);
        CPPUNIT_ASSERT(hash1(LargeInt<1>(1), 0) == 0x035aa4d90731d05a);
        CPPUNIT_ASSERT(hash1(LargeInt<3>(1), 0) == 0x035aa4d90731d05a);
        CPPUNIT_ASSERT(hash1(NativeInt64(1), 0xffaa54ffe6e6e6e7) == 0x6581dbe195ac9692);
        CPPUNIT_ASSERT(hash1(LargeInt<2>(1), 0) == 0x1cd384b738bf17ce);
        CPPUNIT_ASSERT(hash1(NativeInt128(1), 0) == 0x1cd384b738bf17ce);
        CPPUNIT_ASSERT(hash1(Integer(LargeInt<2>(1)), 0) == 0x1cd384b738bf17ce);

        constexpr std::uint64_t OF_ZERO = 0xf7e009772aeaa2ab;
        constexpr std::uint64_t OF_ONE = 0x15515fbc;
        CPPUNIT_ASSERT(oahash(LargeInt<1>(0)) == OF_ZERO);
        CPPUNIT_ASSERT(oahash(NativeInt64(1)) == OF_ONE);
        // The expected values combine the hashes of the single words by XOR. 2^64 has the words 0
        // and 1. 2^192 in four words has three zeros and a 1, and two of the three OF_ZERO terms
        // cancel, which leaves the same result.
        CPPUNIT_ASSERT(oahash(NativeInt128(__uint128_t{1} << 64)) == (OF_ZERO ^ OF_ONE));
        CPPUNIT_ASSERT(oahash(LargeInt<4>(1) << 192) == (OF_ZERO ^ OF_ONE));
    }

    void printsWordsInHexadecimal()
    {
        // Words are printed from the most significant down, without padding, so "1.ff" is 2^64 +
        // 255. Zero words above the highest used one are dropped, those between used ones stay,
        // and a value of zero still prints one digit.
        CPPUNIT_ASSERT_EQUAL(std::string("ff 10"), printed(LargeInt<1>(255)));
        CPPUNIT_ASSERT_EQUAL(std::string("1.ff 10"), printed(LargeInt<2>::fromWords({255, 1})));
        CPPUNIT_ASSERT_EQUAL(std::string("2.0.1 10"), printed(LargeInt<4>::fromWords({1, 0, 2, 0})));
        CPPUNIT_ASSERT_EQUAL(std::string("0 10"), printed(Integer(LargeInt<3>(0))));
    }

    void onlyWideValuesRefuseAFactor()
    {
        CPPUNIT_ASSERT(LargeInt<1>(5) * 3 == 15);
        // A negative factor works modulo 2^128: 1 * -1 has every bit set.
        CPPUNIT_ASSERT(LargeInt<2>(1) * -1 == ~LargeInt<2>(0));

        int status = 0;
        const auto multiplyInAChild = [&]
        {
            // The refused multiplication ends its process, so it runs in a child. If it did
            // return, the child would leave with 0 or 2, both different from the 1 expected below.
            // `_exit` keeps the child from flushing stdio buffers copied from the parent.
            const pid_t child = fork();
            if (child == 0)
                _exit(LargeInt<3>(5) * 3 == 15 ? 0 : 2);
            waitpid(child, &status, 0);
        };
        CPPUNIT_ASSERT_EQUAL(std::string("unsupported LargeInt multiplication: 3\n"),
                             outputOf(stdout, multiplyInAChild));
        // `status` is filled in while `outputOf` runs the lambda, so this has to come after it.
        CPPUNIT_ASSERT(WIFEXITED(status) && WEXITSTATUS(status) == 1);
    }

    void numbersTakeTheWidthOfThePrecision()
    {
        // In two words, -1 has all 128 bits set, but in three and four words it is expected to
        // equal the 64-bit ALL_ONES. The precisions 0 and -7 give four words.
        const std::pair<std::int8_t, Integer> minusOnes[] = {{1, LargeInt<1>(ALL_ONES)}, {2, ~LargeInt<2>(0)},
                                                             {3, LargeInt<3>(ALL_ONES)}, {4, LargeInt<4>(ALL_ONES)},
                                                             {0, LargeInt<4>(ALL_ONES)}, {-7, LargeInt<4>(ALL_ONES)}};
        for (const auto& [precision, expected] : minusOnes)
        {
            // The expected values were made from a `LargeInt` and carry their own width, so
            // changing the type here affects just the `Integer(-1)` below.
            Integer::getType() = precision;
            CPPUNIT_ASSERT_EQUAL(expected, Integer(-1));
        }

        Integer::getType() = 5;
        try
        {
            // The constructor is expected to throw before CPPUNIT_FAIL gets its message. If it
            // doesn't, the failure raised here is no `const char*` and passes the handler by.
            CPPUNIT_FAIL("made " + printed(Integer()));
        }
        catch (const char* message)
        {
            CPPUNIT_ASSERT_EQUAL(std::string("Integer not initialized"), std::string(message));
        }
        // Operands that bring their own width still work under type 5. 1 + 0x1A is 27, in pairs of
        // bits 01 10 11, and the pair at index 1, counted from the low end, is 2.
        CPPUNIT_ASSERT((Integer(LargeInt<2>(1)) + LargeInt<2>(0x1A))[1] == 2);
    }

    void differentWidthsDoNotMix()
    {
        // Three words is the width of neither operand below, so a result of that width must come
        // from the type.
        Integer::getType() = 3;
        Integer a = LargeInt<1>(3);
        const Integer same = LargeInt<2>(3);
        const Integer larger = LargeInt<2>(5);

        // Values of different widths are unequal even when both are 3, and none of the orderings
        // tried here holds between them.
        CPPUNIT_ASSERT(a != same && !(a <= same) && !(a < larger) && !(larger < a));
        // The operators answer with zero in the width of the type, not in that of an operand.
        for (const Integer& result : {a + larger, a - larger, a ^ larger, a & larger})
            CPPUNIT_ASSERT_EQUAL(Integer(LargeInt<3>(0)), result);

        // The compound form differs from `+`: it leaves the target's width and value as they were.
        a += larger;
        CPPUNIT_ASSERT(a.get<LargeInt<2>>() == nullptr);
        CPPUNIT_ASSERT(*a.get<LargeInt<1>>() == 3);
    }

private:
    template <std::size_t N>
    static void checkArithmetic()
    {
        // Results wrap at 2^(64 * N), so the oracle's are reduced by it. With six words a value
        // shifted by 383 takes at most 767 bits, which `Exact` holds.
        const Exact modulus = Exact(1) << (64 * N);
        // The fixed seed makes each run draw the same values, so a failure can be repeated.
        std::mt19937_64 generator(N);
        for (std::size_t round = 0; round < 2000; ++round)
        {
            const LargeInt<N> a = draw<N>(generator);
            const LargeInt<N> b = draw<N>(generator);
            const Exact x = exact(a);
            const Exact y = exact(b);

            CPPUNIT_ASSERT(exact(a + b) == (x + y) % modulus);
            // Adding the modulus first keeps the difference from going below zero: for one word, 0
            // - 1 becomes 2^64 - 1.
            CPPUNIT_ASSERT(exact(a - b) == (modulus + x - y) % modulus);
            CPPUNIT_ASSERT(exact(a & b) == (x & y) && exact(a | b) == (x | y) && exact(a ^ b) == (x ^ y));
            CPPUNIT_ASSERT(exact(~a) == modulus - 1 - x);
            CPPUNIT_ASSERT((a == b) == (x == y) && (a < b) == (x < y) && (a <= b) == (x <= y));
            CPPUNIT_ASSERT((a > b) == (x > y) && (a >= b) == (x >= y));
            CPPUNIT_ASSERT(exact(smallerOf(a, b)) == std::min(x, y));

            // Over 2000 rounds each count from 0 to 64 * N - 1 comes up at least five times, among
            // them 0 and, for wider values, whole words such as 64.
            const int count = static_cast<int>(round % (64 * N));
            CPPUNIT_ASSERT(exact(a << count) == (x << count) % modulus);
            CPPUNIT_ASSERT(exact(a >> count) == x >> count);

            // `LargeInt<3>` ends the process on a factor such as 3, so the factors are limited to
            // ones that these widths take.
            for (const int factor : {2, 4, 21})
                CPPUNIT_ASSERT(exact(a * factor) == x * factor % modulus);
            for (const std::uint32_t divisor : {1u, 10u, 0xFFFFFFFFu})
                CPPUNIT_ASSERT(exact(a / divisor) == x / divisor && a % divisor == x % divisor);
        }
    }

    template <std::size_t N>
    static void checkKmers()
    {
        // At two bits a letter, 32 * N letters fill the value exactly.
        const std::string letters = randomLetters(32 * N, N);
        LargeInt<N> value;
        // Each letter enters at the low end, so the first one finishes in the top two bits and the
        // last k letters are the low 2 * k bits.
        for (const char letter : letters)
            value = (value << 2) | LETTERS.find(letter);

        for (std::size_t k = 0; k <= letters.size(); ++k)
        {
            // The letters above the k-mer must not reach the result, where zero bits read as A.
            const std::string kmer = letters.substr(letters.size() - k);
            CPPUNIT_ASSERT_EQUAL(kmer, value.toString(k));
            CPPUNIT_ASSERT_EQUAL(std::string(letters.size() - k, 'A') + reverseComplement(kmer),
                                 revcomp(value, k).toString(letters.size()));
            // Letters are indexed from the low end, so k - 1 is the first letter of the k-mer. The
            // check for 0 comes first because k - 1 would wrap and `front` needs a letter.
            CPPUNIT_ASSERT(k == 0 || LETTERS[value[k - 1]] == kmer.front());
        }
    }
};

QUORL_REGISTER_SUITE(LargeIntTest);

} // namespace quorl::tests
