/*
 * Runs the counting algorithm over short in-memory reads and compares the solid k-mers it leaves
 * in storage with known results. The first check compares only their number, over a table of
 * reads, k-mer sizes and thresholds. The other two walk the k-mers with their type fixed at
 * compile time and also through a variant, and compare sums over both walks. The storage is
 * created first, then the algorithm, whose execute() must run before its info or its solid k-mers
 * are read.
 */
#include <Test.hpp>

#include <quorl/bank/impl/BankStrings.hpp>
#include <quorl/kmer/impl/SortingCountAlgorithm.hpp>
#include <quorl/tools/collections/impl/IteratorFile.hpp>
#include <quorl/tools/designpattern/impl/IteratorVariant.hpp>
#include <quorl/tools/designpattern/impl/PairedIterator.hpp>
#include <quorl/tools/math/Integer.hpp>

#include <set>

namespace quorl::tests
{

using namespace core::kmer::impl;
using namespace core::tools::storage::impl;
using core::Ref;
using core::bank::IBank;
using core::bank::impl::BankStrings;
using core::tools::collections::impl::IteratorFile;
using core::tools::dp::Iterator;
using core::tools::dp::impl::PairedIterator;
using core::tools::math::Integer;

namespace
{

// Holds 27 bases, so by length - k + 1 it has one k-mer of 27 and two of 26. The expected counts
// in ZRK_check1 rest on this length.
constexpr char SHORT_READ[] = "GATCCTCCCCAGGCCCCTACACCCAAT";

// The three long reads differ, and their few repeated k-mers make the counts in ZRK_check1 fall as
// the threshold rises. Changing a single base can shift those counts. The first 630 bases also
// feed ZRK_check3.
constexpr char LONG_READ_1[] =
    "CGCTACAGCAGCTAGTTCATCATTGTTTATCAATGATAAAATATAATAAGCTAAAAGGAAACTATAAATAACCATGTATAATTATAAGTAGGTACCTATTTTTTTATTTT"
    "AAACTGAAATTCAATATTATATAGGCAAAGACTTAGATGTAAGATTTCGAAGACTTGGATGTAAACAACAAATAAGATAATAACCATAAAAATAGAAATGAACGATATTA"
    "AAATTAAAAAATACGAAAAAACTAACACGTATTGTGTCCAATAAATTCGATTTGATAATTAGGTAACAATTTAACGTTAAAACCTATTCTTTTATTATCCGAAAATCCGT"
    "CGTGGAATTTGTATTAGCTTTTTTTCTACATTACCCGTTTGCGAGACAGGTGGGGTCAGACGTAGACGTAGTCTCTGGAGTCAAGACGAAATTTTACATTTCACAATTTC"
    "CTATAGGCCGAGCAAAATTTATTAAGAACCCACAGGCATCATTACGTTTTCTTGCACAGAAGACTTCACGCTGAAGTCATTGGGCTATATTTCAACGAGACGTCTGTTGG"
    "TTTATAAAGGGCTATATTTATACAAGAATAGGAGTATGGCAGTATGCTAGGCTGGTATGTAGTACGTATACCTCCTAAGCCGAAAGGCAGTAAGTGACGATGTAATAGTT"
    "TTGAGGAAAATTACTTTTTCTGAATAATATTTTTATTTTTGTTTGCATTTTGTTAAAATTATTTACTAAATTAATGATTCTCATATGTTTTTTCATAGATTTGATGAACT"
    "ACTGTACCATCTGATTAGCGCATGGTCATAGCTGTTTCCTGTGTGAAATTGTTATCCGCTCACAATTCCACACAACATACGAGCCGGAGCATAAAGTGTAAAGCCTGGGG"
    "TGCCTAATGAGTGAGCTACTCACATAATTGCGTGCGCTCACTGCCCGCTTTCCAGTCGGAAACCTGTCGTGCCAGCTGCATTATTGATCCGCCACGCCCCGGGGAAAGT";

constexpr char LONG_READ_2[] =
    "GTCTTCATTCAGCTGTTCTCATGATAACTAGTAATTCCTTGCTAACAATTTTTACTGAGTAGCAACCAATTAATGTTGCCAGAATTTCATAATTGAATTTGAATTTTTTA"
    "TTTTTTCCTTGATTATGCTTCAAACTCTATGTAGTTATTTAGAGTCAATAATATTAAAGCAATCTTAATATTAACTCATTTATTTCTGATTGGCCATATTTATTTAATTC"
    "TCAACAATAATAATGATAAGTATAATAATATATTTAACTTAATAACATTTTAATCATTTTATTTTTGTTTGTTGTGATTTTTGGACGTTGTGGTAAATAAGAAGTTTTAA"
    "GCTTATATTAATATGTTTTACTTTTTATTTCTTAATACGAATTTAATTACCTACCCATTATATTAAGTATATGTTTTGGAATTCTTTCTGTAAAAATGTGTTTTAAATAT"
    "TTTACACTTAATTATGTAGGTACCTATACATTTTTAAACTTATCGTATAATTCTTTTAATGGTTAAATCATACAAATTAATGTGTAGAGAATAGTTTTTATAAGACTCGT"
    "TGTCAATACGTACGCATAATATAAAAAAACTGACATGTTTTAGTAAGTCGTTTTGATGCATAATAGGATTTTTACCTTTTAAAGTCTCAAGTTTTCATACAGTGGTACCT"
    "CTATATAGAACACGTTAGGCTTTACGGGGTCATTATTTCTGTTCCGATATTTTTAATGGCATAAAACTATAAACAATAACCGGTATGTATAAATGGTAC";

constexpr char LONG_READ_3[] =
    "ACCTGAAGCAGTAGTTCATCATATTGCGACTGCAGAATCGATGATAAAGTGGCTTTTAGATCTAAAAGCCAATACAAAACTGAAGGAATTTGATTTGATGGATTTTAATT"
    "TTGAAAATGGATTATGATTGTCGATTGATTAACAAGTTTACTAGGTTTGAATAGAGGTGATTCTTAATATTTCAAATATTTGAATGTCATGATGAATATTATAATTTATA"
    "ATTAAAAAATATCATATTTTATTCATGGATATCAAAGCTGAAAAAATAGATATTCAAAATCGCCTTTATAATAACCTATCATAAACTAATTAATCAATTAAATTCAGTTT"
    "TAAAAATTTAAATCCGACAAATAAAATTCCTTCAGCTCTGTCTGGGATTTTGGTCGAAAAATTTTAAATCGAAAAAAGTTTATCTTATTCATAATATCATTGCCAATGAT"
    "ATTAAAATTAATTAACAACGAATACAAATAACGTCCGACCTGTATATTGCGGGCCAACTGTTTTTATAGGAAATGTTGACCGAAAACTATTACAGATTAGATGTGTGTGT"
    "GTTTACCCTGTACAAAAATACAAGTACTATTACAACACATCATTATGTTAAATTGCCTCTATATTAATTTCTTTAAAACACGACCAACTGCACATTAAAGTAGTTTATTT"
    "AGTACTACAGTAGATTAAATTCATTTTTGACGAAAAATTGCATTTGAAAATGGCCATTGTGTGTATAAATATTGTATACTAATATAACTCTAAATAAAGGTTTCCAGTAC"
    "CAAAGAACCAAATTTTTAATTACAACCAAAATAACTAAATCGTATTCTTTGTTAAATAGTTAAGTTTTTCGCCGATTGCTGTGCTTGACAGTCTCCTCAATTCAGAATTT"
    "CATGTAAAATAAAAATAGCGTACATATAATGGATTGCTGTGGCATTTGGTTTGATTAATCCCAAATATTGATTCCAAATATCTATTAGCCTATTGTACCCCGGAGTACCG";

/// Walks a file of counted k-mers whose width is known only at run time.
using GenericIterator = core::tools::dp::impl::IteratorVariant<IteratorFile, Kmer<32>::Count, Kmer<64>::Count,
                                                               Kmer<96>::Count, Kmer<128>::Count>;

Ref<Storage> newStorage(StorageMode_e mode)
{
    // Every check uses this same name, so two storages must not be alive at once. Each helper
    // holds its own in a local Ref and gives it up on return.
    return StorageFactory(mode).create("foo", true, true);
}

} // namespace

/// The value of a counted k-mer of any width.
struct Functor_getValue : boost::static_visitor<Integer>
{
    // One template covers the four Count types of the variant. The result type is the same for all
    // of them, so the width no longer shows in the caller's code.
    template <typename Count>
    Integer operator()(const Count& count) const
    {
        return Integer(count.value);
    }
};

/// The counting of solid k-mers.
class TestZRK : public Test
{
    QUORL_SUITE(TestZRK);
    QUORL_CHECK(ZRK_check1);
    QUORL_CHECK(ZRK_check2);
    QUORL_CHECK(ZRK_check3);
    CPPUNIT_TEST_SUITE_END();

public:
    /// The number of solid k-mers follows the reads, the k-mer size and the threshold.
    void ZRK_check1()
    {
        // The same read three times: taking the first nbReads of them gives each of its k-mers
        // exactly nbReads occurrences.
        const char* const copies[] = {SHORT_READ, SHORT_READ, SHORT_READ};
        const char* const longReads[] = {LONG_READ_1, LONG_READ_2, LONG_READ_3};
        // A k-mer is solid when it occurs at least abundance times, so two copies give both
        // 26-mers at threshold 2 and none at 3. For one k, the long-read rows add up to the number
        // of k-mer positions: 2540 + 151 + 18 + 3 + 2 = 2714 for k = 9, and 2667 + 41 = 2708 for k
        // = 11. That is six fewer, because each of the three reads loses two positions.
        const struct
        {
            const char* const* reads;
            std::size_t nbReads;
            std::size_t kmerSize;
            std::size_t abundance;
            std::int64_t nbSolids;
        } cases[] = {
            {copies, 1, 27, 1, 1},       {copies, 1, 26, 1, 2},     {copies, 1, 27, 2, 0},
            {copies, 1, 26, 2, 0},       {copies, 2, 27, 1, 1},     {copies, 2, 26, 1, 2},
            {copies, 2, 27, 2, 1},       {copies, 2, 26, 2, 2},     {copies, 2, 27, 3, 0},
            {copies, 2, 26, 3, 0},       {copies, 3, 27, 1, 1},     {copies, 3, 26, 1, 2},
            {copies, 3, 27, 2, 1},       {copies, 3, 26, 2, 2},     {copies, 3, 27, 3, 1},
            {copies, 3, 26, 3, 2},       {copies, 3, 27, 4, 0},     {copies, 3, 26, 4, 0},
            {longReads, 3, 9, 1, 2540},  {longReads, 3, 9, 2, 151}, {longReads, 3, 9, 3, 18},
            {longReads, 3, 9, 4, 3},     {longReads, 3, 9, 5, 2},   {longReads, 3, 9, 6, 0},
            {longReads, 3, 11, 1, 2667}, {longReads, 3, 11, 2, 41}, {longReads, 3, 11, 3, 0},
            {longReads, 3, 13, 1, 2690}, {longReads, 3, 13, 2, 12}, {longReads, 3, 13, 3, 0},
            {longReads, 3, 15, 1, 2691}, {longReads, 3, 15, 2, 5},  {longReads, 3, 15, 3, 0},
        };
        for (const auto& [reads, nbReads, kmerSize, abundance, nbSolids] : cases)
            ZRK_check1_aux(reads, nbReads, kmerSize, abundance, nbSolids);
    }

