/*
 * Checks that a binary bank leaves exactly the bytes that blockOf builds with the tests' own
 * packer, and that openBank reads the same letters back. Inserted reads are cut at N, packed four
 * letters to a byte and gathered into blocks. A block reaches the file when it is full, on a flush
 * or when the bank is destroyed, so one of these has to happen before bytes are compared.
 */
#include <bank/Banks.hpp>

#include <quorl/bank/impl/BankBinary.hpp>
#include <quorl/bank/impl/BankFasta.hpp>

namespace quorl::tests
{

using namespace core::bank;
using namespace core::bank::impl;
using core::tools::misc::Data;

class BinaryBankTest : public FolderFixture
{
    QUORL_SUITE(BinaryBankTest);
    QUORL_CHECK(storesTheFormat);
    QUORL_CHECK(cutsAtN);
    QUORL_CHECK(endsBlocksByTheirCapacity);
    QUORL_CHECK(writersHonourTheEncoding);
    QUORL_CHECK(estimatesFromWholeBlocks);
    QUORL_CHECK(reportsWhatItCannotStore);
    CPPUNIT_TEST_SUITE_END();

    /// The file that a bank leaves when it is destroyed without a flush.
    static std::string fileOf(const Texts& reads, std::size_t minPieceLength = 0)
    {
        // The temporary Ref holds the bank only until this statement ends, so the last block is
        // written before the file is read.
        insertAll(*Ref<IBank>(new BankBinary("out.bin", minPieceLength)), reads);
        return readFile("out.bin");
    }

    void storesTheFormat()
    {
        // The empty read leaves no record. ACGTN takes 4 bytes for its count and 2 for its
        // letters, hence 6. A, C, T and G are 0 to 3, so ACGT packs to 00 01 11 10, or 0x1E, and
        // N, stored as 3, to 0xC0.
        CPPUNIT_ASSERT(fileOf({"", "ACGTN"}) == countBytes(6) + countBytes(5) + "\x1E\xC0");
        CPPUNIT_ASSERT(NT2int('N') == 3 && code4NT("ACGT") == 0x1E && code_n_NT("GC", 2) == 0xD0);

        // Every byte, in every place of a word, takes the code that two of its bits give.
        for (std::size_t shift = 0; shift < 8; ++shift)
        {
            std::string bytes(shift, 'A'), letters(shift, 'A');
            // Starts at 1 because insertAll passes a C string, which a zero byte would end.
            for (int byte = 1; byte < 256; ++byte)
            {
                bytes += static_cast<char>(byte);
                letters += LETTERS[byte >> 1 & 3];
            }
            CPPUNIT_ASSERT(fileOf({bytes}) == blockOf({letters}));
        }
    }

    void cutsAtN()
    {
        // Pieces under 3 letters, such as AC, are dropped. A small n does not cut: two of its bits
        // make it a G, as with any other byte.
        CPPUNIT_ASSERT(fileOf({"NNACGTNACNACGTAC", "AC", "TnTNN", "NCCC"}, 3) ==
                       blockOf({"ACGT", "ACGTAC", "TGT", "CCC"}));

        BankBinary bank("none.bin", 3);
        insertAll(bank, {"NNNN", "ACNAC", ""});
        bank.flush();
        CPPUNIT_ASSERT(!std::filesystem::exists("none.bin"));
    }

