/*
 * Checks how FASTA and FASTQ text, plain or gzipped, becomes sequences and how sequences become
 * text again. Most reading tests write a small file, iterate over it and compare the records
 * flattened to one string; damaged input has to raise an error instead of yielding altered reads.
 * The writing tests compare the file's text or read it back, after a flush or the end of the bank.
 * All work on files in the current folder, often reusing a name.
 */
#include <bank/Banks.hpp>

#include <quorl/bank/impl/BankFasta.hpp>

namespace quorl::tests
{

using namespace core::bank;
using namespace core::bank::impl;

class FastaTest : public FolderFixture
{
    QUORL_SUITE(FastaTest);
    QUORL_CHECK(readsRecords);
    QUORL_CHECK(refusesDamagedRecords);
    QUORL_CHECK(refusesZeroBytesAnywhere);
    QUORL_CHECK(refusesTextItCannotRead);
    QUORL_CHECK(readsAcrossTheEndOfABuffer);
    QUORL_CHECK(readsFilesAndGzipMembersInOrder);
    QUORL_CHECK(estimatesFromASample);
    QUORL_CHECK(writesRecords);
    QUORL_CHECK(reportsFailedWrites);
    CPPUNIT_TEST_SUITE_END();

    /// Each record as "comment|letters|quality;".
    static std::string recordsOf(BankFasta::Iterator& iterator)
    {
        std::string records;
        for (const Sequence& sequence : itemsOf(iterator))
            records += sequence.getComment() + "|" + spell(sequence) + "|" + sequence.getQuality() + ";";
        return records;
    }

    static std::string recordsOf(const std::string& text,
                                 BankFasta::Iterator::CommentMode_e mode = BankFasta::Iterator::COMMENTS_FULL)
    {
        // The name stays the same for gzipped text, since the kind of a file is told from its
        // content.
        writeFile("in", text);
        BankFasta bank("in");
        BankFasta::Iterator iterator(bank, mode);
        return recordsOf(iterator);
    }

    void readsRecords()
    {
        struct Case
        {
            const char *text, *full, *idOnly;
        };
        // Lines before the first header are skipped, blanks at the end of a line are cut but those
        // inside it stay, and a header mark counts only at the start of a line. An ID ends at the
        // first space, tab or carriage return, so the ID of "> a" is empty. After '+', lines are
        // qualities until there are as many as letters: for ACG, "@+" and ">" make three, and
        // neither is a header. A lone '>' at the very end gives no record.
        for (const auto& [text, full, idOnly] : std::vector<Case>{
                 {"", "", ""},
                 {"no header\n", "", ""},
                 {"before\n>a b\tc\nAC\n\nGT\n>d\nn", "a b\tc|ACGT|;d|n|;", "a|ACGT|;d|n|;"},
                 {"> a\n A>C@\n>b", " a| A>C@|;b||;", "| A>C@|;b||;"},
                 {">a\nAC \t\nGT\r \n\t\n>b\nA C \n@c\nACGT\t\n+\nIIIII\n", "a|ACGT|;b|A C|;c|ACGT|IIIII;",
                  "a|ACGT|;b|A C|;c|ACGT|IIIII;"},
                 {">a\n>b c\n>", "a||;b c||;", "a||;b||;"},
                 {">a\r\n\r\nA\r\n\r\nC\r\n>\r\nG\r\n\r", "a|AC|;|G|;", "a|AC|;|G|;"},
                 {"@a b\nAC\nG\n+a\n@+\n>\n@c\nT\n+\n+", "a b|ACG|@+>;c|T|+;", "a|ACG|@+>;c|T|+;"},
                 {"@a\r\n\r\n+\r\n\r\n@b c\r\nA\r\n+\r\nI\r\n>d\r\nC", "a||;b c|A|I;d|C|;", "a||;b|A|I;d|C|;"},
                 // Two carriage returns before each LF, and one inside a header: only the last before an LF goes.
                 {">a b\rc\r\r\nAC\r\r\nGT\r\r\n@q\r\r\nA\r\r\n+\r\r\nI\r\r\n", "a b\rc\r|ACGT|;q\r|A|I;",
                  "a|ACGT|;q|A|I;"},
                 {"@a\nA\n+\nIII\n\n@b\n\n+", "a|A|III;b||;", "a|A|III;b||;"},
                 {"@a\nAC\n@b\nG", "a|AC|;b|G|;", "a|AC|;b|G|;"},
                 {"@a\nACG\nT\n+\nII\nII\n \t\r\n\n@b\nG\n+\n+\n", "a|ACGT|IIII;b|G|+;", "a|ACGT|IIII;b|G|+;"},
                 {"@r\nACGTAC \nCGTACG \n+\nIIIIII \nIIIIII\t\r\n@s\nA\n+\n \nI \n",
                  "r|ACGTACCGTACG|IIIIIIIIIIII;s|A|I;", "r|ACGTACCGTACG|IIIIIIIIIIII;s|A|I;"},
             })
        {
            CPPUNIT_ASSERT_EQUAL(std::string(full), recordsOf(text));
            CPPUNIT_ASSERT_EQUAL(std::string(idOnly), recordsOf(text, BankFasta::Iterator::COMMENTS_ID_ONLY));
        }
        CPPUNIT_ASSERT_EQUAL(std::string("|AC|;"), recordsOf("@a\nAC\n+\nII\n", BankFasta::Iterator::COMMENTS_DROPPED));
    }

