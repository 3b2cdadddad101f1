/*
 * Walks banks of sequences through their iterators and compares counts, letters, comments and
 * sizes with values fixed by the sample files or by literals. A check mostly loops over its cases
 * and hands each to an `_aux` method, which opens the bank, iterates from first() to isDone() and
 * then tests the count. The checks share state that outlives them: the registry singleton, the
 * line size of BankFasta and the data folder, where the binary conversion writes for a while.
 * Files that a check creates are removed by that check.
 */
#include <Test.hpp>

#include <quorl/bank/impl/BankAlbum.hpp>
#include <quorl/bank/impl/BankBinary.hpp>
#include <quorl/bank/impl/BankComposite.hpp>
#include <quorl/bank/impl/BankFasta.hpp>
#include <quorl/bank/impl/BankFiltered.hpp>
#include <quorl/bank/impl/BankRandom.hpp>
#include <quorl/bank/impl/BankRegistery.hpp>
#include <quorl/bank/impl/BankSplitter.hpp>
#include <quorl/bank/impl/BankStrings.hpp>
#include <quorl/system/impl/System.hpp>
#include <quorl/tools/designpattern/impl/SubjectIterator.hpp>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <string>
#include <vector>

namespace quorl::tests
{

using namespace core::bank;
using namespace core::bank::impl;
using core::Ref;
using core::system::impl::System;
using core::tools::dp::Iterator;
using core::tools::dp::IteratorListener;
using core::tools::dp::impl::SubjectIterator;

/// The sequence banks and their registry, mostly over the sample files.
class TestBank : public Test
{
    // A method runs as a check only if it is listed here; the `_aux` methods take arguments and
    // are called by the checks. The suite runs in this order, so the factory added by
    // bank_checkRegistery2 is already registered when bank_registery_types asks for types.
    QUORL_SUITE(TestBank);
    QUORL_CHECK(bank_checkSample1);
    QUORL_CHECK(bank_checkSample2);
    QUORL_CHECK(bank_checkSample3);
    QUORL_CHECK(bank_checkComments);
    QUORL_CHECK(bank_checkBadUri);
    QUORL_CHECK(bank_checkSize);
    QUORL_CHECK(bank_checkNbFiles);
    QUORL_CHECK(bank_checkEstimateNbSequences);
    QUORL_CHECK(bank_checkProgress);
    QUORL_CHECK(bank_checkConvertBinary);
    QUORL_CHECK(bank_checkRegistery1);
    QUORL_CHECK(bank_checkRegistery2);
    QUORL_CHECK(bank_strings1);
    QUORL_CHECK(bank_sequence);
    QUORL_CHECK(bank_splitter_1);
    QUORL_CHECK(bank_random_1);
    QUORL_CHECK(bank_composite);
    QUORL_CHECK(bank_album1);
    QUORL_CHECK(bank_album2);
    QUORL_CHECK(bank_iteration);
    QUORL_CHECK(bank_datalinesize);
    QUORL_CHECK(bank_registery_types);
    CPPUNIT_TEST_SUITE_END();

public:
    /// Counts the reports of progress, each of which must be of a multiple of `modulo` sequences.
    struct ProgressFunctor : IteratorListener
    {
        // `modulo` must not be zero, since inc() takes a remainder by it.
        explicit ProgressFunctor(std::uint64_t modulo) : modulo(modulo) {}

        void inc(std::uint64_t current) override
        {
            ++nbCalls;
            CPPUNIT_ASSERT(current % modulo == 0);
        }

        // Stays readable after the functor has been removed from the iterator, which is how the
        // removal is checked.
        std::uint64_t nbCalls = 0;
        std::uint64_t modulo;
    };

    /// Keeps the sequences of even index.
    struct FilterFunctor
    {
        // Of 20 sequences with consecutive indexes, this keeps 10, the count that
        // bank_checkRegistery2 expects.
        bool operator()(const Sequence& sequence) const { return sequence.getIndex() % 2 == 0; }
    };

    // Runs before each check. The seed is the current time, so whatever draws from std::rand
    // differs between runs, and the checks must hold for any seed.
    void setUp() override { std::srand(static_cast<unsigned>(std::time(nullptr))); }

