/*
 * Tests the sorting count against a plain count of strings made from the same reads. The counting
 * checks create a storage, run a counting over a bank, and compare the solid k-mers, the histogram
 * and the reported figures with the expected ones. Memory, disk and the claimed size of the bank
 * steer a counting to sorting or to tables, and to one or several passes. Other checks make
 * writes, removals or second runs fail, then look at the message, at the files left and at what
 * the storage still holds. Results are read after execute, and a storage takes one finished
 * counting.
 */
#include <Reads.hpp>
#include <Support.hpp>
#include <storage/Storages.hpp>

#include <quorl/bank/impl/BankComposite.hpp>
#include <quorl/bank/impl/BankStrings.hpp>
#include <quorl/kmer/impl/SortingCountAlgorithm.hpp>
#include <quorl/tools/math/NativeInt.hpp>

#include <optional>
#include <thread>

namespace quorl::tests
{

using namespace core::kmer::impl;
using namespace core::tools::storage::impl;
using core::Ref;
using core::bank::IBank;
using core::bank::impl::BankComposite;
using core::bank::impl::BankStrings;
using core::tools::math::NativeInt64;
using core::tools::misc::IHistogram;

namespace
{

// The last entry gathers the abundances from 10000 up, so a k-mer seen 70000 times counts there.
constexpr std::size_t HISTOGRAM_LENGTH = 10000;

// Turns the records into a map from letters to abundance. emplace reports a key that is already
// there, so a k-mer recorded twice fails the test instead of vanishing in the map.
template <typename Count>
Abundances abundancesOf(const std::vector<Count>& records, std::size_t k)
{
    Abundances abundances;
    for (const Count& record : records)
        CPPUNIT_ASSERT(abundances.emplace(record.value.toString(k), record.abundance).second);
    return abundances;
}

// The file outlives the storage object: reportsAndReopens opens it again by passing false where
// this passes true.
Ref<Storage> countsStorage(const std::string& name = "counts", StorageMode_e mode = STORAGE_HDF5)
{
    return StorageFactory(mode).create(name, true, false);
}

/// A bank that claims to be tiny. It gets one pass and few partitions, which a small budget cannot sort.
class UnderestimatedBank : public BankComposite
{
public:
    using BankComposite::BankComposite;