    void refusesDamagedRecords()
    {
        // Only a cut that leaves the second record whole, or nothing of it, goes unnoticed.
        const std::string first = "@a\nACGT\n+\nIIII\n";
        const std::string second = "@b c\nAC\nGT\n+b\n@I\nII";
        // Even the longest cut leaves only "@I" and "I", three qualities for four letters. A cut
        // before the '+' line fails too, as the record before has qualities; readsRecords accepts
        // '@' records without '+' where none has them.
        for (std::size_t size = 1; size < second.size(); ++size)
            ASSERT_FAILS_WITH("damaged FASTQ file in", recordsOf(first + second.substr(0, size)));

        // Too few qualities, of which the next header, or the next record up to its last line, may happen to make up
        // the number; none; a '+' line too many; a damaged mark.
        for (const char* record :
             {"@b\nACGT\n+\nIII\n", "@b\nACGT\n+\nII\n", "@r1\nACGTACGTAC\n+\nIIII\n@r2\nAC\n+\nII\n",
              "@b\nACGTA\nCGTAC\n+\nIIII\n@cc\nAC\n+\n\nII\n", "@b\nA\n+\n", "@b\nA\n+\n+\nI\n", "?b\nACGT\n+\nIIII\n"})
        {
            // The numbers can add up by accident: "II" and the next header "@a" make the 4 that
            // ACGT needs. For the 10 letters of r1, "IIII", "@r2", "AC" and "+" make 4 + 3 + 2 +
            // 1, which leaves "II" as a line of its own.
            ASSERT_FAILS_WITH("damaged FASTQ file in", recordsOf(first + record + first));
            // Here the damaged record ends with its gzip member, and the next header comes from
            // another one.
            ASSERT_FAILS_WITH("damaged FASTQ file in", recordsOf(gzipped(first + record) + gzipped(first)));
        }

        // Without its first byte the gzip data no longer carries the gzip mark and is read as
        // text, where a zero byte gives it away.
        ASSERT_FAILS_WITH("damaged FASTA or FASTQ file in (a zero byte",
                          recordsOf("?" + gzipped(first).substr(1) + ">"));
    }

    void refusesZeroBytesAnywhere()
    {
        // Past the start that tells the kind of a file, past the first buffer, at the end, as a crash leaves them.
        const std::string reads = fastaOf(randomReads(3000, 140));
        const std::string zeros(8192, '\0');
        // Each text goes with the offset of its first zero byte, counted from 0: ">a\nACGT\n" has
        // 8 bytes, so the zeros begin at 8.
        const std::vector<std::pair<std::string, std::size_t>> cases = {
            {reads + zeros, reads.size()},
            {reads.substr(0, 300000) + zeros + reads.substr(300000), 300000},
            {reads.substr(0, 70000) + '\0' + reads.substr(70000), 70000},
            {reads.substr(0, 1000) + zeros + reads.substr(1000), 1000},
            {">a\nACGT\n" + zeros, 8},
        };
        for (const auto& [text, position] : cases)
        {
            const std::string message =
                "damaged FASTA or FASTQ file in (a zero byte at byte " + std::to_string(position);
            writeFile("in", text);
            ASSERT_FAILS_WITH(message, readsOf(*openBank("in")));
            // The position reported is that in the unpacked text, so the message is the same as
            // for the plain file.
            writeFile("in", gzipped(text));
            ASSERT_FAILS_WITH(message, readsOf(*openBank("in")));
        }
    }

