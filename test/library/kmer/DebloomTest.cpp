/*
 * Tests the step that finds the false positives of a Bloom filter among the neighbors of solid
 * k-mers, and the containers that answer from them. Filtered runs the two steps that must come
 * first, the counting and the Bloom filter, and leaves both results in one storage, which the
 * debloom step reads and adds to. The checks compare stored k-mers and reported sizes with brute
 * force or plain arithmetic, damage scratch files midway, and try second runs. One check stands
 * apart and asks a cascade of five small sets directly.
 */
#include <Strings.hpp>
#include <Support.hpp>
#include <storage/Storages.hpp>

#include <quorl/bank/impl/BankStrings.hpp>
#include <quorl/debruijn/impl/ContainerNodeCascading.hpp>
#include <quorl/kmer/impl/BloomAlgorithm.hpp>
#include <quorl/kmer/impl/BloomBuilder.hpp>
#include <quorl/kmer/impl/BloomSizing.hpp>
#include <quorl/kmer/impl/DebloomAlgorithm.hpp>
#include <quorl/kmer/impl/SortingCountAlgorithm.hpp>
#include <quorl/tools/collections/impl/ContainerSet.hpp>
#include <quorl/tools/designpattern/impl/VectorIterator.hpp>
#include <quorl/tools/misc/impl/Properties.hpp>
#include <quorl/tools/storage/impl/StorageTools.hpp>

#include <algorithm>
#include <memory>
#include <optional>
#include <random>

namespace quorl::tests
{

using namespace core::kmer::impl;
using namespace core::tools::misc;
using namespace core::tools::storage::impl;
using core::Ref;
using core::tools::collections::impl::IBloom;

namespace
{

using Type = Kmer<32>::Type;
using Record = Kmer<32>::Count;
using Debloom = DebloomAlgorithm<32>;

/// A storage with the k-mers of one read and their Bloom filter.
struct Filtered
{
    // The counting must come first, since the filter is filled from its solid k-mers. The storage
    // has its initializer below and is ready before this body runs.
    Filtered(const std::string& read, std::size_t k, DebloomKind kind)
    {
        SortingCountAlgorithm<32> counting(storage.get(), new core::bank::impl::BankStrings(read.c_str(), nullptr), k,
                                           1);
        counting.execute();
        solid = counting.getSolidKmers();
        BloomAlgorithm<32>(*storage, solid, k, Debloom::getNbBitsPerKmer(k, kind)).execute();
    }

    Ref<Storage> storage = StorageFactory(STORAGE_HDF5).create("graph", true, true);
    // Stays in use after the counting that gave it is gone, and must not be used once the storage
    // is.
    core::tools::collections::Collection<Record>* solid;
};

} // namespace

class DebloomTest : public FolderFixture
{
    QUORL_SUITE(DebloomTest);
    QUORL_CHECK(sizesFilters);
    QUORL_CHECK(buildsFiltersAboveThreshold);
    QUORL_CHECK(storesEachCriticalKmerOncePerWay);
    QUORL_CHECK(sizesAndReportsTheCascade);
    QUORL_CHECK(needsNoCascadeWithoutFalsePositives);
    QUORL_CHECK(aCascadeGivesTheLastLevelThatRefuses);
    QUORL_CHECK(refusesMissingPieces);
    QUORL_CHECK(missesAScratchFileThatLostItems);
    QUORL_CHECK(tellsOfScratchFilesThatStay);
    QUORL_CHECK(refusesASecondRun);
    CPPUNIT_TEST_SUITE_END();

public:
    void sizesFilters()
    {
        CPPUNIT_ASSERT_EQUAL(6.03437f, Debloom::getNbBitsPerKmer(31, DEBLOOM_CASCADING));
        CPPUNIT_ASSERT_EQUAL(6.8195f, Debloom::getNbBitsPerKmer(128, DEBLOOM_DEFAULT));
        CPPUNIT_ASSERT_EQUAL(11.392477f, Debloom::getNbBitsPerKmer(31, DEBLOOM_ORIGINAL));
        CPPUNIT_ASSERT_EQUAL(14.327623f, Debloom::getNbBitsPerKmer(127, DEBLOOM_NONE));
        // A size of 128 is accepted above, so the refusal begins exactly at 129.
        ASSERT_FAILS_WITH("kmer size 129 too big for cascading bloom filters",
                          Debloom::getNbBitsPerKmer(129, DEBLOOM_CASCADING));

        // The bits are items times bits per item, cut to a whole number: 55,875 * 6.03437 =
        // 337,170.4 gives 337,170.
        CPPUNIT_ASSERT_EQUAL(std::uint64_t{11392477}, bloomBitSize(1000000, 11.392477f));
        CPPUNIT_ASSERT_EQUAL(std::size_t{7}, bloomNbHash(11.392477f));
        CPPUNIT_ASSERT_EQUAL(std::uint64_t{55875}, bloomFalsePositives(1000000, 6.03437f));
        CPPUNIT_ASSERT_EQUAL(std::uint64_t{337170}, bloomBitSize(55875, 6.03437f));
        // False positives are rounded up: a tenth of the 55,875 above is 5587.5, and 5588 is
        // expected.
        CPPUNIT_ASSERT_EQUAL(std::uint64_t{5588}, bloomFalsePositives(100000, 6.03437f));
    }

