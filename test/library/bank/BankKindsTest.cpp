/*
 * Checks that each kind of bank gives the same sequences in a plain walk and in batches handed to
 * a dispatcher. Sequences are turned into text records and gathered in multisets, because batches
 * may arrive in any order while duplicates must still count. The remaining checks cover how
 * wrapped banks tell which files they read, how a reference is cut into overlapping reads, and
 * what a bank keeps of an inserted sequence.
 */
#include <bank/Banks.hpp>

#include <quorl/bank/impl/BankComposite.hpp>
#include <quorl/bank/impl/BankFiltered.hpp>
#include <quorl/bank/impl/BankRandom.hpp>
#include <quorl/bank/impl/BankSplitter.hpp>
#include <quorl/kmer/impl/BankKmers.hpp>
#include <quorl/tools/designpattern/impl/Dispatcher.hpp>

#include <mutex>

namespace quorl::tests
{

using namespace core::bank;
using namespace core::bank::impl;

class BankKindsTest : public FolderFixture
{
    QUORL_SUITE(BankKindsTest);
    QUORL_CHECK(batchesMatchAPlainWalk);
    QUORL_CHECK(knowsWhichFilesItReads);
    QUORL_CHECK(splitsAReference);
    QUORL_CHECK(keepsInsertedSequences);
    CPPUNIT_TEST_SUITE_END();

    using Records = std::multiset<std::string>;

    // Joins index, comment, letters and quality, so that a field left over from another sequence
    // in a reused slot shows up as a difference.
    static std::string recordOf(const Sequence& sequence)
    {
        return std::to_string(sequence.getIndex()) + "|" + sequence.getComment() + "|" + spell(sequence) + "|" +
               sequence.getQuality();
    }

    static Records readInBatches(core::tools::dp::Iterator<Sequence>& iterator, std::size_t batchSize)
    {
        Records records;
        std::mutex lock;
        const auto collect = [&](const Sequence& sequence)
        {
            // The text is built before the lock is taken, so that threads wait for each other only
            // during the insertion.
            const std::string record = recordOf(sequence);
            const std::lock_guard guard(lock);
            records.insert(record);
        };
        core::tools::dp::impl::Dispatcher(4).iterate(&iterator, collect, batchSize);
        return records;
    }

    static IBank* everyOther(IBank* bank)
    {
        return new BankFiltered(bank, [](const Sequence& sequence) { return sequence.getIndex() % 2 == 0; });
    }

    void batchesMatchAPlainWalk()
    {
        const Texts reads = randomReads(300, 30);
        std::string fastq, binary;
        // Each step uses three reads, so 300 reads make 100 FASTQ records and 300 binary pieces.
        // The second read doubles as the quality string, and loses up to 28 letters in the binary
        // bank so that lengths vary.
        for (std::size_t i = 0; i < reads.size(); i += 3)
        {
            fastq += "@r" + std::to_string(i) + "\n" + reads[i] + "\n+\n" + reads[i + 1] + "\n";
            binary += blockOf({reads[i], reads[i + 1].substr(i % 29), reads[i + 2]});
        }
        writeFile("a.fa", fastaOf(reads));
        writeFile("a.fq.gz", gzipped(fastq));
        writeFile("a.bin", binary);
        writeFile("none", "");
        // Files may be empty or come in different formats: 0 + 100 + 300 + 0 + 300 = 700
        // sequences.
        writeFile("album", "none\na.fq.gz\na.bin\nnone\na.fa\n");

        // The slots of a batch pass from bank to bank, so those with qualities come before each of the others.
        const Ref<IBank> qualities = openBank("a.fq.gz");
        // Each bank stands beside its expected count. The splitter cuts a 30-letter reference into
        // windows of 7 that advance by 7 - 6 = 1, which gives 24 windows, 5 times over. The filter
        // keeps half of 600, and there are 4^4 = 256 k-mers of size 4.
        std::vector<std::pair<Ref<IBank>, std::size_t>> cases = {
            {openBank("none"), 0},
            {openBank("a.fa"), 300},
            {openBank("a.bin"), 300},
            {openBank("album"), 700},
            {newBank(reads), 300},
            {new BankSplitter(newBank(reads), 7, 6, 5), 24 * 5},
            {new BankDelegate(qualities.get()), 100},
            {everyOther(openBank("a.bin,a.fa").get()), 300},
            {new core::kmer::impl::BankKmers(4), 256},
        };
        // The loop runs over a copy, since `emplace_back` may move the elements of `cases`.
        for (const auto& [bank, count] : std::vector(cases))
            cases.emplace_back(new BankComposite({qualities.get(), bank.get()}), 100 + count);

        for (const auto& [bank, count] : cases)
        {
            // One iterator serves the plain walk and all the batch walks, so it must start afresh
            // each time. The sizes run from single items to 1000, more than the largest bank of
            // 800 holds.
            const Ref<core::tools::dp::Iterator<Sequence>> iterator = bank->iterator();
            Records walked;
            for (const Sequence& sequence : itemsOf(*iterator))
                walked.insert(recordOf(sequence));
            CPPUNIT_ASSERT_EQUAL_MESSAGE(bank->getId(), count, walked.size());
            for (const std::size_t batchSize : {1, 7, 100, 1000})
                CPPUNIT_ASSERT_MESSAGE(bank->getId(), readInBatches(*iterator, batchSize) == walked);
        }

        // The same seed makes two walks of a random bank comparable.
        BankRandom random(200, 30);
        BankRandom::Iterator iterator(random);
        Records walked;
        std::srand(1);
        for (const Sequence& sequence : itemsOf(iterator))
            walked.insert(recordOf(sequence));
        std::srand(1);
        CPPUNIT_ASSERT(readInBatches(iterator, 7) == walked);
        // A set drops repeated records, so 200 means that no two are alike.
        CPPUNIT_ASSERT_EQUAL(std::size_t{200}, std::set(walked.begin(), walked.end()).size());
    }

