/*
 * Checks Bloom filters from the single bits they set up to their limits: positions that must not
 * change, agreement between single, bulk and concurrent inserts, refused sizes and very large
 * filters. Filters come from the factory through makeFilter or directly from Bloom, and setBitsOf
 * turns their byte arrays into sets of positions that can be compared. The generated items are the
 * same on each run, which is what lets the expected sums be constants.
 */
#include <Support.hpp>

#include <quorl/tools/collections/impl/BloomFactory.hpp>
#include <quorl/tools/math/LargeInt.hpp>

#include <algorithm>
#include <numeric>
#include <thread>

using namespace quorl::core;
using namespace quorl::core::tools::collections::impl;
using namespace quorl::core::tools::math;
using namespace quorl::core::tools::misc;

namespace quorl::tests
{

namespace
{

using Word = LargeInt<1>;
using Positions = std::set<std::uint64_t>;

template <typename Item = Word>
Ref<IBloom<Item>> makeFilter(BloomKind kind, std::uint64_t bitSize, std::size_t nbHash)
{
    return BloomFactory::createBloom<Item>(kind, bitSize, nbHash);
}

/// Distinct items with bits in every word.
template <std::size_t N = 1>
std::vector<LargeInt<N>> scatteredItems(std::size_t count)
{
    std::vector<LargeInt<N>> items;
    for (std::uint64_t i = 1; i <= count; ++i)
    {
        // i * N + j differs for each word of each item and is never 0: with N = 2, item 1 takes 2
        // and 3, item 2 takes 4 and 5. Multiplying by an odd constant modulo 2^64 keeps the
        // products different.
        typename LargeInt<N>::Words words;
        for (std::size_t j = 0; j < N; ++j)
            words[j] = (i * N + j) * 0x9e3779b97f4a7c15;
        items.push_back(LargeInt<N>::fromWords(words));
    }
    return items;
}

template <typename Item>
Positions setBitsOf(IBloom<Item>& filter)
{
    // Bit 0 is the lowest bit of byte 0, so position 10 is bit 2 of byte 1. The walk covers the
    // whole array, including bits beyond getBitSize().
    Positions positions;
    for (std::uint64_t bit = 0; bit < 8 * filter.getSize(); ++bit)
        if (filter.getArray()[bit / 8] & (1 << bit % 8))
            positions.insert(bit);
    return positions;
}

/// The three filters that have bits, all empty.
template <typename Item = Word>
std::vector<Ref<IBloom<Item>>> allFilters(std::uint64_t bitSize, std::size_t nbHash)
{
    return {new Bloom<Item>(bitSize, nbHash), makeFilter<Item>(BLOOM_BASIC, bitSize, nbHash),
            makeFilter<Item>(BLOOM_CACHE, bitSize, nbHash)};
}

} // namespace

class BloomTest : public FolderFixture
{
    QUORL_SUITE(BloomTest);
    QUORL_CHECK(anItemTakesItsKnownPositions);
    QUORL_CHECK(theStoredFormIsFixed);
    QUORL_CHECK(containsNeedsEveryBitOfTheItem);
    QUORL_CHECK(bulkAndSingleInsertsAgreeAndLoseNothing);
    QUORL_CHECK(threadsLoseNoBit);
    QUORL_CHECK(theFactoryMakesEachKind);
    QUORL_CHECK(impossibleGeometriesAreRefused);
    QUORL_CHECK(filtersReachPastFourGibibytes);
    CPPUNIT_TEST_SUITE_END();

public:
    void anItemTakesItsKnownPositions()
    {
        // Hashes that meet set one bit: a filter of 1 bit maps all four to 0, and three hashes of
        // item 2 leave two positions in the cache filter. That filter keeps the bits of an item
        // close together, 557185 to 560749 for item 6, and still sets the first one with 0 hashes,
        // where the basic filter sets none.
        const struct
        {
            Ref<IBloom<Word>> filter;
            Word item;
            Positions positions;
        } cases[] = {{new Bloom<Word>(1000000, 4), 1, {636626, 639345, 259860, 961398}},
                     {makeFilter(BLOOM_BASIC, 1000000, 4), 1, {636626, 639345, 259860, 961398}},
                     {makeFilter(BLOOM_BASIC, 1024, 4), 1, {658, 945, 276, 374}},
                     {makeFilter(BLOOM_BASIC, 1, 4), 1, {0}},
                     {makeFilter(BLOOM_BASIC, 1024, 0), 1, {}},
                     {makeFilter(BLOOM_CACHE, 1000000, 3), 6, {557185, 558876, 560749}},
                     {makeFilter(BLOOM_CACHE, 1000000, 3), 2, {299723, 303287}},
                     {makeFilter(BLOOM_CACHE, 1000000, 20), 1, {636626}},
                     {makeFilter(BLOOM_CACHE, 1000000, 0), 6, {557185}}};

        for (const auto& [filter, item, positions] : cases)
        {
            // With 0 hashes there is no bit to test, so the basic filter claims to hold an item
            // even while it is empty; the others must deny it.
            CPPUNIT_ASSERT_EQUAL(positions.empty(), filter->contains(item));
            filter->insert(item);
            filter->flush();
            CPPUNIT_ASSERT(setBitsOf(*filter) == positions);
            CPPUNIT_ASSERT(filter->contains(item));
        }
    }

