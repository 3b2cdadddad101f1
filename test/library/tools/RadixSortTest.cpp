/*
 * Sorts generated integers of one, two and four 64-bit words with the radix sort, once alone and
 * once through a dispatcher, and compares both results with std::sort. The sizes run from empty to
 * 250000, and the widths from 3 to 64 bits per word.
 */
#include <Support.hpp>

#include <quorl/tools/designpattern/impl/Dispatcher.hpp>
#include <quorl/tools/math/RadixSort.hpp>

#include <random>

namespace quorl::tests
{

using core::tools::math::LargeInt;
using core::tools::math::RadixSort;

namespace
{

/// `nbDistinct` values are drawn with `nbBits` bits; every third item is a near copy of the first.
template <std::size_t N>
void checkAgainstStandardSort(std::size_t size, std::size_t nbDistinct, int nbBits)
{
    // Seeding with the size gives the same values at each run, so a failure can be repeated.
    std::mt19937_64 random(size);
    std::vector<LargeInt<N>> pool(nbDistinct);
    for (LargeInt<N>& value : pool)
    {
        typename LargeInt<N>::Words words;
        std::ranges::generate(words, std::ref(random));
        // Keeps the top bits only: with two words and 68 bits, the shift is 128 - 68 = 60.
        value = LargeInt<N>::fromWords(words) >> (static_cast<int>(64 * N) - nbBits);
    }

    std::vector<LargeInt<N>> values(size);
    // The XOR with 0 to 3 changes at most the two lowest bits.
    for (std::size_t i = 0; i < size; ++i)
        values[i] = i % 3 == 0 ? pool[0] ^ (random() % 4) : pool[random() % nbDistinct];

    auto expected = values;
    std::sort(expected.begin(), expected.end());

    // Split among threads, the values come out in the same order.
    auto split = values;
    core::tools::dp::impl::Dispatcher dispatcher(3);
    RadixSort<N>()(split, dispatcher);
    RadixSort<N>()(values);

    const std::string name = std::to_string(size) + " values of " + std::to_string(nbBits) + " bits";
    CPPUNIT_ASSERT_MESSAGE(name, values == expected);
    CPPUNIT_ASSERT_MESSAGE(name + ", on threads", split == expected);
}

} // namespace

class RadixSortTest : public Test
{
    QUORL_SUITE(RadixSortTest);
    QUORL_CHECK(agreesWithStandardSort);
    CPPUNIT_TEST_SUITE_END();

public:
    void agreesWithStandardSort()
    {
        for (const std::size_t size : {0, 1, 48, 49, 5000, 250000})
        {
            checkAgainstStandardSort<1>(size, 100000, 64);
            // Three bits allow eight values at most, hence long runs of equal items.
            checkAgainstStandardSort<1>(size, 100, 3);
            checkAgainstStandardSort<2>(size, 3000, 68);
            checkAgainstStandardSort<4>(size, 100000, 254);
        }
    }
};

QUORL_REGISTER_SUITE(RadixSortTest);

} // namespace quorl::tests