    void bank_checkSample1()
    {
        // The compressed file must give exactly the same sequences as the plain one, in both
        // comment modes.
        for (const char* name : {"sample1.fa", "sample1.fa.gz"})
        {
            bank_checkSample1_aux(DBPATH(name), BankFasta::Iterator::COMMENTS_ID_ONLY);
            bank_checkSample1_aux(DBPATH(name), BankFasta::Iterator::COMMENTS_FULL);
        }
    }

    void bank_checkSample1_aux(const std::string& filename, BankFasta::Iterator::CommentMode_e mode)
    {
        // Sequence i is this text rotated left by i letters: the first starts with "ARN", the
        // second with "RND".
        const char* const text = "ARNDCQEGHILKMFPSTWYV";
        // The word after the identifier shows only in full mode: "seq1 generic" against "seq1".
        const char* const suffix = mode == BankFasta::Iterator::COMMENTS_FULL ? " generic" : "";

        CPPUNIT_ASSERT(System::file().doesExist(filename) == true);
        BankFasta bank(filename);
        BankFasta::Iterator it(bank, mode);

        std::size_t i = 0;
        for (it.first(); !it.isDone(); it.next(), ++i)
        {
            // Names count from one while `i` counts from zero.
            const std::string buffer = "seq" + std::to_string(i + 1) + suffix;
            CPPUNIT_ASSERT(it->getComment().empty() == false);
            CPPUNIT_ASSERT(it->getComment().compare(buffer) == 0);
            CPPUNIT_ASSERT(it->getDataSize() == 20);
            // The remainder wraps around the end of the text: for i = 19, k = 0 gives 'V' and k =
            // 1 gives text[0], 'A'.
            for (std::size_t k = 0; k < 20; ++k)
                CPPUNIT_ASSERT(it->getData()[k] == text[(i + k) % 20]);
        }
        // The assertions of the loop prove nothing if it never runs, so the count is needed as
        // well.
        CPPUNIT_ASSERT(i == 20);
    }

    void bank_checkSample2() { bank_checkSample2_aux(DBPATH("sample2.fa")); }

    // Each sequence here has a comment and no letters. The iterator must still deliver it, with a
    // size of zero, rather than skip it.
    void bank_checkSample2_aux(const std::string& filename)
    {
        CPPUNIT_ASSERT(System::file().doesExist(filename) == true);
        BankFasta bank(filename);
        BankFasta::Iterator it(bank, BankFasta::Iterator::COMMENTS_ID_ONLY);

        std::size_t nbSeq = 0;
        for (it.first(); !it.isDone(); it.next(), ++nbSeq)
        {
            const std::string buffer = "seq" + std::to_string(nbSeq + 1);
            CPPUNIT_ASSERT(it->getComment().empty() == false);
            CPPUNIT_ASSERT(it->getComment().compare(buffer) == 0);
            CPPUNIT_ASSERT(it->getDataSize() == 0);
        }
        CPPUNIT_ASSERT(nbSeq == 20);
    }

    void bank_checkSample3()
    {
        bank_checkSample3_aux(DBPATH("sample.fastq"));
        bank_checkSample3_aux(DBPATH("sample.fastq.gz"));
    }

    void bank_checkSample3_aux(const std::string& filename)
    {
        CPPUNIT_ASSERT(System::file().doesExist(filename) == true);
        // Goes through the registry, which chooses the kind of bank from the file, so the rest
        // uses only the general bank and iterator interfaces.
        const Ref<IBank> bank = BankRegistery::singleton().createBank(filename);
        CPPUNIT_ASSERT(bank != NULL);
        const Ref<Iterator<Sequence>> it = bank->iterator();
        CPPUNIT_ASSERT(it != NULL);

        std::size_t nbSeq = 0;
        for (it->first(); !it->isDone(); it->next(), ++nbSeq)
            CPPUNIT_ASSERT(it->item().getDataSize() > 0);
        // The same count is due from the plain and the compressed file.
        CPPUNIT_ASSERT(nbSeq == 7);
    }

    void bank_checkComments()
    {
        bank_checkComments_aux(DBPATH("query.fa"));
        bank_checkComments_aux(DBPATH("query.fa.gz"));
    }