    /// The sums were computed apart from the library, and depend on every seed and every row of `random_values`. Code
    /// that gives other sums cannot read the filters that users have saved.
    void theStoredFormIsFixed()
    {
        checkStoredForm<1>(5007878805, 10029078952);
        checkStoredForm<2>(4999424628, 9801169874);
        checkStoredForm<3>(4998671375, 10006200882);
        checkStoredForm<4>(4963562667, 9767102107);
    }

    void containsNeedsEveryBitOfTheItem()
    {
        const Word item = scatteredItems(1).front();
        for (const auto& filter : allFilters(10000, 10))
        {
            filter->insert(item);
            for (const std::uint64_t bit : setBitsOf(*filter))
            {
                // A reference into the filter's own array: the first XOR clears the bit and the
                // second restores it for the next round. Each set bit is cleared alone, so a
                // lookup that skipped one of them would be caught.
                std::uint8_t& byte = filter->getArray()[bit / 8];
                byte ^= bit_mask[bit % 8];
                CPPUNIT_ASSERT_MESSAGE(filter->getName(), !filter->contains(item));
                byte ^= bit_mask[bit % 8];
            }
        }
    }

    void bulkAndSingleInsertsAgreeAndLoseNothing()
    {
        using Item = LargeInt<2>;
        const auto items = scatteredItems<2>(500);
        // The sizes of 1 and 8 bits are soon saturated, while 50001 is no multiple of 8 and leaves
        // a partly used byte.
        for (const std::uint64_t bitSize : {1, 8, 4096, 50001})
            for (const std::size_t nbHash : {0, 1, 4, 7, 10})
            {
                const auto singly = allFilters<Item>(bitSize, nbHash);
                const auto atOnce = allFilters<Item>(bitSize, nbHash);
                for (std::size_t i = 0; i < singly.size(); ++i)
                {
                    for (const Item& item : items)
                        singly[i]->insert(item);
                    atOnce[i]->insert(items);

                    CPPUNIT_ASSERT(setBitsOf(*singly[i]) == setBitsOf(*atOnce[i]));
                    for (const Item& item : items)
                        CPPUNIT_ASSERT(atOnce[i]->contains(item));
                }
            }
    }

    void threadsLoseNoBit()
    {
        constexpr std::size_t SHARE = 20000;
        const auto items = scatteredItems(4 * SHARE);
        for (const BloomKind kind : {BLOOM_BASIC, BLOOM_CACHE})
        {
            const auto alone = makeFilter(kind, 6 * items.size(), 4);
            alone->insert(items);

            // Two threads insert item by item and two in bulk, so both paths race on the same
            // bytes. An update that is not atomic could drop another thread's bit, and this filter
            // would then lack a position that the one filled alone has.
            const auto shared = makeFilter(kind, 6 * items.size(), 4);
            {
                const auto insertSingly = [&](const Word* share)
                { std::for_each_n(share, SHARE, [&](const Word& item) { shared->insert(item); }); };
                const auto insertAtOnce = [&](const Word* share) { shared->insert(share, SHARE); };
                const std::jthread threads[] = {
                    std::jthread(insertSingly, &items[0]), std::jthread(insertSingly, &items[SHARE]),
                    std::jthread(insertAtOnce, &items[2 * SHARE]), std::jthread(insertAtOnce, &items[3 * SHARE])};
            }
            CPPUNIT_ASSERT(setBitsOf(*shared) == setBitsOf(*alone));
        }
    }