    void refusesTextItCannotRead()
    {
        const std::string empty = "empty gzip file in.fq.gz";
        const std::string crAlone = "its lines end with a carriage return alone";
        const std::vector<std::pair<std::string, std::string>> cases = {
            {"", empty},
            {gzipped(""), empty},
            {">a\rACGT\r>b\rAC\r", crAlone},
            {gzipped("@a\rACGT\r+\rIIII\r"), crAlone},
            {"a.fa\rb.fa\r", crAlone},
            // An LF further on, at the end or before records of LF lines, would leave the lines before it one header.
            {">a\rACGT\r>b\rAC\r\n", crAlone},
            {"@a\rACGT\r+\rIIII\r\n@b\nAC\n+\nII\n", crAlone},
        };
        // Both files exist, so the list that names them can fail only for its line ends.
        writeFile("a.fa", ">a\nACGT\n");
        writeFile("b.fa", ">b\nACGT\n");
        for (const auto& [text, message] : cases)
        {
            writeFile("in.fq.gz", text);
            ASSERT_FAILS_WITH(message, readsOf(*openBank("in.fq.gz")));
        }
    }

    void readsAcrossTheEndOfABuffer()
    {
        // Each byte of the tail, and its end, is in turn the first that does not fit.
        const std::string tail = "\r\n@a b\r\nAC\r\nG\r\n+a\r\n@@@\r\n>c\r\nT\r\n";
        for (std::size_t inside = 0; inside <= tail.size(); ++inside)
        {
            // The header line takes 3 bytes, so exactly `inside` bytes of the tail fit into the
            // first buffer. At 0 the buffer ends with the letters, and at tail.size() it ends with
            // the text.
            const std::string letters(buffered_file_t::BUFFER_SIZE - inside - 3, 'A');
            const std::string text = ">x\n" + letters + tail;
            CPPUNIT_ASSERT(recordsOf(text) == "x|" + letters + "|;a b|ACG|@@@;c|T|;");
            CPPUNIT_ASSERT(recordsOf(text, BankFasta::Iterator::COMMENTS_ID_ONLY).ends_with("A|;a|ACG|@@@;c|T|;"));
        }
    }

    void readsFilesAndGzipMembersInOrder()
    {
        writeFile("one.fa", ">a\nAC");
        writeFile("empty.fa", "");
        // The record b is split between two members and has to come out whole as GT, whereas the
        // end of a file always ends a record, even without a line end as in one.fa.
        writeFile("two.fq.gz", gzipped("@b\nG") + gzipped("T\n+\nII\n") + gzipped(">c\nA\n"));
        const char* const names[] = {"one.fa", "empty.fa", "two.fq.gz", "one.fa"};
        BankFasta bank(4, names);
        // Two times the 5 bytes of one.fa, nothing for the empty file, and the gzip file counted
        // as four times its packed size.
        CPPUNIT_ASSERT_EQUAL(10 + 4 * readFile("two.fq.gz").size(), bank.getSize());

        BankFasta::Iterator iterator(bank);
        CPPUNIT_ASSERT(iterator.isDone());
        const std::string expected = "a|AC|;b|GT|II;c|A|;a|AC|;";
        CPPUNIT_ASSERT_EQUAL(expected, recordsOf(iterator));
        CPPUNIT_ASSERT_EQUAL(std::uint64_t{3}, itemsOf(iterator).back().getIndex());
        iterator.finalize();
        CPPUNIT_ASSERT_EQUAL(expected, recordsOf(iterator));

        // Records of two files taken in turns, as pairs of reads are: each file keeps its place.
        writeFile("r1.fa", ">a0\nAA\n>a1\nAC\n>a2\nAG\n");
        writeFile("r2.fa", ">b0\nCA\n>b1\nCC\n");
        BankFasta pairs(std::vector<std::string>{"r1.fa", "r2.fa"});
        BankFasta::Iterator reader(pairs);
        std::string taken;
        std::string comment, quality;
        // The even turns read r1.fa and the odd ones r2.fa. Turns 5, 6 and 7 find their file at
        // its end and return false, without disturbing the other file.
        for (std::size_t turn = 0; turn < 8; ++turn)
        {
            BankFasta::Iterator::Data data;
            if (reader.get_next_seq_from_file(data, comment, quality, turn % 2, BankFasta::Iterator::COMMENTS_FULL))
                taken += comment + ";";
        }
        CPPUNIT_ASSERT_EQUAL(std::string("a0;b0;a1;b1;a2;"), taken);
    }