    void estimate(std::uint64_t& number, std::uint64_t& totalSize, std::uint64_t& maxSize) override
    {
        // Zero figures make the plan settle on one pass, as the first cases of
        // plansPassesAndPartitions show, however much the bank really holds.
        number = totalSize = maxSize = 0;
    }
};

// One row of agreesWithCountOfStrings. byHash is purely an expectation, which the rows bring about
// with a memory of 1. severalPasses is an expectation too, but it also picks the plain composite
// over the underestimating one.
struct Setting
{
    std::size_t k;
    std::size_t nbCores;
    std::size_t nbCopies;
    std::uint32_t maxMemory;
    // With 0 the plan sets the limit itself, with an eye to the free disk space.
    std::uint64_t maxDisk;
    bool byHash;
    bool severalPasses;
};

// Counts two halves of a bank with the given span, then checks the records, the histogram, the
// figures, the stored order and the files left behind. The span must be above k.
template <std::size_t span>
void checkAgainstStrings(const Setting& setting)
{
    const auto [k, nbCores, nbCopies, maxMemory, maxDisk, byHash, severalPasses] = setting;
    const std::string label = "k = " + std::to_string(k) + (byHash ? " by hash" : " by sorting");

    // Each half of the composite holds a k-mer more often than 16 bits can count.
    Reads reads = sampleReads(150, static_cast<std::uint32_t>(k));
    // A run of n letters holds n - k + 1 k-mers, here 70000 / nbCopies + 1. With 12 copies that is
    // 5834 in each copy and 70008 in each half, above 65535.
    const std::string frequent(70000 / nbCopies + k, 'T');
    reads.push_back(frequent);
    const std::vector<IBank*> halves = {newBank(reads, nbCopies), newBank({frequent}, nbCopies)};
    // The second half holds this read as well. Adding it again, after the banks are made, lets the
    // reads describe both halves for the count of strings.
    reads.push_back(frequent);

    // A k-mer that the reads hold once is counted nbCopies times and stays weak, while one they
    // hold twice just reaches the threshold. With 3 copies these are 3 and 6 against a threshold
    // of 6.
    const std::size_t threshold = 2 * nbCopies;
    const Ref<Storage> storage = countsStorage();
    SortingCountAlgorithm<span> counting(storage.get(),
                                         severalPasses ? new BankComposite(halves) : new UnderestimatedBank(halves), k,
                                         threshold, maxMemory, maxDisk, nbCores);
    counting.execute();

    const Abundances expected = countByStrings(reads, k, nbCopies);
    const auto solid = itemsOf(counting.getSolidKmers()->iterator());
    CPPUNIT_ASSERT_MESSAGE(label, abundancesOf(solid, k) == solidAmong(expected, threshold));

    std::vector<IHistogram::Entry> histogram;
    for (std::uint16_t index = 1; index <= HISTOGRAM_LENGTH; ++index)
        histogram.emplace_back(index, 0);
    // Weak k-mers belong in the histogram too, so it is built from the whole count. Index n sits
    // at position n - 1: an abundance of 6 goes to position 5, and anything from 10000 up to
    // position 9999.
    for (const auto& [kmer, count] : expected)
        ++histogram[std::min(count, HISTOGRAM_LENGTH) - 1].abundance;
    Group& group = storage->getGroup("zrk");
    CPPUNIT_ASSERT_MESSAGE(label, itemsOf(group.addCollection<IHistogram::Entry>("histogram").iterator()) == histogram);

    auto& info = *counting.getInfo();
    // These figures are numbers of distinct k-mers, not of their occurrences.
    CPPUNIT_ASSERT_EQUAL_MESSAGE(label, std::ssize(expected), info.getInt("kmers_nb_valid"));
    CPPUNIT_ASSERT_EQUAL_MESSAGE(label, std::ssize(solid), info.getInt("kmers_nb_solid"));
    CPPUNIT_ASSERT_EQUAL_MESSAGE(label, std::ssize(expected) - std::ssize(solid), info.getInt("kmers_nb_weak"));
    CPPUNIT_ASSERT_EQUAL_MESSAGE(label, severalPasses, info.getInt("nb_passes") > 1);

    // A sorted partition is one ascending run, whereas a table has no order to speak of.
    std::int64_t nbRuns = 1;
    for (std::size_t i = 1; i < solid.size(); ++i)
        nbRuns += solid[i] < solid[i - 1];
    // Where partitions are sorted, the order can drop only at a border between two of them, so one
    // pass of four partitions gives at most four runs. More runs than partitions show that tables
    // were at work.
    CPPUNIT_ASSERT_EQUAL_MESSAGE(label, byHash, nbRuns > info.getInt("nb_passes") * info.getInt("nb_partitions"));
    // The counting object is still alive here, so its scratch files must be gone by the end of
    // execute, without waiting for a destructor.
    CPPUNIT_ASSERT_MESSAGE(label, filesHere() == std::set<std::string>{"counts.h5"});
}

} // namespace

// The checks compare the whole content of the folder, so they rely on starting in one that holds
// nothing else.
class CountingTest : public FolderFixture
{
    QUORL_SUITE(CountingTest);
    QUORL_CHECK(agreesWithCountOfStrings);
    QUORL_CHECK(countsMoreThanATableHolds);
    QUORL_CHECK(meetsThresholdsAboveWhatARecordHolds);
    QUORL_CHECK(placesKmersByTheirHash);
    QUORL_CHECK(plansPassesAndPartitions);
    QUORL_CHECK(reportsAndReopens);
    QUORL_CHECK(countsIntoCompressedStorage);
    QUORL_CHECK(sharesItsDirectory);
    QUORL_CHECK(reportsRefusedWrites);
    QUORL_CHECK(missesAPartitionThatLostItems);
    QUORL_CHECK(tellsOfPartitionsThatStay);
    QUORL_CHECK(neverMixesTwoCountings);
    QUORL_CHECK(refusesWhatItCannotCount);
    CPPUNIT_TEST_SUITE_END();

public:
    void agreesWithCountOfStrings()
    {
        // k, cores, copies of the reads, memory, disk, by hash, several passes
        const Setting settings[] = {
            {1, 1, 1, 100, 0, false, false},  {6, 4, 1, 100, 0, false, false},  {31, 1, 3, 100, 1, false, true},
            {31, 4, 12, 1, 0, true, false},   {31, 3, 4, 1, 1, true, true},     {32, 4, 1, 100, 1, false, true},
            {63, 1, 20, 1, 0, true, false},   {63, 2, 1, 100, 0, false, false}, {64, 4, 8, 1, 0, true, false},
            {95, 3, 1, 100, 1, false, true},  {96, 1, 1, 100, 0, false, false}, {127, 4, 8, 1, 0, true, false},
            {127, 4, 1, 100, 2, false, true},
        };
        for (const Setting& setting : settings)
        {
            // A span of n takes k up to n - 1, so k / 32 picks the smallest span that fits: 31
            // gives entry 0, 32 and 63 give entry 1, and 127 gives entry 3. A k of 128 would run
            // past the table.
            constexpr std::array checks = {checkAgainstStrings<32>, checkAgainstStrings<64>, checkAgainstStrings<96>,
                                           checkAgainstStrings<128>};
            checks[setting.k / 32](setting);
        }
    }