    /// The solid k-mers of one read are the expected canonical values, also when read without knowing their width.
    void ZRK_check2() { ZRK_check2_aux<32>(); }

    /// Reading with and without knowing the width gives the same hashes.
    void ZRK_check3()
    {
        // 630 bases give 630 - 15 + 1 = 616 positions, and threshold 1 makes each distinct k-mer
        // found there solid.
        const Ref<IBank> bank = new BankStrings(std::string(LONG_READ_1, 630).c_str(), nullptr);
        ZRK_check3_aux<32>(bank.get(), 15, 1);
    }

private:
    void ZRK_check1_aux(const char* const reads[], std::size_t nbReads, std::size_t kmerSize, std::size_t abundance,
                        std::int64_t checkNbSolids)
    {
        // Each row gets a storage of its own, released on return before the next row asks for the
        // same name.
        const Ref<Storage> storage = newStorage(STORAGE_HDF5);
        SortingCountAlgorithm<32> zrk(storage.get(), new BankStrings(reads, nbReads), kmerSize, abundance);
        zrk.execute();
        // The number comes from the statistics that execute() fills under this key; the k-mers
        // themselves are not read here.
        CPPUNIT_ASSERT(checkNbSolids == zrk.getInfo()->getInt("kmers_nb_solid"));
    }