    void estimatesFromASample()
    {
        // Four buffers of records of 128 bytes, of which the first buffer is read.
        writeFile("in.fa", fastaOf(randomReads(8192, 121)));
        BankFasta bank("in.fa");
        bank.setEstimateThreshold(9);
        // Ten records are looked at, one more than the threshold, with 1210 letters. One buffer of
        // four has been read by then, so all three figures are multiplied by 4, the longest read
        // included.
        CPPUNIT_ASSERT(estimateOf(bank) == (Estimate{4 * 10, 4 * 1210, 4 * 121}));
        bank.setEstimateThreshold(8191);
        // Here the last record is needed too, so the whole file is read and nothing is scaled.
        CPPUNIT_ASSERT(estimateOf(bank) == (Estimate{8192, 8192 * 121, 121}));

        writeFile("in.fa", "");
        CPPUNIT_ASSERT(estimateOf(bank) == Estimate{});
    }

    void writesRecords()
    {
        const std::string letters = randomLetters(150, 1);
        Sequence sequence(letters.c_str());
        // The percent sign would change the output if the comment were ever used as a printf
        // format.
        sequence.setComment("100%s");
        sequence.setQuality(std::string(150, 'I'));

        // Of several names only the last is written to; the first file is not even created.
        BankFasta fasta(Texts{"untouched.fa", "out.fa"});
        fasta.insert(sequence);
        fasta.insert(Sequence());
        // Zero puts all letters on one line. The setting is static and so shared by every FASTA
        // bank, which is why 70 is put back before anything is compared.
        BankFasta::_dataLineSize = 0;
        fasta.insert(sequence);
        BankFasta::_dataLineSize = 70;
        fasta.flush();
        CPPUNIT_ASSERT_EQUAL(">100%s\n" + letters.substr(0, 70) + "\n" + letters.substr(70, 70) + "\n" +
                                 letters.substr(140) + "\n>\n>100%s\n" + letters + "\n",
                             readFile("out.fa"));
        CPPUNIT_ASSERT(filesHere() == std::set<std::string>{"out.fa"});

        BankFasta("out.fq", true, false).insert(sequence);
        // The 150 letters stay on one line although the line size is 70 again: FASTQ output is not
        // wrapped.
        CPPUNIT_ASSERT_EQUAL("@100%s\n" + letters + "\n+\n" + sequence.getQuality() + "\n", readFile("out.fq"));

        sequence.setQuality(std::string(149, 'I'));
        ASSERT_FAILS_WITH("fewer qualities than letters", BankFasta("out.fq", true, false).insert(sequence));
        // The refused insert left no part of a record behind, and the file still holds the one
        // written before.
        CPPUNIT_ASSERT(readsOf(*openBank("out.fq")) == Texts{letters});
        sequence.setQuality(std::string(150, 'I'));

        BankFasta gzip("out.fq.gz", true, true);
        for (const std::size_t count : {1, 2})
        {
            // The second round inserts after a flush and a full read, and has to add to the file
            // instead of replacing it.
            gzip.insert(sequence);
            gzip.flush();
            CPPUNIT_ASSERT(readFile("out.fq.gz").starts_with("\x1f\x8b"));
            CPPUNIT_ASSERT(readsOf(gzip) == Texts(count, letters));
        }
    }

    void reportsFailedWrites()
    {
        for (const bool gzip : {false, true})
        {
            ASSERT_FAILS_WITH("missing/out", insertAll(*Ref<IBank>(new BankFasta("missing/out", false, gzip)), {"A"}));

            BankFasta bank("out", false, gzip);
            {
                const ResourceLimit limit(RLIMIT_FSIZE, 100);
                // The error may come from an insert or from the flush. Gzip cannot slip under the
                // limit: 1000 random letters of two bits each need about 250 bytes.
                ASSERT_FAILS_WITH("file out", insertAll(bank, randomReads(10, 100)); bank.flush());
            }
            // The limit has ended, but the lost data still has to be reported.
            ASSERT_FAILS_WITH("file out", bank.flush());
        }
    }
};

QUORL_REGISTER_SUITE(FastaTest);

} // namespace quorl::tests
