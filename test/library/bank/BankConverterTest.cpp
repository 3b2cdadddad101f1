/*
 * Converts text banks into binary ones, and checks both the pieces read back and the reported
 * figures. The conversion splits each sequence at its N letters and drops pieces shorter than the
 * given minimum. The other checks look at what remains on disk: no output when there is nothing to
 * write or a step fails, and an unchanged input when input and output are the same file.
 */
#include <bank/Banks.hpp>

#include <quorl/bank/impl/BankConverterAlgorithm.hpp>

namespace quorl::tests
{

using namespace core::bank;
using namespace core::bank::impl;
using namespace core::tools::storage::impl;

class BankConverterTest : public FolderFixture
{
    QUORL_SUITE(BankConverterTest);
    QUORL_CHECK(convertsAndReports);
    QUORL_CHECK(leavesNoFileWithoutPieces);
    QUORL_CHECK(sparesItsInput);
    QUORL_CHECK(leavesNoFileAfterAFailure);
    CPPUNIT_TEST_SUITE_END();

    void convertsAndReports()
    {
        // With a minimum of 4, the first read gives ACGT, TTGCA and a dropped AC, the second gives
        // nothing, and the third stays whole.
        writeFile("in.fa", fastaOf({"ACGTNNTTGCANAC", "NNNNNN", "GGGG"}));
        BankConverterAlgorithm converter(openBank("in.fa").get(), 4, "out.bin");
        converter.getInput()->add(0, "-verbose", "2");
        ASSERT_HOLDS(outputOf(stderr, [&] { converter.execute(); }), "Bank: fasta to binary");
        CPPUNIT_ASSERT(readsOf(*converter.getOutputBank()) == (Texts{"ACGT", "TTGCA", "GGGG"}));

        const auto& info = *converter.getInfo();
        Texts values;
        for (const char* key : {"input", "sequences_number", "sequences_size", "output_size", "ratio"})
            values.push_back(info.getStr(key));
        // The input has 14 + 6 + 4 = 24 letters, N included. The output is one block: 4 bytes for
        // its size, then a 4-byte count and packed letters for each piece, so 4 + 5 + 6 + 5 = 20
        // bytes, and 24 / 20 = 1.200.
        CPPUNIT_ASSERT(values == (Texts{"in.fa", "3", "24", "20", "1.200"}));
        CPPUNIT_ASSERT(info.get("conversion") != nullptr);

        // A converter made from a storage takes its report from the saved XML and has no output
        // bank.
        const Ref<Storage> storage = StorageFactory(STORAGE_HDF5).create("graph", true, false);
        storage->getGroup("bankconverter").addProperty("xml", info.getXML());
        BankConverterAlgorithm reloaded(*storage);
        reloaded.execute();
        CPPUNIT_ASSERT(reloaded.getOutputBank() == nullptr);
        CPPUNIT_ASSERT(reloaded.getInfo()->getKeys() == info.getKeys());
        CPPUNIT_ASSERT_EQUAL(std::string("1.200"), reloaded.getInfo()->getStr("ratio"));

        BankConverterAlgorithm(converter.getOutputBank(), 5, "again.bin").execute();
        CPPUNIT_ASSERT(readFile("again.bin") == blockOf({"TTGCA"}));
    }

    void leavesNoFileWithoutPieces()
    {
        // The ratio divides by an output of zero bytes: 3 / 0 gives "inf" and 0 / 0 gives "nan".
        for (const auto& [reads, ratio] : {std::pair{Texts{"ACG"}, "inf"}, std::pair{Texts{}, "nan"}})
        {
            // An older output must disappear too, not just stay unwritten.
            writeFile("out.bin", blockOf({"ACGT"}));
            BankConverterAlgorithm converter(newBank(reads), 4, "out.bin");
            converter.execute();
            CPPUNIT_ASSERT(filesHere().empty());
            CPPUNIT_ASSERT_EQUAL(std::string(ratio), converter.getInfo()->getStr("ratio"));
        }
    }

    void sparesItsInput()
    {
        const std::string content = blockOf({"ACGT"});
        writeFile("in.bin", content);
        // The output is spelled "./in.bin", so neither input matches it by name; the files
        // themselves must be compared.
        std::filesystem::create_symlink("in.bin", "link");
        for (const char* input : {"in.bin", "link"})
        {
            ASSERT_FAILS_WITH("own input", BankConverterAlgorithm(openBank(input).get(), 4, "./in.bin").execute());
            CPPUNIT_ASSERT(readFile("in.bin") == content);
        }
    }

    void leavesNoFileAfterAFailure()
    {
        // Long enough for blocks to be written, and for the estimate not to reach the end.
        const Texts reads = randomReads(20'000, 100);
        const std::string gzip = gzipped(fastaOf(reads));
        // The cut leaves a valid start, so the failure comes only once reading is under way.
        writeFile("in.gz", gzip.substr(0, gzip.size() - 100));
        BankConverterAlgorithm converter(openBank("in.gz").get(), 31, "out.bin");
        ASSERT_FAILS_WITH("gzip file in.gz", converter.execute());
        CPPUNIT_ASSERT(!std::filesystem::exists("out.bin"));

        writeFile("in.gz", gzip);
        {
            const ResourceLimit limit(RLIMIT_FSIZE, 200'000);
            ASSERT_FAILS_WITH("disk full?", converter.execute());
        }
        CPPUNIT_ASSERT(!std::filesystem::exists("out.bin"));

        // The same converter succeeds once the limit is lifted, so a failed run must leave it
        // usable.
        converter.execute();
        CPPUNIT_ASSERT(readsOf(*converter.getOutputBank()) == reads);
    }
};

QUORL_REGISTER_SUITE(BankConverterTest);

} // namespace quorl::tests