    template <std::size_t span>
    void ZRK_check2_aux()
    {
        using Type = typename Kmer<span>::Type;
        using Count = typename Kmer<span>::Count;

        // The iterator is cast to IteratorFile further down, and this storage mode is the one
        // expected to give that type.
        const Ref<Storage> storage = newStorage(STORAGE_FILE);
        // 35 bases at k = 31 give 35 - 31 + 1 = 5 k-mers, one for each value in okValues.
        // Threshold 1 keeps k-mers that occur just once.
        SortingCountAlgorithm<span> zrk(storage.get(), new BankStrings("GATCGATTCTTAGCACGTCCCCCCCTACACCCAAT", nullptr),
                                        31, 1);
        zrk.execute();

        const std::set<Type> okValues = {0x32729a3479555845, 0x9ca68d1e5556115, 0x2729a34795558454, 0x1ca68d1e55561150,
                                         0xafee3fff1ed8309};
        std::set<Type> checkValues;
        std::uint64_t checksum = 0;

        const Ref<Iterator<Count>> kmers = zrk.getSolidKmers()->iterator();
        for (kmers->first(); !kmers->isDone(); kmers->next())
        {
            const Type value = kmers->item().value;
            // The lookup rejects an unexpected value, and the set size compared after the loop
            // shows that none is missing. The order in which the k-mers arrive does not matter.
            const auto lookup = okValues.find(value);
            CPPUNIT_ASSERT(lookup != okValues.end());
            checkValues.insert(value);
            // A 31-mer at two bits a base takes 62 bits, so one 64-bit word holds the whole value.
            checksum += value.word(0);
        }
        // The five expected values add up to exactly this without passing 2^64, so the wide sum
        // further down can be compared with the same constant.
        CPPUNIT_ASSERT(checksum == 0x8b0c176c3b43d207);
        CPPUNIT_ASSERT(checkValues.size() == okValues.size());

        // The variant takes the concrete IteratorFile, not the abstract Iterator, hence the cast.
        // The pointer is borrowed: kmers still owns the iterator.
        auto* const solid = dynamic_cast<IteratorFile<Count>*>(kmers.get());
        CPPUNIT_ASSERT(solid != 0);

        GenericIterator generic;
        // This assignment settles which of the four widths the variant holds, so it must come
        // before first().
        generic = *solid;
        Integer checksumGeneric = Type(0);
        for (generic.first(); !generic.isDone(); generic.next())
            checksumGeneric += boost::apply_visitor(Functor_getValue(), generic.item());
        CPPUNIT_ASSERT(checksumGeneric == Integer(Type(0x8b0c176c3b43d207)));
    }