    void knowsWhichFilesItReads()
    {
        writeFile("a.fa", ">a\nACGT\n");
        writeFile("copy.fa", readFile("a.fa"));
        writeFile("b.bin", blockOf({"ACGT"}));
        writeFile("album", "b.bin\n");
        std::filesystem::create_symlink("a.fa", "soft");
        std::filesystem::create_hard_link("b.bin", "hard");

        // The question has to pass through a splitter, a filter and a composite, and through the
        // album to the file it lists.
        BankSplitter bank(everyOther(new BankComposite({newBank({"A"}), openBank("a.fa,album").get()})), 2, 1, 1);
        for (const char* path : {"a.fa", "./soft", "b.bin", "hard", "album"})
            CPPUNIT_ASSERT_MESSAGE(path, bank.readsFile(path));
        // The copy has the same content as a file that is read, but is another file.
        for (const char* path : {"copy.fa", "missing", "dummy", ".", ""})
            CPPUNIT_ASSERT_MESSAGE(path, !bank.readsFile(path));
    }

    void splitsAReference()
    {
        const auto split = [](IBank* reference, std::uint64_t size, std::uint64_t overlap, std::uint8_t coverage)
        { return readsOf(*Ref<IBank>(new BankSplitter(reference, size, overlap, coverage))); };

        // Starts advance by 4 - 1 = 3, to 0, 3 and 6, and the last piece may be short. Only the
        // first sequence of the bank serves as reference.
        CPPUNIT_ASSERT(split(newBank({"ACGTTGCA", "GGGG"}), 4, 1, 1) == (Texts{"ACGT", "TTGC", "CA"}));
        // After TTGC only the overlapping C is left, which makes no piece of its own. Coverage 2
        // then repeats the whole series.
        CPPUNIT_ASSERT(split(newBank({"ACGTTGC"}), 4, 1, 2) == (Texts{"ACGT", "TTGC", "ACGT", "TTGC"}));
        CPPUNIT_ASSERT(split(newBank({"ACGT"}), 4, 1, 1) == Texts{"ACGT"});
        CPPUNIT_ASSERT(split(newBank({"AC"}), 4, 1, 1) == Texts{"AC"});
        CPPUNIT_ASSERT(split(newBank({"ACGT"}), 4, 1, 0).empty());

        writeFile("in.bin", blockOf({"ACGTTGCA"}));
        CPPUNIT_ASSERT(split(openBank("in.bin").get(), 4, 1, 1) == (Texts{"ACGT", "TTGC", "CA"}));

        ASSERT_FAILS_WITH("no sequence", split(newBank({}), 4, 1, 1));
        ASSERT_FAILS_WITH("bank._readMeanSize > 0", split(newBank({"ACGT"}), 0, 0, 1));
        // An overlap as long as the read would make the start advance by 4 - 4 = 0.
        ASSERT_FAILS_WITH("bank._readMeanSize > bank._overlap", split(newBank({"ACGT"}), 4, 4, 1));
    }

    void keepsInsertedSequences()
    {
        BankStrings bank("AC", "", nullptr);
        {
            // The letters and the sequence are destroyed before the bank is read, so the bank must
            // own copies.
            const std::string letters = randomLetters(40, 1);
            Sequence sequence(letters.c_str());
            sequence.setComment("mine");
            sequence.setQuality("II");
            sequence.setIndex(9);
            bank.insert(sequence);
        }
        Texts records;
        for (const Sequence& sequence : itemsOf(bank.iterator()))
            records.push_back(recordOf(sequence));
        // Given strings get their position as index and in their comment, while the inserted
        // sequence keeps its own index, comment and quality, though the quality is shorter than
        // the letters.
        CPPUNIT_ASSERT(records == (Texts{"0|seq_0|AC|", "1|seq_1||", "9|mine|" + randomLetters(40, 1) + "|II"}));
        // Three sequences, 2 + 0 + 40 = 42 letters in total, and 40 in the longest.
        CPPUNIT_ASSERT(estimateOf(bank) == (Estimate{3, 42, 40}));
    }
};

QUORL_REGISTER_SUITE(BankKindsTest);

} // namespace quorl::tests