    /// Each of the four partitions has twice as many distinct k-mers as its table has cells, or in the wider span more.
    void countsMoreThanATableHolds()
    {
        // The second read repeats the first 20000 letters, so some k-mers occur twice and the
        // tables must add to a cell as well as fill it.
        const std::string read = randomLetters(140000, 3);
        const Reads reads = {read, read.substr(0, 20000)};
        // The span cannot be deduced from an argument, hence the calls through operator() below.
        const auto check = [&]<std::size_t span>(std::size_t k)
        {
            const Ref<Storage> storage = countsStorage();
            SortingCountAlgorithm<span> counting(storage.get(), new UnderestimatedBank({newBank(reads)}), k, 1, 1, 0,
                                                 4);
            counting.execute();

            // With a threshold of 1 each k-mer is solid, so the whole count of strings is
            // expected.
            const Abundances expected = countByStrings(reads, k);
            CPPUNIT_ASSERT(abundancesOf(itemsOf(counting.getSolidKmers()->iterator()), k) == expected);
            CPPUNIT_ASSERT_EQUAL(std::ssize(expected), counting.getInfo()->getInt("kmers_nb_valid"));
        };
        check.operator()<32>(31);
        check.operator()<96>(65);
    }

    /// One k-mer is seen 65536 times and another 70000 times, among enough others that a table of the widest span
    /// counts its partitions in slices. Either way, the threshold meets their whole counts; their records stop at
    /// 65535.
    void meetsThresholdsAboveWhatARecordHolds()
    {
        const auto check = [&]<std::size_t span>(std::size_t k, bool byHash)
        {
            // A run of n + k - 1 equal letters holds its one k-mer n times, whatever k is. The
            // random read supplies the bulk, with abundances far below the thresholds.
            const Reads reads = {std::string(65536 + k - 1, 'A'), std::string(70000 + k - 1, 'C'),
                                 randomLetters(70000, 3)};
            const Abundances counts = countByStrings(reads, k);

            // threshold, number of solid k-mers
            const std::pair<std::size_t, std::size_t> cases[] = {{65536, 2}, {65537, 1}, {70000, 1}, {70001, 0}};
            // At 65537 the first k-mer drops out, and at 70001 the second does. A count that
            // stopped at 65535 before meeting the threshold would lose both in all four cases.
            for (const auto& [threshold, nbSolid] : cases)
            {
                const std::string label = "k = " + std::to_string(k) + (byHash ? " by hash" : " by sorting") +
                                          ", threshold " + std::to_string(threshold);
                const Ref<Storage> storage = countsStorage();
                // An underestimated size and a memory of 1 bring about tables, whereas the plain
                // bank with a memory of 100 is sorted.
                IBank* const bank = byHash ? new UnderestimatedBank({newBank(reads)}) : newBank(reads);
                SortingCountAlgorithm<span> counting(storage.get(), bank, k, threshold, byHash ? 1 : 100, 0, 4);
                counting.execute();

                const Abundances solid = abundancesOf(itemsOf(counting.getSolidKmers()->iterator()), k);
                CPPUNIT_ASSERT_MESSAGE(label, solid == solidAmong(counts, threshold));
                CPPUNIT_ASSERT_EQUAL_MESSAGE(label, nbSolid, solid.size());
                // This also holds for an empty list, which is what a threshold of 70001 leaves.
                CPPUNIT_ASSERT_MESSAGE(
                    label, std::ranges::all_of(solid, [](const auto& kmer) { return kmer.second == MAX_ABUNDANCE; }));

                const auto histogram =
                    itemsOf(storage->getGroup("zrk").addCollection<IHistogram::Entry>("histogram").iterator());
                // Both frequent k-mers fall in the last entry at each threshold, since the
                // histogram counts weak k-mers too.
                CPPUNIT_ASSERT_EQUAL_MESSAGE(label, std::uint64_t{2}, histogram.at(HISTOGRAM_LENGTH - 1).abundance);

                // Two partitions or more leave each at most half the budget, which either frequent k-mer outgrows.
                if (byHash)
                    CPPUNIT_ASSERT_MESSAGE(label, counting.getInfo()->getInt("nb_partitions") > 1);
            }
        };
        for (const bool byHash : {false, true})
        {
            check.operator()<32>(31, byHash);
            check.operator()<128>(127, byHash);
        }
    }