    // Reads one bank under the three comment modes. The sample must have a space in every comment,
    // or the full mode could not be told from the identifier alone.
    void bank_checkComments_aux(const std::string& filename)
    {
        CPPUNIT_ASSERT(System::file().doesExist(filename) == true);
        BankFasta bank(filename);

        {
            BankFasta::Iterator it(bank, BankFasta::Iterator::COMMENTS_DROPPED);
            for (it.first(); !it.isDone(); it.next())
                CPPUNIT_ASSERT(it->getComment().empty());
        }
        {
            BankFasta::Iterator it(bank, BankFasta::Iterator::COMMENTS_ID_ONLY);
            for (it.first(); !it.isDone(); it.next())
            {
                CPPUNIT_ASSERT(it->getComment().empty() == false);
                // strstr gives null when there is no space, so the comment must stop before the
                // first one.
                CPPUNIT_ASSERT(strstr(it->getComment().c_str(), " ") == 0);
            }
        }
        // The second pass opens a new iterator on the same bank, which must not have been used up
        // by the first.
        for (int pass = 0; pass < 2; ++pass)
        {
            BankFasta::Iterator it(bank, BankFasta::Iterator::COMMENTS_FULL);
            for (it.first(); !it.isDone(); it.next())
            {
                CPPUNIT_ASSERT(it->getComment().empty() == false);
                CPPUNIT_ASSERT(strstr(it->getComment().c_str(), " ") != 0);
            }
        }
    }

    void bank_checkBadUri()
    {
        // Building a bank on a missing file must not throw, as this line is outside any assertion.
        // The error is due when an iterator is opened.
        BankFasta b1("_dummy_bank_name_");
        BankFasta b2(DBPATH("sample1.fa"));

        CPPUNIT_ASSERT_THROW(BankFasta::Iterator(b1, BankFasta::Iterator::COMMENTS_FULL),
                             quorl::core::system::Exception);
        CPPUNIT_ASSERT_NO_THROW(BankFasta::Iterator(b2, BankFasta::Iterator::COMMENTS_FULL));
    }

    void bank_checkSize()
    {
        BankFasta b1(DBPATH("sample1.fa"));
        // Tied to the exact content of the sample. It is more than the 20 * 20 = 400 letters that
        // bank_checkSample1 finds, so it does not count letters alone.
        CPPUNIT_ASSERT(b1.getSize() == 710);
    }

    // A bank takes from 1 to 30 files: an empty list and a list of 31 must both be refused by the
    // constructor.
    void bank_checkNbFiles()
    {
        std::vector<std::string> filenames;
        // The braces matter: inside the macro, `BankFasta(filenames);` would be read as the
        // declaration of a variable called `filenames`.
        CPPUNIT_ASSERT_THROW(BankFasta{filenames}, quorl::core::system::Exception);

        // The list grows before each attempt, so lengths 1 to 30 are tried and the loop ends with
        // 30 names.
        while (filenames.size() < 30)
        {
            filenames.push_back(DBPATH("sample1.fa"));
            CPPUNIT_ASSERT_NO_THROW(BankFasta{filenames});
        }

        filenames.push_back(DBPATH("sample1.fa"));
        CPPUNIT_ASSERT_THROW(BankFasta{filenames}, quorl::core::system::Exception);
    }

    // An estimate is exact for this sample, and must grow in proportion to the number of files:
    // three copies give 60.
    void bank_checkEstimateNbSequences()
    {
        BankFasta b1(DBPATH("sample1.fa"));
        const std::int64_t estim1 = b1.estimateNbItems();
        CPPUNIT_ASSERT(estim1 == 20);

        // Stops at 30, the longest list that bank_checkNbFiles finds accepted.
        for (int i = 1; i <= 30; ++i)
        {
            // With parentheses the vector holds `i` copies of the one name.
            BankFasta b2(std::vector<std::string>(i, DBPATH("sample1.fa")));
            CPPUNIT_ASSERT(b2.estimateNbItems() == i * estim1);
        }
    }

    void bank_checkProgress()
    {
        // Twenty copies make 400 sequences and stay within the limit of 30 files.
        for (const std::size_t nbCopies : {1, 2, 10, 20})
        {
            BankFasta bank(std::vector<std::string>(nbCopies, DBPATH("sample1.fa")));
            for (const std::uint64_t modulo : {1, 2, 3, 5, 8, 13})
                bank_checkProgress_aux(bank, modulo);
        }
    }

