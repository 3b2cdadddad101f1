/*
 * Fills a Bloom filter from three small tables, for each of seven item types, and probes it with
 * the numbers up to the table's largest. Inserted values must be found, which a Bloom filter
 * guarantees. The others must be rejected, which holds only while the filter is sparse enough.
 */
#include <Test.hpp>

#include <quorl/tools/collections/impl/Bloom.hpp>
#include <quorl/tools/math/LargeInt.hpp>
#include <quorl/tools/math/NativeInt.hpp>

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <iterator>

using namespace quorl::core::tools::collections::impl;
using namespace quorl::core::tools::math;

namespace quorl::tests
{

/// The membership test of a Bloom filter, for every item type.
class TestContainer : public Test
{
    QUORL_SUITE(TestContainer);
    QUORL_CHECK(bloom_checkContains);
    CPPUNIT_TEST_SUITE_END();

public:
    void setUp() override { std::srand(static_cast<unsigned>(std::time(nullptr))); }

    void bloom_checkContains()
    {
        checkTables<NativeInt64>();
        checkTables<NativeInt128>();
        checkTables<LargeInt<1>>();
        checkTables<LargeInt<2>>();
        checkTables<LargeInt<3>>();
        checkTables<LargeInt<4>>();
        checkTables<LargeInt<5>>();
    }

private:
    template <typename Item>
    void checkTables()
    {
        const std::uint64_t fibonacci[] = {1, 2, 3, 5, 8, 13, 21, 34, 55, 89};
        const std::uint64_t even[] = {2, 4, 6, 8, 10, 12, 14, 16, 18, 20, 22, 24, 26, 28, 30, 32, 34, 36, 38, 40};
        const std::uint64_t powersOfTen[] = {1, 10, 100, 1000, 10000, 100000};

        bloom_checkContains_aux<Item>(fibonacci, std::size(fibonacci));
        bloom_checkContains_aux<Item>(even, std::size(even));
        bloom_checkContains_aux<Item>(powersOfTen, std::size(powersOfTen));
    }

    /// The values are in ascending order, and so few that the filter gives no false positive below the last.
    template <typename Item>
    void bloom_checkContains_aux(const std::uint64_t* values, std::uint64_t size)
    {
        const std::uint64_t maxvalue = values[size - 1];

        // Each table gets a new filter, since values left from another table would be reported as
        // present.
        Bloom<Item> bloom(1000000, 4);
        for (std::uint64_t i = 0; i < size; ++i)
            bloom.insert(values[i]);

        for (std::uint64_t i = 0; i < size; ++i)
            CPPUNIT_ASSERT(bloom.contains(values[i]) == true);

        std::uint64_t nbNotFound = 0;
        for (std::uint64_t i = 0; i < maxvalue; ++i)
        {
            if (std::find(values, values + size, i) != values + size)
                continue;
            CPPUNIT_ASSERT(bloom.contains(i) == false);
            ++nbNotFound;
        }
        // The loop covers maxvalue numbers from 0 up, and size - 1 of them are in the table,
        // because the last value lies outside the range. For the first table that leaves 89 - 9 =
        // 80. A repeated value in a table would break this count.
        CPPUNIT_ASSERT(nbNotFound == (maxvalue - size + 1));
    }
};

QUORL_REGISTER_SUITE(TestContainer);

} // namespace quorl::tests