    /// On one thread the stored order is by pass, then by partition, then by value.
    void placesKmersByTheirHash()
    {
        const Ref<Storage> storage = countsStorage();
        // The disk limit of 1 forces several passes, and the single core keeps partitions from
        // being written out of turn.
        SortingCountAlgorithm<32> counting(storage.get(), newBank(sampleReads(200, 1), 12), 21, 1, 100, 1, 1);
        counting.execute();

        const std::uint64_t nbPasses = counting.getInfo()->getInt("nb_passes");
        const std::uint64_t nbPartitions = counting.getInfo()->getInt("nb_partitions");
        CPPUNIT_ASSERT(nbPasses > 2);
        // The remainder picks the pass and the quotient leads to the partition. With 3 passes and
        // 4 partitions, hash 47 goes to pass 2 and, as 47 / 3 = 15, to partition 3. Taking both
        // from the hash itself would leave partitions of a pass empty whenever the two numbers
        // share a divisor.
        const auto placeOf = [&](const Kmer<32>::Count& kmer)
        {
            const std::uint64_t hash = oahash(kmer.value);
            return std::tuple(hash % nbPasses, hash / nbPasses % nbPartitions, kmer.value.word(0));
        };
        CPPUNIT_ASSERT(std::ranges::is_sorted(itemsOf(counting.getSolidKmers()->iterator()), {}, placeOf));
    }