    void theFactoryMakesEachKind()
    {
        // The basic sizes are bitSize / 8 + 1 bytes, so 8 bits take 2. The cache sizes fit
        // (bitSize + 4096) / 8 + 1: 4096 bits take 1025 bytes and 7 bits take 513, while
        // getBitSize() still answers the requested size. Kind 3 yields a cache filter too.
        const struct
        {
            int kind;
            std::uint64_t bitSize;
            std::string name;
            std::uint64_t nbBytes;
        } cases[] = {{1, 8, "basic", 2},
                     {1, 1000000, "basic", 125001},
                     {2, 4096, "cache", 1025},
                     {2, 1000000, "cache", 125513},
                     {3, 7, "cache", 513}};

        for (const auto& [kind, bitSize, name, nbBytes] : cases)
        {
            const auto filter = makeFilter(static_cast<BloomKind>(kind), bitSize, 5);
            CPPUNIT_ASSERT_EQUAL(name, filter->getName());
            CPPUNIT_ASSERT_EQUAL(bitSize, filter->getBitSize());
            CPPUNIT_ASSERT_EQUAL(nbBytes, filter->getSize());
            CPPUNIT_ASSERT_EQUAL(std::size_t{5}, filter->getNbHash());
        }

        const auto none = makeFilter(BLOOM_NONE, 1000, 5);
        // The null filter accepts an insert and forgets it, and whoever asks it for its array gets
        // a null pointer.
        none->insert(1);
        CPPUNIT_ASSERT(!none->contains(1));
        CPPUNIT_ASSERT(none->getName() == "BloomNull" && none->getArray() == nullptr);
        CPPUNIT_ASSERT(none->getSize() == 0 && none->getBitSize() == 0 && none->getNbHash() == 0);

        ASSERT_FAILS_WITH("bad Bloom kind 4 in createBloom", makeFilter(static_cast<BloomKind>(4), 1000, 5));
        ASSERT_FAILS_WITH("bad Bloom kind -1 in createBloom", makeFilter(static_cast<BloomKind>(-1), 1000, 5));
    }

    // The limit on hashes depends on the kind, 10 or 20. With the largest size, adding 4096 to
    // UINT64_MAX would wrap round to 4095.
    void impossibleGeometriesAreRefused()
    {
        ASSERT_FAILS_WITH("at most 10", makeFilter(BLOOM_BASIC, 1000, 11));
        ASSERT_FAILS_WITH("at most 20", makeFilter(BLOOM_CACHE, 1000, 21));
        for (const BloomKind kind : {BLOOM_BASIC, BLOOM_CACHE})
        {
            ASSERT_FAILS_WITH("0 bits", makeFilter(kind, 0, 4));
            // The window of the cache filter must not wrap this size round to a small one.
            ASSERT_FAILS_WITH("no memory", makeFilter(kind, UINT64_MAX, 4));
        }
    }

    /// Only the few pages that the items fall on are ever touched.
    void filtersReachPastFourGibibytes()
    {
#ifndef __SANITIZE_THREAD__ // Its allocator writes the zeros of every block.
        // 5 * 2^33 bits are 5 GiB, so byte offsets need more than 32 bits; the extra bit makes the
        // size no multiple of 8.
        constexpr std::uint64_t BIT_SIZE = (std::uint64_t{5} << 33) + 1;
        for (const BloomKind kind : {BLOOM_BASIC, BLOOM_CACHE})
        {
            const auto filter = makeFilter(kind, BIT_SIZE, 2);
            CPPUNIT_ASSERT(filter->getSize() > BIT_SIZE / 8);

            std::uint64_t highest = 0;
            for (const Word& item : scatteredItems(50))
            {
                CPPUNIT_ASSERT(!filter->contains(item));
                filter->insert(item);
                CPPUNIT_ASSERT(filter->contains(item));

                // The first hash, reduced by the size, names one bit that both kinds must set. It
                // is computed in 64 bits here, so a filter that cut the position to 32 would be
                // found out.
                const std::uint64_t bit = HashFunctors<Word>()(item, 0) % BIT_SIZE;
                CPPUNIT_ASSERT(filter->getArray()[bit / 8] & bit_mask[bit % 8]);
                highest = std::max(highest, bit);
            }
            // Unless some item falls beyond 4 GiB, the checks above prove nothing about large
            // offsets.
            CPPUNIT_ASSERT(highest / 8 > UINT32_MAX);
        }
#endif
    }

private:
    template <std::size_t N>
    void checkStoredForm(std::uint64_t basicSum, std::uint64_t cacheSum)
    {
        const auto sumOfPositions = [](BloomKind kind, std::size_t nbHash)
        {
            const auto filter = makeFilter<LargeInt<N>>(kind, 1000003, nbHash);
            filter->insert(scatteredItems<N>(1000));
            const Positions positions = setBitsOf(*filter);
            // Positions are distinct, so a bit set by several items counts once. The start value
            // is 64 bits wide because accumulate adds in its type, and sums such as 5007878805 do
            // not fit into 32 bits.
            return std::accumulate(positions.begin(), positions.end(), std::uint64_t{0});
        };
        // 10 and 20 are the most hashes that the two kinds accept, so each hash takes part in the
        // sums.
        CPPUNIT_ASSERT_EQUAL(basicSum, sumOfPositions(BLOOM_BASIC, 10));
        CPPUNIT_ASSERT_EQUAL(cacheSum, sumOfPositions(BLOOM_CACHE, 20));
    }
};

QUORL_REGISTER_SUITE(BloomTest);

} // namespace quorl::tests