    void buildsFiltersAboveThreshold()
    {
        impl::Properties stats;
        const Ref<IBloom<Type>> bloom =
            BloomBuilder<32>(100000, 5, 3, 2, BLOOM_BASIC)
                .build(new core::tools::dp::impl::VectorIterator<Record>({{10, 1}, {20, 2}, {30, 65535}}), &stats);
        // The value 10 was seen once and stays out, whereas 20, seen just twice, gets in.
        CPPUNIT_ASSERT(!bloom->contains(10) && bloom->contains(20) && bloom->contains(30));
        CPPUNIT_ASSERT_EQUAL(std::string("<size>100000</size>\n<nb_hash>5</nb_hash>"), stats.getXML());

        // The debloom step can make the very filter that the Bloom step stores.
        const Filtered graph(randomLetters(2000, 1), 21, DEBLOOM_CASCADING);
        std::uint64_t bitSize = 0;
        const Ref<IBloom<Type>> made =
            Debloom(*graph.storage, graph.solid, 21).createBloom(graph.solid, &stats, bitSize);
        const Ref<IBloom<Type>> stored = StorageTools::loadBloom<Type>(graph.storage->getGroup("bloom"), "bloom");
        // The bit sizes are compared first, because std::equal reads as many bytes from the stored
        // array as the new filter has.
        CPPUNIT_ASSERT_EQUAL(stored->getBitSize(), bitSize);
        CPPUNIT_ASSERT(std::equal(made->getArray(), made->getArray() + made->getSize(), stored->getArray()));
        CPPUNIT_ASSERT_EQUAL(std::string("5.873860"), stats.getStr("nbits_per_kmer"));
    }

    /// A budget of 1 MB holds 52,428 k-mers, so the subtraction takes three passes.
    void storesEachCriticalKmerOncePerWay()
    {
        constexpr std::size_t K = 12;
        const std::string read = randomLetters(120000, 2);
        const Filtered graph(read, K, DEBLOOM_ORIGINAL);
        Debloom debloom(*graph.storage, graph.solid, K, 1, 4, BLOOM_CACHE, DEBLOOM_ORIGINAL);
        debloom.execute();

        std::set<std::string> solid;
        for (const std::string& kmer : kmersOf(read, K))
            solid.insert(canonicalOf(kmer));
        const Ref<IBloom<Type>> bloom = StorageTools::loadBloom<Type>(graph.storage->getGroup("bloom"), "bloom");
        const Kmer<32>::ModelDirect model(K);

        // A multiset, because a false positive next to two solid k-mers is stored twice, once for
        // each way that leads to it.
        std::multiset<std::string> expected;
        // Each solid k-mer has a neighbor for each letter at either end, taken in canonical form
        // because the solid set holds only such forms. A neighbor is critical when the filter
        // accepts it although it is not solid.
        for (const std::string& kmer : solid)
        {
            for (const char letter : LETTERS)
            {
                for (const std::string& neighbor :
                     {canonicalOf(kmer.substr(1) + letter), canonicalOf(letter + kmer.substr(0, K - 1))})
                {
                    if (bloom->contains(model.codeSeed(neighbor.c_str(), Data::ASCII).value()) &&
                        !solid.contains(neighbor))
                        expected.insert(neighbor);
                }
            }
        }

        std::multiset<std::string> stored;
        for (const Type& kmer : itemsOf(debloom.getCriticalKmers()->iterator()))
            stored.insert(kmer.toString(K));
        CPPUNIT_ASSERT(stored == expected);
        // Each critical k-mer stored takes 64 bits on top of the bits of the filter, and one
        // stored twice takes them twice.
        CPPUNIT_ASSERT_EQUAL(std::to_string(bloom->getBitSize() + 64 * expected.size()),
                             debloom.getInfo()->getStr("size"));
        CPPUNIT_ASSERT(filesHere() == std::set<std::string>{"graph.h5"});
    }