    void plansPassesAndPartitions()
    {
        const struct
        {
            // The inputs of the plan, to which each case adds a core count of 8.
            std::uint64_t k, nbSequences, nbNucleotides, valueSize, recordSize, memory, disk, freeDisk, files, type;
            // What the plan must give. For k = 31, 100,000,000 - 30 * 1,000,000 leaves 70,000,000
            // k-mers. At 8 bytes each they fill 534 MB, and 534 / 95 + 1 makes 6 passes in whole
            // numbers. For k = 127 the same difference falls below zero, so the number must stop
            // at 0 and the volume at 1.
            std::uint64_t nbKmers, volume, diskBudget, nbPasses, nbPartitions;
        } cases[] = {
            {31, 0, 0, 8, 16, 2000, 0, 9999, 256, 0, 0, 1, 10000, 1, 4},
            {95, 0, 0, 24, 32, 2000, 0, 9999, 256, 0, 0, 1, 10000, 1, 3},
            {127, 0, 0, 32, 40, 2000, 0, 9999, 256, 1, 0, 1, 10000, 1, 1},
            {31, 1000000, 100000000, 8, 16, 2000, 0, 9999, 256, 0, 70000000, 534, 95, 6, 4},
            {31, 1000000, 100000000, 8, 16, 100, 0, 9999, 256, 0, 70000000, 534, 95, 6, 24},
            {31, 1000000, 100000000, 8, 16, 100, 0, 9999, 256, 1, 70000000, 534, 95, 6, 8},
            {31, 1000000, 100000000, 8, 16, 100, 0, 9999, 20, 0, 70000000, 534, 95, 22, 6},
            {31, 1000000, 100000000, 8, 16, 110, 0, 9999, 256, 0, 70000000, 534, 95, 6, 20},
            {31, 1000000, 100000000, 8, 16, 2000, 0, 100, 256, 0, 70000000, 534, 50, 11, 4},
            {31, 1000000, 100000000, 8, 16, 2000, 1, 9999, 256, 0, 70000000, 534, 1, 535, 4},
            {63, 1000000, 100000000, 16, 32, 100, 0, 9999, 256, 0, 38000000, 579, 95, 7, 20},
            {127, 1000000, 100000000, 32, 40, 100, 0, 9999, 256, 0, 0, 1, 95, 1, 3},
        };
        // Passes and partitions make up for each other: when 20 files may be open instead of 256,
        // the partitions fall from 24 to 6 and the passes rise from 6 to 22.
        for (const auto& c : cases)
        {
            const CountingPlan plan({c.k, c.nbSequences, c.nbNucleotides, c.valueSize, c.recordSize, c.memory, c.disk,
                                     c.freeDisk, c.files, 8, c.type});
            // c is a reference into the table, so its distance from the start is the number of the
            // case.
            CPPUNIT_ASSERT_MESSAGE(
                "case " + std::to_string(&c - cases),
                std::tie(plan.nbKmers, plan.kmersVolume, plan.maxDiskSpace, plan.nbPasses, plan.nbPartitions) ==
                    std::tie(c.nbKmers, c.volume, c.diskBudget, c.nbPasses, c.nbPartitions));
        }

        // What the threads buffer for the partitions keeps to the budget, down to a floor.
        const struct
        {
            // The length is the budget shared among cores, partitions and values of 8 bytes: 100 *
            // 2^20 / (64 * 164 * 8) = 1248. The first row would get far more and stops at 4096;
            // the last would get 50 and is raised to 64.
            std::uint64_t memory, nbCores, nbPartitions, bufferLength;
        } buffers[] = {{2000, 8, 4, 4096}, {100, 64, 164, 1248}, {20, 64, 816, 64}};
        for (const auto& b : buffers)
        {
            // The limit of open files is set high enough for the 816 partitions of the last row.
            const CountingPlan plan({.kmerSize = 31,
                                     .nbSequences = 1000000,
                                     .nbNucleotides = 100000000,
                                     .valueSize = 8,
                                     .recordSize = 16,
                                     .maxMemory = b.memory,
                                     .freeDiskSpace = 9999,
                                     .maxOpenFiles = 100000,
                                     .nbCores = b.nbCores});
            CPPUNIT_ASSERT_EQUAL(b.nbPartitions, plan.nbPartitions);
            CPPUNIT_ASSERT_EQUAL(b.bufferLength, plan.bufferLength);
        }
    }