    // Iterates twice over the same iterator, first with the listener attached and then without it.
    void bank_checkProgress_aux(BankFasta& b, std::uint64_t modulo)
    {
        SubjectIterator<Sequence> it(b.iterator(), modulo);
        // Held by a Ref here because nbCalls is still read after the listener has been removed.
        const Ref<ProgressFunctor> fct = new ProgressFunctor(modulo);

        it.addObserver(fct.get());
        countSequences(it);
        CPPUNIT_ASSERT(modulo > 0);
        CPPUNIT_ASSERT(fct->nbCalls > 0);
        // A division rounded up: 20 sequences by steps of 3 give (20 + 2) / 3 = 7 calls. It relies
        // on the estimate being the true number of sequences, as it is for this sample.
        CPPUNIT_ASSERT(fct->nbCalls == (b.estimateNbItems() + modulo - 1) / modulo);

        const std::uint64_t keepNbCalls = fct->nbCalls;
        // Once removed, the listener must hear nothing of a full second iteration.
        it.removeObserver(fct.get());
        countSequences(it);
        CPPUNIT_ASSERT(fct->nbCalls == keepNbCalls);
    }

    void bank_checkConvertBinary()
    {
        bank_checkConvertBinary_aux(DBPATH("reads1.fa"), true);
        // No size comparison here, since the source is itself compressed and its size says little
        // about the text.
        bank_checkConvertBinary_aux(DBPATH("reads1.fa.gz"), false);
        bank_checkConvertBinary_aux(DBPATH("reads2.fa"), true);
    }

    void bank_checkConvertBinary_aux(const std::string& filename, bool compareSizes)
    {
        // The result is written beside the sample, so the data folder must be writable.
        const std::string filenameBin = filename + ".bin";
        CPPUNIT_ASSERT(System::file().doesExist(filename) == true);

        BankFasta fasta(filename);
        BankBinary binary(filenameBin);
        BankFasta::Iterator it(fasta, BankFasta::Iterator::COMMENTS_FULL);
        for (it.first(); !it.isDone(); it.next())
            binary.insert(it.item());
        // Must come before the size is read, so that the file on disk holds all the inserted
        // sequences.
        binary.flush();

        CPPUNIT_ASSERT(System::file().doesExist(filenameBin) == true);
        // The binary form may take at most a quarter of the text: 1000 bytes of FASTA allow 250.
        if (compareSizes)
            CPPUNIT_ASSERT(System::file().getSize(filename) >= 4 * System::file().getSize(filenameBin));

        // A result of zero means that the file was removed; the next line confirms it.
        CPPUNIT_ASSERT(System::file().remove(filenameBin) == 0);
        CPPUNIT_ASSERT(System::file().doesExist(filenameBin) == false);
    }

    void bank_checkRegistery1() { bank_checkRegistery_aux("fasta", "sample1.fa", 20); }

    /// The factory stays registered, so this check can run only once in a process.
    void bank_checkRegistery2()
    {
        // The new factory builds its banks with the "fasta" one and passes their sequences through
        // the filter.
        const Ref<IBankFactory> factory = new BankFilteredFactory<FilterFunctor>("fasta");
        BankRegistery::singleton().registerFactory("customfasta", factory.get());
        bank_checkRegistery_aux("customfasta", "sample1.fa", 10);
    }

    // Creates the bank by way of the named factory, so the count depends on which factory the
    // registry returns for that name.
    void bank_checkRegistery_aux(const std::string& factoryName, const std::string& sampleName, std::uint64_t nbCheck)
    {
        IBankFactory* const factory = BankRegistery::singleton().getFactory(factoryName);
        CPPUNIT_ASSERT(factory != 0);
        const Ref<IBank> bank = factory->createBank(DBPATH(sampleName));
        CPPUNIT_ASSERT(bank != 0);

        const std::uint64_t nbSeq = countSequences(*bank);
        CPPUNIT_ASSERT(nbSeq == nbCheck);
    }