    void sizesAndReportsTheCascade()
    {
        // 100,030 letters hold 100,000 k-mers of size 31. At 6.03437 bits each they make the
        // 603,437 bits of the first filter, which the total size below starts from.
        const Filtered graph(randomLetters(100030, 3), 31, DEBLOOM_DEFAULT);
        Debloom debloom(*graph.storage, graph.solid, 31, 100, 4, BLOOM_DEFAULT, DEBLOOM_DEFAULT);
        debloom.execute();

        const auto finalSet = itemsOf(debloom.getCriticalKmers()->iterator());
        // An empty set would count as sorted, so it is ruled out first.
        CPPUNIT_ASSERT(!finalSet.empty() && std::is_sorted(finalSet.begin(), finalSet.end()));

        const IProperties& info = *debloom.getInfo();
        CPPUNIT_ASSERT_EQUAL(std::string("cascading"), graph.storage->getGroup("debloom").getProperty("kind"));
        // The third filter is sized by the false positives to expect among 100,000 k-mers, which
        // sizesFilters puts at 5588: 5588 * 6.03437 gives 33,720 bits.
        CPPUNIT_ASSERT_EQUAL(std::int64_t{33720}, info.getInt("bloom3"));
        CPPUNIT_ASSERT_EQUAL(64 * std::ssize(finalSet), info.getInt("set"));
        CPPUNIT_ASSERT_EQUAL(info.getInt("bloom2") + info.getInt("bloom3") + info.getInt("bloom4") + info.getInt("set"),
                             info.getInt("cfp"));
        CPPUNIT_ASSERT_EQUAL(603437 + info.getInt("cfp"), info.getInt("size"));
        CPPUNIT_ASSERT(info.getDouble("nbits_per_kmer") < 10);
    }

    void needsNoCascadeWithoutFalsePositives()
    {
        // All k-mers of size 1 are solid.
        const Filtered graph("AC", 1, DEBLOOM_CASCADING);
        // A and C stand for T and G as well, so no neighbor is left that could be a false
        // positive. With nothing to put in a cascade, the step stores the original kind.
        Debloom(*graph.storage, graph.solid, 1).execute();
        CPPUNIT_ASSERT_EQUAL(std::string("original"), graph.storage->getGroup("debloom").getProperty("kind"));
        CPPUNIT_ASSERT(Debloom(*graph.storage).getContainerNode()->contains(1));
    }

    void missesAScratchFileThatLostItems()
    {
        const struct
        {
            // The moment at which the damage is done, and the scratch file that suffers it.
            const char *moment, *file;
            bool isRemoved;
        } cases[] = {{"finalization", "debloom", false}, {"cascading", "cfp", false}, {"cascading", "cfp", true}};
        for (const auto& c : cases)
        {
            const auto lose = [&]
            {
                const std::filesystem::path file = scratchFiles(c.file).at(0);
                // 80 bytes are 10 whole values, so the rest still reads well and only the number
                // of items betrays the loss. Shortening comes before the removal because a reader
                // that already has the file open could otherwise still see all of its data.
                std::filesystem::resize_file(file, 80);
                if (c.isRemoved)
                    std::filesystem::remove(file);
            };
            const Filtered graph(randomLetters(2000, 1), 21, DEBLOOM_CASCADING);
            Interrupted<Debloom> debloom(*graph.storage, graph.solid, 21);
            ASSERT_FAILS_WITH(c.file + std::string(" holds"), debloom.executeWith(c.moment, lose));
        }
    }

    /// A file of candidates that cannot be removed only takes room, which the step tells and goes on.
    void tellsOfScratchFilesThatStay()
    {
        const Filtered graph(randomLetters(2000, 1), 21, DEBLOOM_CASCADING);
        Interrupted<Debloom> debloom(*graph.storage, graph.solid, 21);
        // Filled by the action below, since the file to hold does not exist before the step runs.
        std::optional<Unremovable> stuck;
        const std::string told =
            outputOf(stderr, [&]
                     { debloom.executeWith("finalization", [&] { stuck.emplace(scratchFiles("debloom").at(0)); }); });
        CPPUNIT_ASSERT(stuck);
        if (!stuck->isEffective())
            return;
        // The hold must end before the cleanup below can remove the folder.
        stuck.reset();

        const std::filesystem::path candidates = std::filesystem::absolute(scratchFiles("debloom").at(0));
        ASSERT_HOLDS(told, "unable to remove file " + candidates.string());
        std::filesystem::remove_all(candidates.parent_path());
        // The step came to its end in spite of the file, so the storage alone is enough to give
        // the container.
        CPPUNIT_ASSERT(Debloom(*graph.storage).getContainerNode() != nullptr);
    }