    void reportsAndReopens()
    {
        {
            const Ref<Storage> storage = countsStorage();
            // In canonical form the reads give AACG twice (as CGTT and AACG), CAAC twice (as GTTG
            // and CAAC) and ACGT once. AC is shorter than k and adds none. One weak k-mer out of
            // three makes the 33.3 percent below.
            SortingCountAlgorithm<32> counting(storage.get(), newBank({"ACGTTG", "CAACG", "AC"}), 4, 2);
            // The verbosity is an input of the counting, so it must be set before execute.
            counting.getInput()->add(0, "-verbose", "2");
            ASSERT_HOLDS(outputOf(stderr, [&] { counting.execute(); }), "| counting kmers ");
            // The figures go into the storage before the scope lets go of it, so that a counting
            // made from the storage alone can give them again.
            storage->getGroup("zrk").addProperty("xml", counting.getInfo()->getXML());
        }

        const Ref<Storage> storage = StorageFactory(STORAGE_HDF5).create("counts", false, false);
        SortingCountAlgorithm<32> reopened(*storage);
        CPPUNIT_ASSERT_EQUAL(std::string("33.3"), reopened.getInfo()->getStr("kmers_percent_weak"));
        for (const char* key : {"config", "partition_type", "fill_partitions", "fill_solid_kmers"})
            CPPUNIT_ASSERT_MESSAGE(key, reopened.getInfo()->get(key) != nullptr);

        // A counting made empty must become usable by assignment, down to reading the solid
        // k-mers.
        SortingCountAlgorithm<32> assigned;
        assigned = reopened;
        const Abundances solid = {{"AACG", 2}, {"CAAC", 2}};
        CPPUNIT_ASSERT(abundancesOf(itemsOf(assigned.getSolidKmers()->iterator()), 4) == solid);

        Group& group = storage->getGroup("zrk");
        CPPUNIT_ASSERT_EQUAL(std::string("4"), group.getProperty("kmer_size"));
        CPPUNIT_ASSERT_EQUAL(std::size_t{1}, itemsOf(group.addCollection<NativeInt64>("cutoff").iterator()).size());
        CPPUNIT_ASSERT_EQUAL(std::int64_t{1}, group.addCollection<NativeInt64>("nbsolidsforcutoff").getNbItems());
        // A counting made from a storage has results but no bank to read, so it cannot run.
        ASSERT_FAILS_WITH("no bank", reopened.execute());
    }

    /// A compressed collection cannot tell its number of items, yet the statistics need it.
    void countsIntoCompressedStorage()
    {
        // The reads are those of reportsAndReopens without the short one: AACG and CAAC are solid,
        // ACGT is weak.
        const Ref<Storage> storage = countsStorage("counts", STORAGE_GZFILE);
        SortingCountAlgorithm<32> counting(storage.get(), newBank({"ACGTTG", "CAACG"}), 4, 2);
        counting.execute();
        CPPUNIT_ASSERT_EQUAL(std::int64_t{2}, counting.getInfo()->getInt("kmers_nb_solid"));
        CPPUNIT_ASSERT_EQUAL(std::int64_t{1}, counting.getInfo()->getInt("kmers_nb_weak"));
    }

    void sharesItsDirectory()
    {
        // Partitions use this name as well, so a counting must neither overwrite this file nor
        // remove it.
        writeFile("tmp.0", "the user's");

        const Reads reads[] = {sampleReads(300, 1), sampleReads(300, 2)};
        // Each thread fills its own element, so no lock is needed.
        std::vector<Kmer<32>::Count> solid[2];
        const auto count = [&](std::size_t i)
        {
            const Ref<Storage> storage = countsStorage(std::to_string(i));
            SortingCountAlgorithm<32> counting(storage.get(), newBank(reads[i], 10), 25, 20, 100, 1, 2);
            counting.execute();
            solid[i] = itemsOf(counting.getSolidKmers()->iterator());
        };
        {
            // The threads are joined at the end of this block. The assertions wait until then,
            // because an exception that leaves a thread's function ends the whole program.
            const std::jthread first(count, 0);
            const std::jthread second(count, 1);
        }

        for (const std::size_t i : {0, 1})
            CPPUNIT_ASSERT(abundancesOf(solid[i], 25) == solidAmong(countByStrings(reads[i], 25, 10), 20));
        CPPUNIT_ASSERT_EQUAL(std::string("the user's"), readFile("tmp.0"));
        CPPUNIT_ASSERT((filesHere() == std::set<std::string>{"0.h5", "1.h5", "tmp.0"}));
    }