    void bank_strings1()
    {
        // The second table is the first one joined into a single text. Both total 48 letters, but
        // the longest sequence has 20 letters in one and 48 in the other.
        const char* const table1[] = {"ACTACGATCGATGTA", "TTAGAGCAGCGAG", "AGGGGCCCATTTCATCTATC"};
        const char* const table2[] = {"ACTACGATCGATGTATTAGAGCAGCGAGAGGGGCCCATTTCATCTATC"};
        const char* const table3[] = {
            "GATCCTCCCCAGGCCCCTACACCCAATGTGGAACCGGGGTCCCGAATGAAAATGCTGCTGTTCCCTGGAGGTGTTTTCCT",
            "GGACGCTCTGCTTTGTTACCAATGAGAAGGGCGCTGAATCCTCGAAAATCCTGACCCTTTTAATTCATGCTCCCTTACTC",
            "ACGAGAGATGATGATCGTTGATATTTCCCTGGACTGTGTGGGGTCTCAGAGACCACTATGGGGCACTCTCGTCAGGCTTC",
            "CGCGACCACGTTCCCTCATGTTTCCCTATTAACGAAGGGTGATGATAGTGCTAAGACGGTCCCTGTACGGTGTTGTTTCT",
            "GACAGACGTGTTTTGGGCCTTTTCGTTCCATTGCCGCCAGCAGTTTTGACAGGATTTCCCCAGGGAGCAAACTTTTCGAT",
        };

        // The entries are counted here, where the tables are still arrays. In the `_aux` method
        // the parameter is a pointer, for which ARRAY_SIZE would give a wrong number.
        bank_strings1_aux(table1, ARRAY_SIZE(table1));
        bank_strings1_aux(table2, ARRAY_SIZE(table2));
        bank_strings1_aux(table3, ARRAY_SIZE(table3));
    }

    void bank_strings1_aux(const char* const table[], std::uint64_t actualNumber)
    {
        // The expected figures come from the texts themselves, apart from the bank: 3 sequences,
        // 48 letters and a longest of 20 for the first table.
        std::uint64_t actualTotalSize = 0;
        std::uint64_t actualMaxSize = 0;
        for (std::uint64_t i = 0; i < actualNumber; ++i)
        {
            const std::uint64_t length = strlen(table[i]);
            actualTotalSize += length;
            actualMaxSize = std::max(actualMaxSize, length);
        }

        BankStrings bank(table, actualNumber);
        const Ref<Iterator<Sequence>> it = bank.iterator();

        std::uint64_t idx = 0;
        for (it->first(); !it->isDone(); it->next(), ++idx)
        {
            CPPUNIT_ASSERT((*it)->getIndex() == idx);
            CPPUNIT_ASSERT((*it)->getDataSize() == strlen(table[idx]));
            // Compares by length, so the letters need not be followed by a null character.
            CPPUNIT_ASSERT(memcmp((*it)->getDataBuffer(), table[idx], (*it)->getDataSize()) == 0);
        }
        CPPUNIT_ASSERT(idx == actualNumber);

        // Starting from zero, a figure that estimate() failed to set would not match.
        std::uint64_t number = 0;
        std::uint64_t totalSize = 0;
        std::uint64_t maxSize = 0;
        bank.estimate(number, totalSize, maxSize);
        CPPUNIT_ASSERT(number == actualNumber);
        CPPUNIT_ASSERT(totalSize == actualTotalSize);
        CPPUNIT_ASSERT(maxSize == actualMaxSize);
    }

    void bank_sequence()
    {
        const char* const buf = "ACTACGATCGATGTA";
        const Sequence s1(buf);

        CPPUNIT_ASSERT(s1.getDataSize() == 15);
        // Unlike the comparisons by length, strcmp needs the buffer to end with a null character.
        CPPUNIT_ASSERT(strcmp(s1.getDataBuffer(), buf) == 0);
    }

    void bank_splitter_1()
    {
        const char* const reference = "ATCCTCCCCAGGCCCCTACACCCAATGTGGAACCGGGGTCCCGAATGAAAATGCTGCTGTTCCCTGGAGGTGTTCT";
        // Reads of 20 letters that overlap by 5 start every 15 letters: at 0, 15, 30, 45 and 60.
        // The text has 76 letters, so the last read has only 16, and it already covers position
        // 75, where a sixth would start.
        const char* const check[] = {"ATCCTCCCCAGGCCCCTACA", "CTACACCCAATGTGGAACCG", "AACCGGGGTCCCGAATGAAA",
                                     "TGAAAATGCTGCTGTTCCCT", "TCCCTGGAGGTGTTCT"};
        const std::uint64_t readMeanSize = 20;
        const std::uint64_t overlap = 5;
        const std::uint8_t coverage = 1;

        const BankSplitter bank(new BankStrings(reference, nullptr), readMeanSize, overlap, coverage);
        const Ref<Iterator<Sequence>> it = new BankSplitter::Iterator(bank);

        std::size_t nbIter = 0;
        for (it->first(); !it->isDone(); it->next(), ++nbIter)
        {
            const std::string current = lettersOf(it->item());
            CPPUNIT_ASSERT(current == check[nbIter]);
        }
        CPPUNIT_ASSERT(nbIter == ARRAY_SIZE(check));
    }

