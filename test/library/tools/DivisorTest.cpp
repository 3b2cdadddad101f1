/*
 * Compares Divisor with the processor's own division, for quotients, remainders and the test for
 * multiples, over divisors of each bit length and numbers close to their multiples.
 */
#include <Support.hpp>

#include <quorl/tools/math/Divisor.hpp>

#include <random>

namespace quorl::tests
{

using core::tools::math::Divisor;

class DivisorTest : public FolderFixture
{
    QUORL_SUITE(DivisorTest);
    QUORL_CHECK(agreesWithTheProcessor);
    CPPUNIT_TEST_SUITE_END();

public:
    void agreesWithTheProcessor()
    {
        constexpr std::uint64_t LARGEST = ~std::uint64_t{0};
        // The fixed seed makes a failure repeatable.
        std::mt19937_64 generator(1);

        std::vector<std::uint64_t> divisors = {LARGEST};
        for (int bits = 0; bits < 64; ++bits)
        {
            const std::uint64_t power = std::uint64_t{1} << bits;
            // For each length: the smallest number, its successor, the largest and a random one.
            // At 63 bits the doubled power wraps to 0, and subtracting 1 gives the largest value.
            // None of them is zero.
            divisors.insert(divisors.end(), {power, power + 1, 2 * power - 1, power + generator() % power});
        }

        for (const std::uint64_t d : divisors)
        {
            // The estimated quotient is most likely to be off around a multiple, and for the largest numbers.
            const Divisor divisor(d);
            for (const std::uint64_t multiple : {std::uint64_t{0}, d, generator() / d * d, LARGEST / d * d})
                for (const std::uint64_t n : {multiple - 1, multiple, multiple + 1, generator()})
                {
                    const std::uint64_t quotient = divisor.quotientOfMultiple(n);
                    // The quotient is exact for a multiple; for any other number it must exceed
                    // largestQuotient(). With 5 as divisor, 10 must give 2, while 11 must give
                    // something too large.
                    const bool isMultiple = quotient <= divisor.largestQuotient();
                    CPPUNIT_ASSERT_MESSAGE(std::to_string(n) + " by " + std::to_string(d),
                                           n / divisor == n / d && n % divisor == n % d && isMultiple == (n % d == 0) &&
                                               (!isMultiple || quotient == n / d));
                }
        }
    }
};

QUORL_REGISTER_SUITE(DivisorTest);

} // namespace quorl::tests