    void reportsRefusedWrites()
    {
        // Each of the four partitions takes an eighth of the bytes of the solid k-mers; the histogram takes 160,000.
        const struct
        {
            StorageMode_e mode;
            std::size_t nbKmers;
            // The most bytes that one file may take. 100,000 k-mers make 1,600,000 bytes of solid
            // records and partitions of about 200,000 each, so 100,000 stops the partitions, while
            // 500,000 lets them pass and stops the solid k-mers. For 4,000 k-mers these sizes are
            // 64,000 and about 8,000, so that 159,000 stops the histogram alone.
            rlim_t limit;
            const char* file;
        } cases[] = {
            {STORAGE_FILE, 100000, 100000, "quorl-scratch-"}, // a full cache
            {STORAGE_FILE, 4000, 4000, "quorl-scratch-"},     // the last items, written by a destructor
            {STORAGE_FILE, 100000, 500000, "tmp.solid"},      {STORAGE_FILE, 4000, 30000, "tmp.solid"},
            {STORAGE_FILE, 4000, 159000, "tmp.histogram"},    {STORAGE_HDF5, 100000, 500000, "counts.h5"},
            {STORAGE_HDF5, 4000, 150000, "counts.h5"},
        };
        for (const auto& [mode, nbKmers, limit, file] : cases)
        {
            const Ref<Storage> storage = countsStorage("counts", mode);
            // A read of nbKmers + 30 letters holds nbKmers k-mers of size 31.
            SortingCountAlgorithm<32> counting(storage.get(), newBank({randomLetters(nbKmers + 30, 5)}), 31, 1, 100, 0,
                                               4);
            {
                // The limit ends with this block, before the storage is removed and the folder
                // inspected.
                const ResourceLimit fileSize(RLIMIT_FSIZE, limit);
                ASSERT_FAILS_WITH(file, counting.execute());
            }
            storage->remove();
            // Once the storage is removed, anything found here would be a scratch file that the
            // failed counting left.
            CPPUNIT_ASSERT(filesHere().empty());
        }
    }

    void missesAPartitionThatLostItems()
    {
        // Either the whole scratch folder goes, or the file keeps 800 bytes. These are 100 whole
        // values of 8 bytes, so the rest still reads well and the loss shows only in the number of
        // items.
        const std::function<void(const std::filesystem::path&)> losses[] = {
            [](const auto& file) { std::filesystem::remove_all(file.parent_path()); },
            [](const auto& file) { std::filesystem::resize_file(file, 800); }};
        for (const auto& lose : losses)
        {
            const Ref<Storage> storage = countsStorage();
            Interrupted<SortingCountAlgorithm<32>> counting(storage.get(), newBank(sampleReads(100, 1)), 21, 1);
            // The partition file exists by Step 2, so at(0) finds it.
            ASSERT_FAILS_WITH("items were lost",
                              counting.executeWith("Step 2", [&] { lose(scratchFiles("tmp.1").at(0)); }));
            // A counting that failed must not leave a storage that passes for a finished one.
            ASSERT_FAILS_WITH("no finished", SortingCountAlgorithm<32>{*storage});
        }
    }