    template <std::size_t span>
    void ZRK_check3_aux(IBank* bank, std::size_t kmerSize, std::size_t abundance)
    {
        using Type = typename Kmer<span>::Type;
        using Count = typename Kmer<span>::Count;
        // Cuts each hash to at most 0x11111, which is 69905. Even 616 k-mers then add up to no
        // more than 43061480, far from overflowing 64 bits.
        constexpr std::uint64_t HASH_MASK = 0x11111;

        Integer::getType() = 1;

        const Ref<Storage> storage = newStorage(STORAGE_FILE);
        SortingCountAlgorithm<span> zrk(storage.get(), bank, kmerSize, abundance);
        zrk.execute();

        const Ref<Iterator<Count>> kmers = zrk.getSolidKmers()->iterator();
        auto* const solid = dynamic_cast<IteratorFile<Count>*>(kmers.get());
        CPPUNIT_ASSERT(solid != 0);

        GenericIterator generic;
        generic = *solid;
        // Both sides come from the same file of solid k-mers and advance together, so the two
        // halves of a pair should be the same k-mer.
        PairedIterator<Iterator, Count, GenericIterator::Item> pairs(solid, &generic);

        std::uint64_t checksum1 = 0;
        Integer checksum2 = Type(0);
        for (pairs.first(); !pairs.isDone(); pairs.next())
        {
            const auto& [typed, variant] = pairs.item();
            checksum1 += hash1(typed.value, 0) & HASH_MASK;
            // The hash is masked before it is wrapped in Type, so both sums add the same small
            // numbers as long as the hashes agree.
            checksum2 += Type(hash1(boost::apply_visitor(Functor_getValue(), variant), 0) & HASH_MASK);
        }
        CPPUNIT_ASSERT(checksum2 == Integer(checksum1));
    }
};

QUORL_REGISTER_SUITE(TestZRK);

} // namespace quorl::tests
