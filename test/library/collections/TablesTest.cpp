/*
 * Checks the in-memory sets and counting tables against a std::map filled from the same keys, and
 * their sizes and limits against worked numbers. The keys come from a generator with a fixed seed;
 * the map counts them, then the open and the chained table take them in and must agree with it on
 * present and absent keys alike. Other checks fill a table or the pool to its limit and look at
 * what the next call does.
 */
#include <Support.hpp>

#include <quorl/tools/collections/impl/ContainerSet.hpp>
#include <quorl/tools/collections/impl/Hash16.hpp>
#include <quorl/tools/collections/impl/OAHash.hpp>
#include <quorl/tools/designpattern/impl/VectorIterator.hpp>
#include <quorl/tools/math/LargeInt.hpp>

#include <limits>
#include <map>
#include <memory>
#include <random>

using namespace quorl::core::tools;
using namespace quorl::core::tools::collections::impl;
using namespace quorl::core::tools::math;

namespace quorl::tests
{

namespace
{

using Word = LargeInt<1>;

/// Keys with many repeats, and many that differ only in their highest word.
template <std::size_t N>
std::vector<LargeInt<N>> repeatedKeys(std::size_t count)
{
    // Seeded by the count, so equal arguments give equal keys on every run.
    std::mt19937_64 random(count);
    std::vector<LargeInt<N>> keys;
    for (std::size_t i = 0; i < count; ++i)
    {
        // Drawn in a statement of its own, since the operands of | have no fixed order and two
        // draws in one expression could swap.
        const LargeInt<N> high = random() % 50;
        // At most 50 * 40 = 2000 distinct keys. With N = 2, high 3 and low 5 give 3 * 2^120 + 5;
        // the two parts never overlap, as 49 fits in the top 8 bits.
        keys.push_back(high << (64 * N - 8) | LargeInt<N>(random() % 40));
    }
    return keys;
}

template <typename Item>
std::map<Item, int> countsOf(const std::vector<Item>& keys)
{
    std::map<Item, int> counts;
    for (const Item& key : keys)
        ++counts[key];
    return counts;
}

/// The table holds exactly these counts of `repeatedKeys`.
template <typename Table, typename Item>
void assertCounts(const Table& table, const std::map<Item, int>& counts)
{
    for (const auto& [key, expected] : counts)
    {
        int count = -1;
        // The low parts of the generated keys stay below 40, so key + 64 is never one of them. The
        // -1 shows that a failed get leaves the caller's count alone.
        CPPUNIT_ASSERT(!table.get(key + 64, &count) && count == -1);
        CPPUNIT_ASSERT(table.get(key) && table.get(key, &count));
        CPPUNIT_ASSERT_EQUAL(expected, count);
    }
}

long pagesTouchedSoFar()
{
    // Minor faults are those served without disk access, and the first touch of a fresh page is
    // one, so a difference of two readings approximates the pages newly used.
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_minflt;
}

} // namespace

/// The sets and counting tables that live in memory.
class TablesTest : public FolderFixture
{
    QUORL_SUITE(TablesTest);
    QUORL_CHECK(tablesCountAsAMapDoes);
    QUORL_CHECK(anOpenCountStopsAtItsLimit);
    QUORL_CHECK(anOpenTableKeepsToItsBudget);
    QUORL_CHECK(aChainedTableIsSizedByBudgetAndKeys);
    QUORL_CHECK(aChainedTableTouchesOnlyWhatItUses);
    QUORL_CHECK(thePoolGoesOnInANewChunk);
    QUORL_CHECK(aSortedSetHoldsExactlyItsItems);
    CPPUNIT_TEST_SUITE_END();

public:
    void tablesCountAsAMapDoes()
    {
        checkCounting<1>();
        checkCounting<2>();
        checkCounting<3>();
        checkCounting<4>();
    }

    void anOpenCountStopsAtItsLimit()
    {
        OAHash<Word> table(1024);
        // 70000 is past 65535, so a 16-bit count would fail here.
        for (int i = 0; i < 70000; ++i)
            table.increment(7);
        assertCounts(table, std::map<Word, int>{{7, 70000}});

        // Counting that far takes long, so the cell starts one short of the limit.
        constexpr std::uint32_t limit = std::numeric_limits<std::uint32_t>::max();
        *table.find_slot(8, true) = OAHash<Word>::Cell(8, limit - 1);
        // The first call reaches 4294967295, and the second must stay there instead of wrapping to
        // 0.
        table.increment(8);
        table.increment(8);
        CPPUNIT_ASSERT(*table.find_slot(8, true) == OAHash<Word>::Cell(8, limit));
        // get answers through an int, so the full cell reads as 2147483647 rather than as a
        // negative number.
        assertCounts(table, std::map<Word, int>{{7, 70000}, {8, std::numeric_limits<int>::max()}});
        CPPUNIT_ASSERT_EQUAL(std::size_t{2}, itemsOf(new OAHash<Word>::Iterator(table)).size());
    }