    /// A partition file that cannot be removed only takes room: it is told on the standard error, and neither fails a
    /// counting that is done nor hides the failure that stopped one.
    void tellsOfPartitionsThatStay()
    {
        const Reads reads = sampleReads(100, 1);
        for (const bool fails : {false, true})
        {
            const Ref<Storage> storage = countsStorage();
            Interrupted<SortingCountAlgorithm<32>> counting(storage.get(), newBank(reads), 21, 1);
            // Stays empty until the partition file exists, which is in the middle of the counting.
            std::optional<Unremovable> stuck;
            const auto stick = [&]
            {
                stuck.emplace(scratchFiles("tmp.0").at(0));
                if (fails)
                    throw core::system::Exception("stopped");
            };
            std::string failure;
            const auto count = [&]
            {
                // The exception is caught here so that outputOf returns as usual, and the text
                // told can be checked along with the failure.
                try
                {
                    counting.executeWith("Step 2", stick);
                }
                catch (const core::system::Exception& exception)
                {
                    failure = exception.getMessage();
                }
            };
            const std::string told = outputOf(stderr, count);
            CPPUNIT_ASSERT(stuck);
            // Where the file could be removed after all, there is no complaint to look for.
            if (!stuck->isEffective())
                return;
            // The hold must end first, or the removal at the end of the round would fail as well.
            stuck.reset();

            CPPUNIT_ASSERT_EQUAL(std::string(fails ? "stopped" : ""), failure);
            const std::filesystem::path partition = std::filesystem::absolute(scratchFiles("tmp.0").at(0));
            ASSERT_HOLDS(told, "unable to remove file " + partition.string());
            ASSERT_HOLDS(told, "unable to remove the scratch folder " + partition.parent_path().string());
            if (!fails)
                CPPUNIT_ASSERT(abundancesOf(itemsOf(counting.getSolidKmers()->iterator()), 21) ==
                               countByStrings(reads, 21));
            // A partition left here could be the one that at(0) finds in the next round.
            std::filesystem::remove_all(partition.parent_path());
        }
    }

    void neverMixesTwoCountings()
    {
        const Reads reads = sampleReads(100, 1);
        // The refusal must hold at either threshold, and so not hang on how many k-mers came out
        // solid.
        for (const std::size_t threshold : {1, 1000})
        {
            const Ref<Storage> storage = countsStorage();
            SortingCountAlgorithm<32> first(storage.get(), newBank(reads), 31, threshold);
            // Made before the first one runs, so that its refusal has to come from execute and not
            // from the constructor.
            SortingCountAlgorithm<32> second(storage.get(), newBank(reads), 21, 1);
            first.execute();
            // The bytes are kept to show that a refused counting changes nothing in the file.
            const std::string content = readFile("counts.h5");
            ASSERT_FAILS_WITH("already holds", second.execute());
            ASSERT_FAILS_WITH("already holds", first.execute());
            CPPUNIT_ASSERT(readFile("counts.h5") == content);
        }

        // Item files start anew for each counting, and so cannot be reopened.
        const Ref<Storage> files = countsStorage("counts", STORAGE_FILE);
        SortingCountAlgorithm<32> counting(files.get(), newBank(reads), 31, 1);
        counting.execute();
        // The refusal must also spare the results: the solid k-mers of the first run are read from
        // the same object below.
        ASSERT_FAILS_WITH("only once", counting.execute());
        ASSERT_FAILS_WITH("no finished", SortingCountAlgorithm<32>{*files});
        CPPUNIT_ASSERT(abundancesOf(itemsOf(counting.getSolidKmers()->iterator()), 31) == countByStrings(reads, 31));
    }

    void refusesWhatItCannotCount()
    {
        const Ref<Storage> storage = countsStorage();
        // The largest k of span 32 is 31.
        ASSERT_FAILS_WITH("too low precision",
                          SortingCountAlgorithm<32>(storage.get(), newBank({randomLetters(100, 3)}), 32, 1).execute());
        // 4294967296 is 2^32, which would become 0 if it were cut to 32 bits.
        ASSERT_FAILS_WITH("threshold of 4294967296 is above 4294967295",
                          SortingCountAlgorithm<32>(storage.get(), newBank({"ACGT"}), 3, 4294967296).execute());
        ASSERT_FAILS_WITH(
            "8 open files is too low",
            CountingPlan({.valueSize = 8, .recordSize = 16, .maxMemory = 1, .maxOpenFiles = 8, .nbCores = 1}));

        // The storage has been through two refusals by now, which must leave no mark on it. This
        // threshold is the highest one accepted, and no k-mer reaches it.
        SortingCountAlgorithm<32> highest(storage.get(), newBank({"ACGT"}), 3, 4294967295);
        highest.execute();
        CPPUNIT_ASSERT_EQUAL(std::int64_t{0}, highest.getInfo()->getInt("kmers_nb_solid"));
        CPPUNIT_ASSERT(filesHere() == std::set<std::string>{"counts.h5"});
    }
};

QUORL_REGISTER_SUITE(CountingTest);

} // namespace quorl::tests