    void endsBlocksByTheirCapacity()
    {
        const auto letters = [](std::size_t length) { return randomLetters(length, 1); };
        // Each inner list is one expected block. After 400 letters, stored in 104 bytes, a read of
        // 99'895 joins the block but one of 99'896 does not, though both pack to 24'974 bytes: 104
        // + 99'896 reaches 100'000. Reads of 100'001 letters stay together. Short reads fill a
        // block by their bytes: 16'666 * 6 + 5 would be 100'001.
        const std::vector<std::vector<Texts>> files = {
            {{letters(100'000)}, {letters(100'000)}}, {{letters(400), letters(99'895)}},
            {{letters(400)}, {letters(99'896)}},      {{"A", letters(100'001), letters(100'001), letters(100'001)}},
            {randomReads(20'000, 1), {"C"}},          {Texts(16'666, "ACGTA"), {"ACG"}},
            {{letters(40'000'000)}, {"A"}},
        };
        for (const auto& blocks : files)
        {
            Texts reads;
            std::string expected;
            for (const Texts& block : blocks)
            {
                reads.insert(reads.end(), block.begin(), block.end());
                expected += blockOf(block);
            }
            const std::string name = "first read of " + std::to_string(reads.front().size());
            CPPUNIT_ASSERT_MESSAGE(name, fileOf(reads) == expected);
            CPPUNIT_ASSERT_MESSAGE(name, readsOf(*openBank("out.bin")) == reads);
        }
    }

    void writersHonourTheEncoding()
    {
        for (const Data::Encoding_e encoding : {Data::ASCII, Data::INTEGER, Data::BINARY})
        {
            BankBinary binary("out.bin", 1);
            BankFasta fasta("out.fa");
            BankStrings strings(nullptr);
            Texts reads;
            for (std::uint32_t length = 1; length < 40; ++length)
            {
                // Packed, this start is the letter N, which must not cut anything.
                const std::string read = ("CAGT" + randomLetters(length, length)).substr(0, length);
                // The unused bits of the last byte are set to G, code 3, while blockOf has zeros
                // there, so copying that byte unchanged would fail the comparison.
                std::string bytes = encoding == Data::BINARY ? packed(read, 'G') : read;
                if (encoding == Data::INTEGER)
                    std::ranges::transform(read, bytes.begin(), [](char letter) { return LETTERS.find(letter); });

                Sequence sequence;
                sequence.getData().assign(bytes.data(), length, encoding);
                for (IBank* bank : std::initializer_list<IBank*>{&binary, &fasta, &strings})
                    bank->insert(sequence);
                reads.push_back(read);
            }
            binary.flush();
            fasta.flush();
            CPPUNIT_ASSERT(readFile("out.bin") == blockOf(reads));
            CPPUNIT_ASSERT(readsOf(fasta) == reads);
            CPPUNIT_ASSERT(readsOf(strings) == reads);
        }
    }

    void estimatesFromWholeBlocks()
    {
        const std::string block = blockOf({"ACGT", "ACGTACGTA"});
        writeFile("in.bin", block + block + block + block);
        BankBinary bank("in.bin");
        // The default threshold takes in all four blocks. A threshold of 3 is met in the second
        // block, so the figures found, the longest read included, are doubled; 0 stops after one
        // block and multiplies by 4.
        CPPUNIT_ASSERT(estimateOf(bank) == (Estimate{8, 52, 9}));
        bank.setEstimateThreshold(3);
        CPPUNIT_ASSERT(estimateOf(bank) == (Estimate{8, 52, 2 * 9}));
        bank.setEstimateThreshold(0);
        CPPUNIT_ASSERT(estimateOf(bank) == (Estimate{8, 52, 4 * 9}));

        writeFile("in.bin", "");
        CPPUNIT_ASSERT(estimateOf(bank) == Estimate{});
        CPPUNIT_ASSERT(readsOf(bank).empty());
    }

    void reportsWhatItCannotStore()
    {
        ASSERT_FAILS_WITH("error opening file: missing/out", BankBinary("missing/out").insert(Sequence("A")));

        // Only the size of this view is ever looked at.
        Sequence huge;
        huge.getData().setView(new Data(1, Data::ASCII), 0, std::size_t{1} << 31);
        ASSERT_FAILS_WITH("too long", BankBinary("huge.bin").insert(huge));

        BankBinary large("large.bin"), small("small.bin");
        {
            const ResourceLimit limit(RLIMIT_FSIZE, 100);
            // 5000 records of 29 bytes exceed the 100'000 of a block, so an insert has to write.
            // The 290 bytes of the small bank wait for its flush.
            ASSERT_FAILS_WITH("error: can't fwrite (disk full?)", insertAll(large, randomReads(5000, 100)));
            insertAll(small, randomReads(10, 100));
            ASSERT_FAILS_WITH("unable to write into file small.bin", small.flush());
        }
        // The limit has ended, yet a bank that failed once goes on reporting it, on inserts as on
        // flushes.
        ASSERT_FAILS_WITH("large.bin", large.insert(Sequence("A")));
        ASSERT_FAILS_WITH("large.bin", large.flush());
        ASSERT_FAILS_WITH("small.bin", small.flush());
    }
};

QUORL_REGISTER_SUITE(BinaryBankTest);

} // namespace quorl::tests