    void bank_random_1()
    {
        // The largest case alone makes 100 * 1000000 letters, so these bounds set the running time
        // of the check.
        for (const std::uint64_t nbSequences : {1, 5, 10, 100})
        {
            for (const std::uint64_t length : {10, 100, 1000, 10000, 100000, 1000000})
                bank_random_aux(nbSequences, length);
        }
    }

    // Only the number of sequences and their lengths are compared, since the letters are random.
    void bank_random_aux(std::uint64_t nbSequences, std::uint64_t length)
    {
        const BankRandom bank(nbSequences, length);
        const Ref<Iterator<Sequence>> it = new BankRandom::Iterator(bank);

        std::uint64_t foundSequences = 0;
        for (it->first(); !it->isDone(); it->next(), ++foundSequences)
            CPPUNIT_ASSERT((*it)->getDataSize() == length);
        CPPUNIT_ASSERT(foundSequences == nbSequences);
    }

    void bank_composite()
    {
        const char* const table[] = {"ACTACGATCGATGTA", "TTAGAGCAGCGAG", "AGGGGCCCATTTCATCTATC"};

        // One bank for each text, so that the order of the sequences shows the order in which the
        // composite visits its banks.
        std::vector<IBank*> banks;
        for (const char* text : table)
            banks.push_back(new BankStrings(text, nullptr));
        BankComposite bankComposite(banks);
        const Ref<Iterator<Sequence>> it = bankComposite.iterator();

        std::size_t i = 0;
        for (it->first(); !it->isDone(); it->next())
        {
            const std::string data = lettersOf(it->item());
            // The index advances inside the assertion, so the count tested below depends on this
            // line.
            CPPUNIT_ASSERT(data == table[i++]);
        }
        CPPUNIT_ASSERT(i == ARRAY_SIZE(table));
        CPPUNIT_ASSERT(bankComposite.getNbItems() == ARRAY_SIZE(table));
    }

    void bank_album1()
    {
        const std::string albumUri = System::file().getTemporaryDirectory() + "/test_album.txt";
        // The name is fixed, and an album opened on an existing file takes the banks listed there,
        // as bank_album2 shows. A file left by an interrupted run would therefore raise the count.
        System::file().remove(albumUri);

        BankAlbum album(albumUri);
        // The constructor alone must create the file, before any bank is added.
        CPPUNIT_ASSERT(System::file().doesExist(albumUri) == true);

        // The album lies in another folder than the samples, so it is given their real paths.
        album.addBank(System::file().getRealPath(DBPATH("reads1.fa")));
        album.addBank(System::file().getRealPath(DBPATH("reads2.fa")));
        const std::uint64_t nbSeq = countSequences(album);
        // 100 sequences from reads1.fa, as in bank_iteration, and 1000 from reads2.fa.
        CPPUNIT_ASSERT(nbSeq == (100 + 1000));

        System::file().remove(albumUri);
        CPPUNIT_ASSERT(System::file().doesExist(albumUri) == false);
    }

    // Opens an album that is already filled and adds nothing to it, so the banks must come from
    // the file. It belongs to the samples and is not removed.
    void bank_album2()
    {
        const std::string albumUri = System::file().getRealPath(DBPATH("album.txt"));
        CPPUNIT_ASSERT(System::file().doesExist(albumUri) == true);

        BankAlbum album(albumUri);
        const std::uint64_t nbSeq = countSequences(album);
        CPPUNIT_ASSERT(nbSeq == (100 + 1000));
    }

