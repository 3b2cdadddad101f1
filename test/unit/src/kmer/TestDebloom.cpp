/*
 * Runs three steps on one read and compares the outcome with a list of known k-mers: counting
 * finds the solid k-mers, a Bloom filter is filled with them, and deblooming finds the critical
 * false positives. The steps share one storage and run in this order, since the later two take the
 * solid k-mers of the first. The end of the test shows that the found and the expected set are
 * equal.
 */
#include <Test.hpp>

#include <quorl/bank/impl/BankStrings.hpp>
#include <quorl/kmer/impl/BloomAlgorithm.hpp>
#include <quorl/kmer/impl/DebloomAlgorithm.hpp>
#include <quorl/kmer/impl/SortingCountAlgorithm.hpp>

#include <cstring>
#include <iterator>
#include <set>

// The assertions compare the signed counts of collections with sizes.
#pragma GCC diagnostic ignored "-Wsign-compare"

namespace quorl::tests
{

using namespace core::kmer::impl;
using namespace core::tools::misc;
using namespace core::tools::storage::impl;
using core::Ref;
using core::bank::impl::BankStrings;

/// The Bloom filter of the solid k-mers and its critical false positives.
class TestDebloom : public Test
{
    QUORL_SUITE(TestDebloom);
    QUORL_CHECK(Debloom_check1);
    CPPUNIT_TEST_SUITE_END();

public:
    /// The expected k-mers depend on every sizing rule and hash function on the way, so this pins them all.
    void Debloom_check1()
    {
        using Type = Kmer<32>::Type;

        const std::size_t kmerSize = 11;
        // The two literals join into one sequence of 140 letters, which holds 140 - 11 + 1 = 130
        // k-mers. The count of solid k-mers below can match this only if none occurs twice.
        const char* const seqs[] = {"CGCTACAGCAGCTAGTTCATCATTGTTTATCAATGATAAAATATAATAAGCTAAAAGGAAACTATAAATA"
                                    "ACCATGTATAATTATAAGTAGGTACCTATTTTTTTATTTTAAACTGAAATTCAATATTATATAGGCAAAG"};
        const std::uint64_t values[] = {0xc0620, 0x288f40, 0x188f40, 0x2aaa29, 0x8000b,  0x200881, 0x288081,
                                        0x820db, 0x52e23,  0x2888f,  0xaaa8b,  0x28838d, 0x20000,  0xa93ab,
                                        0x2c18d, 0x2ba89,  0x183600, 0xea00b,  0x1a4ea0, 0xf8585};

        const Ref<Storage> storage = StorageFactory(STORAGE_HDF5).create("foo", true, true);

        SortingCountAlgorithm<32> sortingCount(storage.get(), new BankStrings(seqs, ARRAY_SIZE(seqs)), kmerSize, 1);
        sortingCount.execute();
        CPPUNIT_ASSERT(sortingCount.getSolidKmers()->getNbItems() == (strlen(seqs[0]) - kmerSize + 1));

        const float bitsPerKmer = DebloomAlgorithm<32>::getNbBitsPerKmer(kmerSize, DEBLOOM_ORIGINAL);
        BloomAlgorithm<32> bloom(*storage, sortingCount.getSolidKmers(), kmerSize, bitsPerKmer, 0, BLOOM_BASIC);
        bloom.execute();

        // Gets no filter as an argument, only the storage and the same kind BLOOM_BASIC, so the
        // filter is executed before.
        DebloomAlgorithm<32> debloom(*storage, sortingCount.getSolidKmers(), kmerSize, 1000, 0, BLOOM_BASIC,
                                     DEBLOOM_ORIGINAL);
        debloom.execute();
        CPPUNIT_ASSERT(debloom.getCriticalKmers()->getNbItems() == ARRAY_SIZE(values));

        // A set makes the order of the listing irrelevant. Each found k-mer must be an expected
        // one, and a duplicate among the 20 would leave checkValues smaller than okValues.
        const std::set<Type> okValues(std::begin(values), std::end(values));
        std::set<Type> checkValues;
        const Ref<core::tools::dp::Iterator<Type>> critical = debloom.getCriticalKmers()->iterator();
        for (critical->first(); !critical->isDone(); critical->next())
        {
            const auto lookup = okValues.find(critical->item());
            CPPUNIT_ASSERT(lookup != okValues.end());
            checkValues.insert(critical->item());
        }
        CPPUNIT_ASSERT(checkValues.size() == okValues.size());
    }
};

QUORL_REGISTER_SUITE(TestDebloom);

} // namespace quorl::tests