    void anOpenTableKeepsToItsBudget()
    {
        // The budget is in bytes and only whole cells count: 15 bytes hold none, 31 hold one.
        ASSERT_FAILS_WITH("empty OAHash allocated", OAHash<Word>(15));

        OAHash<Word> table(31);
        CPPUNIT_ASSERT(itemsOf(new OAHash<Word>::Iterator(table)).empty());
        // Key 0 must not be taken for present just because a cell is still empty.
        CPPUNIT_ASSERT(!table.get(0));

        table.increment(0);
        ASSERT_FAILS_WITH("OAHash: max rehashes reached: 1 (notify a developer)", table.increment(1));
        // The failed increment leaves no trace of key 1, and key 0 can still be counted in the
        // full table.
        CPPUNIT_ASSERT(table.find_slot(1, false) == nullptr);

        table.increment(0);
        CPPUNIT_ASSERT(*table.find_slot(0, true) == OAHash<Word>::Cell(0, 2));
    }

    void aChainedTableIsSizedByBudgetAndKeys()
    {
        // The rows fit 20 bytes of budget per Word key: 10 MiB / 20 = 524288. The buckets are half
        // that number rounded up to a power of two, here 2^18, or the expected keys rounded up if
        // that is less, as 1025 gives 2048. There are at least 2.
        const struct
        {
            std::uint64_t megabytes, expectedNbKeys, nbBuckets, maxNbKeys;
        } cases[] = {{0, UINT64_MAX, 2, 0},
                     {1, UINT64_MAX, 1 << 15, 52428},
                     {10, UINT64_MAX, 1 << 18, 524288},
                     {1000, UINT64_MAX, 1 << 25, 52428800},
                     {1, 1000000, 1 << 15, 52428},
                     {2000, 0, 2, 104857600},
                     {2000, 1000, 1024, 104857600},
                     {200000, 1025, 2048, 10485760000}};

        for (const auto& [megabytes, expectedNbKeys, nbBuckets, maxNbKeys] : cases)
        {
            const Hash16<Word> table(megabytes, expectedNbKeys);
            CPPUNIT_ASSERT_EQUAL(nbBuckets, table.getNbBuckets());
            CPPUNIT_ASSERT_EQUAL(maxNbKeys, table.getMaxNbKeys());
        }

        // The cells of the wider keys take 32, 32 and 40 bytes.
        CPPUNIT_ASSERT_EQUAL(std::uint64_t{262144}, Hash16<LargeInt<2>>(10).getMaxNbKeys());
        // A key is charged its cell and a quarter more: 32 bytes become 40, and 10485760 / 40 =
        // 262144.
        CPPUNIT_ASSERT_EQUAL(std::uint64_t{262144}, Hash16<LargeInt<3>>(10).getMaxNbKeys());
        CPPUNIT_ASSERT_EQUAL(std::uint64_t{209715}, Hash16<LargeInt<4>>(10).getMaxNbKeys());

        // Half of 10485760000 keys is 5242880000, above 2^32, so the next power is 2^33. The last
        // row above passes with the same budget because its few expected keys keep the buckets
        // down.
        ASSERT_FAILS_WITH("Hash16: max size for this hash is 2^32, but ask for 33", Hash16<Word>(200000));
    }

    void aChainedTableTouchesOnlyWhatItUses()
    {
        // Unused when a sanitizer compiles the assertion out.
        [[maybe_unused]] const long before = pagesTouchedSoFar();

        // The buckets span 65536 pages of 4 KiB, and the first chunk 16384.
        Hash16<Word> table(2000);
        for (const Word& key : repeatedKeys<1>(100))
            table.insert(key);
        // Clearing must visit only the buckets in use: a sweep over them all would touch far more
        // than the 2000 pages allowed.
        table.clear();

        // The sanitizers write records of their own for every block.
#if !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__)
        CPPUNIT_ASSERT(pagesTouchedSoFar() - before < 2000);
#endif
    }

