/*
 * Fills an open-addressing hash table with as many distinct keys as it says it can hold, then
 * checks that one more key is refused and that lookup and iteration still see the full set. One
 * template does this for five integer key types under four memory budgets.
 */
#include <Test.hpp>

#include <quorl/tools/collections/impl/OAHash.hpp>
#include <quorl/tools/math/LargeInt.hpp>
#include <quorl/tools/math/NativeInt.hpp>

#include <cstdlib>
#include <ctime>

using namespace quorl::core::tools::collections::impl;
using namespace quorl::core::tools::math;

namespace quorl::tests
{

/// The open-addressing table, filled to the last cell.
class TestMap : public Test
{
    QUORL_SUITE(TestMap);
    QUORL_CHECK(checkOAHash);
    CPPUNIT_TEST_SUITE_END();

public:
    void setUp() override { std::srand(static_cast<unsigned>(std::time(nullptr))); }

    void checkOAHash()
    {
        for (const std::uint64_t maxMemory : {1024, 10240, 102400, 1024000})
        {
            checkOAHash_aux<NativeInt64>(maxMemory);
            checkOAHash_aux<NativeInt128>(maxMemory);
            checkOAHash_aux<LargeInt<3>>(maxMemory);
            checkOAHash_aux<LargeInt<4>>(maxMemory);
            checkOAHash_aux<LargeInt<5>>(maxMemory);
        }
    }

private:
    template <typename Item>
    void checkOAHash_aux(std::uint64_t maxMemory)
    {
        OAHash<Item> hash(maxMemory);

        // The capacity is asked from the table rather than computed from maxMemory, so the loop
        // suits any key type.
        for (std::uint64_t i = 1; i <= hash.getMaxNbItems(); ++i)
            CPPUNIT_ASSERT_NO_THROW(hash.increment(i));

        // Keys 1 to getMaxNbItems() are taken, so the offset of 100 gives a key not yet in the
        // table.
        const std::uint64_t badKey = hash.getMaxNbItems() + 100;
        CPPUNIT_ASSERT_THROW(hash.increment(badKey), core::system::Exception);

        for (std::uint64_t i = 1; i <= hash.getMaxNbItems(); ++i)
            CPPUNIT_ASSERT(hash.get(i) == true);
        CPPUNIT_ASSERT(hash.get(badKey) == false);

        const core::Ref<typename OAHash<Item>::Iterator> it = new typename OAHash<Item>::Iterator(hash);
        std::uint64_t nbItems = 0;
        for (it->first(); !it->isDone(); it->next())
        {
            CPPUNIT_ASSERT(it->item().abundance == 1);
            ++nbItems;
        }
        // An exact count also shows that the refused key left no entry behind.
        CPPUNIT_ASSERT(nbItems == hash.getMaxNbItems());
    }
};

QUORL_REGISTER_SUITE(TestMap);

} // namespace quorl::tests