    void bank_iteration()
    {
        BankFasta bank(DBPATH("reads1.fa"));
        const Ref<Iterator<Sequence>> it = new BankFasta::Iterator(bank, BankFasta::Iterator::COMMENTS_FULL);

        const std::uint64_t count = countSequences(*it);
        CPPUNIT_ASSERT(count == 100);
    }

    /// The last line size stays in force for the rest of the process.
    void bank_datalinesize()
    {
        // The text has 80 + 48 = 128 letters, a multiple of each size tried, so every line is
        // full. A size of 3 would leave a last line of 2 letters and fail the test of the line
        // length.
        const char* const sequence = "CGCTACAGCAGCTAGTTCATCATTGTTTATCAATGATAAAATATAATAAGCTAAAAGGAAACCGGGTATATGGCGCGCGA"
                                     "TTATATACGCGCGCTATATACGCGCTATCGATCGATCGAGCGACTAAT";

        for (const std::uint64_t dataLineSize : {1, 2, 4, 8, 16, 32, 64, 128})
            bank_datalinesize_aux(sequence, dataLineSize);
    }

    void bank_datalinesize_aux(const char* sequence, std::uint64_t dataLineSize)
    {
        BankStrings input(sequence, nullptr);

        const std::string outputFilename = System::file().getTemporaryDirectory() + "/foo.fa";
        System::file().remove(outputFilename);
        CPPUNIT_ASSERT(System::file().doesExist(outputFilename) == false);

        // A static member, so it applies to every BankFasta; it is set before the output bank
        // writes anything.
        BankFasta::_dataLineSize = dataLineSize;
        {
            // The block ends the life of the output bank before the file is read back, so that
            // nothing remains unwritten.
            BankFasta output(outputFilename);
            const Ref<Iterator<Sequence>> it = input.iterator();
            for (it->first(); !it->isDone(); it->next())
                output.insert(it->item());
        }

        if (std::ifstream file(outputFilename); file.is_open())
        {
            // Moves on through the whole text without going back at each line, so the joined lines
            // must give the original letters in order.
            const char* loop = sequence;
            for (std::string line; std::getline(file, line);)
            {
                // Comment lines are not bound by the line size.
                if (line.starts_with('>'))
                    continue;
                CPPUNIT_ASSERT(line.size() == dataLineSize);
                for (std::size_t i = 0; i < dataLineSize; ++i, ++loop)
                    CPPUNIT_ASSERT(line[i] == *loop);
            }
        }
        else
        {
            // Without this branch, a file that cannot be opened would pass with nothing compared.
            CPPUNIT_ASSERT(false);
        }

        System::file().remove(outputFilename);
        CPPUNIT_ASSERT(System::file().doesExist(outputFilename) == false);
    }

    void bank_registery_types()
    {
        const Ref<IBank> bank1 = BankRegistery::singleton().createBank(DBPATH("sample1.fa"));
        CPPUNIT_ASSERT(bank1 != 0);

        // FASTQ files are reported as "fasta" too, since one kind of bank reads both. The name
        // "customfasta" must not come up for sample1.fa, although that factory reads the same
        // file.
        CPPUNIT_ASSERT(BankRegistery::singleton().getType(DBPATH("album.txt")) == "album");
        CPPUNIT_ASSERT(BankRegistery::singleton().getType(DBPATH("sample1.fa")) == "fasta");
        CPPUNIT_ASSERT(BankRegistery::singleton().getType(DBPATH("sample.fastq")) == "fasta");
    }

private:
    // Calls first() itself, so an iterator can be counted again after reaching its end, as
    // bank_checkProgress_aux does. It is left at its end.
    static std::uint64_t countSequences(Iterator<Sequence>& it)
    {
        std::uint64_t count = 0;
        for (it.first(); !it.isDone(); it.next())
            ++count;
        return count;
    }

    static std::uint64_t countSequences(IBank& bank)
    {
        // The temporary Ref lasts until the end of the full expression, so the iterator stays
        // alive during the count.
        return countSequences(*Ref<Iterator<Sequence>>(bank.iterator()));
    }

    // Uses the size rather than a final null character, and returns a copy that stays valid when
    // the iterator moves on.
    static std::string lettersOf(const Sequence& sequence)
    {
        return std::string(sequence.getDataBuffer(), sequence.getDataSize());
    }
};

QUORL_REGISTER_SUITE(TestBank);

} // namespace quorl::tests