    void thePoolGoesOnInANewChunk()
    {
        constexpr std::uint32_t CELLS_PER_CHUNK = 4194304;
        misc::impl::Pool<char, char> pool;
        // The second round shows that clear starts the numbering again at 1.
        for (int round = 0; round < 2; ++round)
        {
            std::uint32_t nbInPlace = 0;
            // An address holds the chunk number, from 1, in its low 10 bits and the place in the
            // chunk above them. The last one here, 1024 * 4194303 + 1 = 4294966273, still fits in
            // 32 bits.
            for (std::uint32_t i = 0; i < CELLS_PER_CHUNK; ++i)
                nbInPlace += pool.allocate_cell() == 1024 * i + 1;
            CPPUNIT_ASSERT_EQUAL(CELLS_PER_CHUNK, nbInPlace);
            CPPUNIT_ASSERT_EQUAL(2U, pool.allocate_cell());
            CPPUNIT_ASSERT_EQUAL(1026U, pool.allocate_cell());

            // Addresses 1 and 2 are the first cells of two different chunks, so the second write
            // must not reach the first.
            pool.get_cell(1).key = 'a';
            pool.get_cell(2).key = 'b';
            CPPUNIT_ASSERT_EQUAL('a', pool.get_cell(1).key);

            std::uint32_t nbVisited = 0;
            pool.forEachCell([&](const auto& /*cell*/) { ++nbVisited; });
            // Only the two cells handed out from the second chunk are visited, not the rest of it.
            CPPUNIT_ASSERT_EQUAL(CELLS_PER_CHUNK + 2, nbVisited);
            pool.clear();
        }
    }

    void aSortedSetHoldsExactlyItsItems()
    {
        // Unsorted items with a duplicate; the values 0 to 6 fall below, between, on and above
        // them.
        for (const std::vector<Word>& items : {std::vector<Word>{}, std::vector<Word>{5, 1, 3, 3}})
        {
            ContainerSet<Word> set(new dp::impl::VectorIterator<Word>(items));
            for (std::uint64_t value = 0; value < 7; ++value)
                CPPUNIT_ASSERT_EQUAL(countsOf(items).contains(value), set.contains(value));
        }
    }

private:
    template <std::size_t N>
    void checkCounting()
    {
        using Item = LargeInt<N>;
        const auto keys = repeatedKeys<N>(5000);
        const auto counts = countsOf(keys);

        // One spare cell makes the probes long, and has them wrap round.
        OAHash<Item> open((counts.size() + 1) * sizeof(typename OAHash<Item>::Cell));
        for (const Item& key : keys)
            open.increment(key);
        assertCounts(open, counts);

        std::map<Item, int> listed;
        // emplace reports false for a key that the iterator lists twice.
        for (const auto& cell : itemsOf(new typename OAHash<Item>::Iterator(open)))
            CPPUNIT_ASSERT(listed.emplace(cell.value, cell.abundance).second);
        CPPUNIT_ASSERT(listed == counts);

        // A crowded table and a sparse one are cleared in different ways.
        for (const std::uint64_t expectedNbKeys : {16, 1 << 20})
        {
            Hash16<Item> chained(100, expectedNbKeys);
            for (int round = 0; round < 2; ++round)
            {
                for (const Item& key : keys)
                    chained.insert(key);
                CPPUNIT_ASSERT_EQUAL(std::uint64_t{counts.size()}, chained.getNbKeys());
                assertCounts(chained, counts);

                chained.clear();
                CPPUNIT_ASSERT_EQUAL(std::uint64_t{0}, chained.getNbKeys());
                for (const Item& key : keys)
                    CPPUNIT_ASSERT(!chained.get(key));
            }

            // Keys known to be new go in without a search, and many are then looked for at once, present or not.
            std::vector<Item> distinct;
            std::vector<Item> asked;
            std::map<Item, int> once;
            for (const auto& [key, count] : counts)
            {
                distinct.push_back(key);
                // The absent key goes first, so the odd positions are the present ones.
                asked.insert(asked.end(), {key + 64, key});
                once[key] = 1;
            }
            // The table is empty after the last clear, which keeps the promise that these keys are
            // new.
            chained.insertDistinct(distinct);
            assertCounts(chained, once);

            // A plain array, because std::vector<bool> has no bool pointer to hand out.
            const auto answers = std::make_unique<bool[]>(asked.size());
            chained.containsEach(asked.data(), asked.size(), answers.get());
            for (std::size_t i = 0; i < asked.size(); ++i)
                CPPUNIT_ASSERT_EQUAL(i % 2 == 1, answers[i]);
        }
    }
};

QUORL_REGISTER_SUITE(TablesTest);

} // namespace quorl::tests