    void refusesASecondRun()
    {
        // A first run of kind none must leave its mark in the storage too, since the second run is
        // refused after either kind.
        for (const DebloomKind kind : {DEBLOOM_CASCADING, DEBLOOM_NONE})
        {
            const Filtered graph(randomLetters(2000, 1), 21, DEBLOOM_CASCADING);
            Debloom(*graph.storage, graph.solid, 21, 100, 2, BLOOM_CACHE, kind).execute();
            const std::string content = readFile("graph.h5");
            ASSERT_FAILS_WITH(
                "already holds",
                Debloom(*graph.storage, graph.solid, 21, 100, 2, BLOOM_CACHE, DEBLOOM_ORIGINAL).execute());
            CPPUNIT_ASSERT(readFile("graph.h5") == content);
        }
    }

    /// Item n is in a level when its bit of that level is set, so that 32 items make every combination.
    void aCascadeGivesTheLastLevelThatRefuses()
    {
        using core::tools::collections::impl::ContainerSet;
        // Makes the set of one level. Bit 1, for instance, gives 2, 3, 6, 7, 10 and so on up to
        // 31.
        const auto level = [](int bit)
        {
            std::vector<Type> items;
            for (std::uint64_t n = 0; n < 32; ++n)
            {
                if ((n >> bit & 1) != 0)
                    items.push_back(n);
            }
            return new ContainerSet<Type>(new core::tools::dp::impl::VectorIterator<Type>(items));
        };
        core::debruijn::impl::ContainerNodeCascading<Type> nodes(level(0), level(1), level(2), level(3), level(4));

        // More items than are asked about together, in no order.
        std::vector<Type> asked;
        for (int round = 0; round < 5; ++round)
        {
            for (std::uint64_t n = 0; n < 32; ++n)
                asked.push_back(n);
        }
        // The fixed seed repeats the same order on each run, so a failure can be reproduced.
        std::shuffle(asked.begin(), asked.end(), std::mt19937(3));

        // A plain array, since std::vector<bool> packs its items and has no pointer to bool to
        // hand over.
        const auto answers = std::make_unique<bool[]>(asked.size());
        nodes.containsEach(asked.data(), asked.size(), answers.get());
        for (std::size_t i = 0; i < asked.size(); ++i)
        {
            const std::uint64_t n = asked[i].word(0);
            const auto in = [n](int bit) { return (n >> bit & 1) != 0; };
            // The levels take turns at accepting and refusing. Item 3 is in levels 0 and 1 but not
            // in 2, so it is out. Item 7 is in level 2 as well and so is in, 15 is refused again
            // by level 3, and 31, being in all five, is in.
            const bool expected = in(0) && (!in(1) || (in(2) && (!in(3) || in(4))));
            CPPUNIT_ASSERT_EQUAL_MESSAGE(std::to_string(n), expected, answers[i]);
            // Asking for one item must give the same answer as asking for many together.
            CPPUNIT_ASSERT_EQUAL_MESSAGE(std::to_string(n), expected, nodes.contains(asked[i]));
        }
    }

    void refusesMissingPieces()
    {
        const Ref<Storage> storage = StorageFactory(STORAGE_HDF5).create("empty", true, true);
        ASSERT_FAILS_WITH("bad Bloom kind ''", BloomAlgorithm<32>{*storage});
        ASSERT_FAILS_WITH("bad debloom kind ''", Debloom{*storage});
        // Both constructors take a null collection, and it is execute that refuses it.
        ASSERT_FAILS_WITH("no solid k-mers", BloomAlgorithm<32>(*storage, nullptr, 31, 6).execute());
        ASSERT_FAILS_WITH("no solid k-mers", Debloom(*storage, nullptr, 31).execute());
        // The cascade refuses null levels as soon as it is made, before anything is asked of it.
        ASSERT_FAILS_WITH(
            "lacks", core::debruijn::impl::ContainerNodeCascading<Type>(nullptr, nullptr, nullptr, nullptr, nullptr));
    }
};

QUORL_REGISTER_SUITE(DebloomTest);

} // namespace quorl::tests
