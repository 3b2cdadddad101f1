/*
 * Checks integer arithmetic with small values whose results are known, and with a run of Fibonacci
 * additions. The two templates are run with LargeInt as both operand and constant type, then with
 * Integer operands against LargeInt constants of several sizes. The second form therefore also
 * exercises the conversion from the constants and the mixed operators.
 */
#include <Test.hpp>

#include <quorl/tools/math/Integer.hpp>
#include <quorl/tools/math/LargeInt.hpp>

#include <iterator>

namespace quorl::tests
{

namespace math = core::tools::math;
using math::Integer;
using math::LargeInt;

/// The arithmetic of the large integers. In each template T is the type under check and CST that of the constants.
class TestMath : public Test
{
    QUORL_SUITE(TestMath);
    QUORL_CHECK(math_checkBasic);
    QUORL_CHECK(math_checkFibo);
    CPPUNIT_TEST_SUITE_END();

public:
    void math_checkBasic()
    {
        math_checkBasicTemplate<LargeInt<1>, LargeInt<1>>();
        math_checkBasicTemplate<LargeInt<2>, LargeInt<2>>();
        math_checkBasicTemplate<LargeInt<3>, LargeInt<3>>();
        math_checkBasicTemplate<LargeInt<4>, LargeInt<4>>();
        math_checkBasicTemplate<LargeInt<5>, LargeInt<5>>();
        math_checkBasicTemplate<LargeInt<6>, LargeInt<6>>();

        math_checkBasicTemplate<Integer, LargeInt<1>>();
        math_checkBasicTemplate<Integer, LargeInt<2>>();
        math_checkBasicTemplate<Integer, LargeInt<3>>();
        math_checkBasicTemplate<Integer, LargeInt<4>>();
    }

    void math_checkFibo()
    {
        math_checkFiboTemplate<LargeInt<1>, LargeInt<1>>();
        math_checkFiboTemplate<LargeInt<2>, LargeInt<2>>();
        math_checkFiboTemplate<LargeInt<3>, LargeInt<3>>();
        math_checkFiboTemplate<LargeInt<4>, LargeInt<4>>();

        math_checkFiboTemplate<Integer, LargeInt<1>>();
        math_checkFiboTemplate<Integer, LargeInt<2>>();
        math_checkFiboTemplate<Integer, LargeInt<3>>();
        math_checkFiboTemplate<Integer, LargeInt<4>>();
    }

private:
    template <typename T, typename CST>
    void math_checkBasicTemplate()
    {
        // Copy-initialisation needs an implicit conversion from CST to T, which matters when T is
        // Integer.
        T a = CST(3);
        T b = CST(5);

        CPPUNIT_ASSERT(a == CST(3));
        CPPUNIT_ASSERT(b == CST(5));
        CPPUNIT_ASSERT(a != b);
        CPPUNIT_ASSERT(a < b);
        CPPUNIT_ASSERT(a <= b);

        CPPUNIT_ASSERT(a + CST(1) == CST(4));
        CPPUNIT_ASSERT(b + CST(1) == CST(6));
        CPPUNIT_ASSERT(a - CST(1) == CST(2));
        CPPUNIT_ASSERT(b - CST(1) == CST(4));
        CPPUNIT_ASSERT(a * 2 == CST(6));
        CPPUNIT_ASSERT(b * 4 == CST(20));
        // Division drops the remainder: 3 / 2 = 1 and 5 / 2 = 2, with 1 left over in both cases.
        CPPUNIT_ASSERT(a / 2 == CST(1));
        CPPUNIT_ASSERT(b / 2 == CST(2));
        CPPUNIT_ASSERT(a % 2 == 1);
        CPPUNIT_ASSERT(b % 2 == 1);

        // In binary a is 011 and b is 101, so they differ in 110 (6) and share 001 (1). Shifting a
        // by 4 multiplies it by 16, giving 48.
        CPPUNIT_ASSERT((a ^ b) == CST(6));
        CPPUNIT_ASSERT((a & b) == CST(1));
        CPPUNIT_ASSERT((a << 4) == CST(48));
        CPPUNIT_ASSERT((a >> 1) == CST(1));
        CPPUNIT_ASSERT((a >> 2) == CST(0));

        a = CST(4);
        a += CST(5);
        CPPUNIT_ASSERT(a == CST(9));

        a = CST(0xcc);
        // The complement also sets the bits above the low byte, so the mask is needed to get a
        // result that does not depend on the width of T: 0xcc becomes 0x33.
        b = ~a & CST(0xff);
        CPPUNIT_ASSERT(b == CST(0x33));

        // Left to itself, a constant would pick the overload of its own type and not that of T.
        const auto revcomp = [](const T& kmer, std::size_t size) { return math::revcomp(kmer, size); };
        // Size 11 covers the low 22 bits, two for each code; the bits above must not matter. The
        // expected value has the eleven codes in reverse order, each XORed with 2: the lowest
        // code, 10, becomes 00 at the top.
        CPPUNIT_ASSERT(revcomp(CST(0x112233445566), 11) == CST(0xcffee));
    }

    template <typename T, typename CST>
    void math_checkFiboTemplate()
    {
        // The last three entries no longer fit in 32 bits, so the additions have to carry beyond
        // them.
        static constexpr std::uint64_t table[] = {
            1,          2,          3,          5,          8,         13,        21,        34,         55,
            89,         144,        233,        377,        610,       987,       1597,      2584,       4181,
            6765,       10946,      17711,      28657,      46368,     75025,     121393,    196418,     317811,
            514229,     832040,     1346269,    2178309,    3524578,   5702887,   9227465,   14930352,   24157817,
            39088169,   63245986,   102334155,  165580141,  267914296, 433494437, 701408733, 1134903170, 1836311903,
            2971215073, 4807526976, 7778742049, 12586269025};

        // Starting from 0 and 1, the first sum is 1 and the second 2, which is why the table holds
        // 1 only once.
        T u1 = CST(0);
        T u2 = CST(1);
        for (std::size_t i = 0; i < std::size(table); ++i)
        {
            // The sum is kept apart because u1 and u2 are both overwritten before it is compared.
            const T u3 = u1 + u2;
            u1 = u2;
            u2 = u3;
            CPPUNIT_ASSERT(u2 == T(CST(table[i])));
        }
    }
};

QUORL_REGISTER_SUITE(TestMath);

} // namespace quorl::tests
