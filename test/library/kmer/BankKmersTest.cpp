/*
 * Checks a bank that serves all k-mers of one size as sequences. The first check builds the full
 * list letter by letter and compares it with what several threads read, for each size from 0 to 5.
 * The others cover the figures that the bank gives without being read, and the calls and sizes
 * that it refuses.
 */
#include <Strings.hpp>
#include <Support.hpp>

#include <quorl/kmer/impl/BankKmers.hpp>
#include <quorl/tools/designpattern/impl/Dispatcher.hpp>

#include <map>
#include <mutex>
#include <utility>

namespace quorl::tests
{

using core::bank::Sequence;
using core::kmer::impl::BankKmers;

class BankKmersTest : public FolderFixture
{
    QUORL_SUITE(BankKmersTest);
    QUORL_CHECK(threadsReadEveryKmerOnce);
    QUORL_CHECK(figuresAreExact);
    QUORL_CHECK(refusesWritingAndLargeSizes);
    CPPUNIT_TEST_SUITE_END();

public:
    void threadsReadEveryKmerOnce()
    {
        // The one k-mer of size 0 is the empty string, so k = 0 expects a single empty sequence.
        std::vector<std::string> kmers = {""};
        for (std::size_t k = 0; k <= 5; ++k)
        {
            std::multimap<std::string, std::string> expected;
            for (std::size_t i = 0; i < kmers.size(); ++i)
                expected.emplace("seq_" + std::to_string(i), kmers[i]);

            // A multimap keeps a k-mer that is read twice, which then breaks the equality below.
            std::multimap<std::string, std::string> found;
            std::mutex mutex;
            const auto record = [&](Sequence& sequence)
            {
                const std::lock_guard lock(mutex);
                found.emplace(sequence.getComment(),
                              std::string_view(sequence.getDataBuffer(), sequence.getDataSize()));
            };
            BankKmers bank(k);
            BankKmers::Iterator iterator(bank);
            core::tools::dp::impl::Dispatcher(4).iterate(&iterator, record, 7);
            CPPUNIT_ASSERT_MESSAGE("k = " + std::to_string(k), found == expected);

            // The old list moves into the temporary that the loop reads, so appending to kmers
            // cannot disturb it. Entry i makes the entries from 4i to 4i + 3.
            for (const std::string& shorter : std::exchange(kmers, {}))
                for (const char letter : LETTERS)
                    kmers.push_back(shorter + letter);
        }
    }

    void figuresAreExact()
    {
        BankKmers bank(3);
        std::uint64_t number = 0, totalSize = 0, maxSize = 0;
        bank.estimate(number, totalSize, maxSize);
        CPPUNIT_ASSERT(number == 64 && totalSize == 192 && maxSize == 3);
        CPPUNIT_ASSERT_EQUAL(std::string("Kmers3"), bank.getId());
        // 4^31 = 2^62 still fits a signed 64-bit number.
        CPPUNIT_ASSERT_EQUAL(std::int64_t{1} << 62, BankKmers(31).getNbItems());
    }

    void refusesWritingAndLargeSizes()
    {
        ASSERT_FAILS_WITH("Can't insert sequence to BankKmers", BankKmers(3).insert(Sequence("ACG")));
        ASSERT_FAILS_WITH("Can't flush BankKmers", BankKmers(3).flush());
        ASSERT_FAILS_WITH("too low precision", BankKmers(32));
    }
};

QUORL_REGISTER_SUITE(BankKmersTest);

} // namespace quorl::tests
