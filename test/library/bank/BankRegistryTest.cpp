#include <bank/Banks.hpp>

#include <quorl/bank/impl/BankAlbum.hpp>
#include <quorl/bank/impl/BankFasta.hpp>
#include <quorl/bank/impl/BankFiltered.hpp>

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <iostream>
#include <limits>

namespace quorl::tests
{

using namespace core::bank;
using namespace core::bank::impl;
using namespace std::string_literals;

/// Lowers the rights of root to those of an ordinary user while it lives, so that a file without permissions is refused
/// to it as well; other users keep theirs. The folder of the check is opened to all, so that its files can be reached.
class OrdinaryRights
{
public:
    OrdinaryRights()
    {
        if (geteuid() != 0)
            return;
        std::filesystem::permissions(".", std::filesystem::perms::all);
        if (setegid(NOBODY) != 0 || seteuid(NOBODY) != 0)
        {
            failure =
                "root cannot take the rights of user " + std::to_string(NOBODY) + " (" + std::strerror(errno) + ")";
            setegid(0);
            return;
        }
        _isLowered = true;
    }

    ~OrdinaryRights()
    {
        if (_isLowered && (seteuid(0) != 0 || setegid(0) != 0))
            std::abort();
    }

    OrdinaryRights(const OrdinaryRights&) = delete;
    OrdinaryRights& operator=(const OrdinaryRights&) = delete;

    /// Why the rights could not be lowered; empty when they are those of an ordinary user.
    std::string failure;

private:
    /// The user and group "nobody" of most systems.
    static constexpr uid_t NOBODY = 65534;

    bool _isLowered = false;
};

class BankRegistryTest : public FolderFixture
{
    QUORL_SUITE(BankRegistryTest);
    QUORL_CHECK(tellsTheKindOfAFile);
    QUORL_CHECK(refusesBrokenFiles);
    QUORL_CHECK(refusesWhatIsNoFile);
    QUORL_CHECK(keepsFactoriesByName);
    QUORL_CHECK(readsNestedAlbums);
    QUORL_CHECK(readsEachLineAsOneFile);
    QUORL_CHECK(readsMoreFilesThanMayBeOpen);
    QUORL_CHECK(extendsAnAlbum);
    QUORL_CHECK(refusesAnAlbumThatListsItself);
    CPPUNIT_TEST_SUITE_END();

    void tellsTheKindOfAFile()
    {
        writeFile("a.fa", ">a\nACGT\n");
        writeFile("c d.fa", ">c\nACGT\n");
        const auto blockOfSize = [](std::size_t size) { return blockOf({std::string(4 * (size - 4), 'C')}); };
        const std::int32_t hugeBlock = 0x01010101;
        const std::string lookAlike = " @r1 \x01x\nACGT\n";
        const std::vector<std::pair<std::string, std::string>> cases = {
            {"", "album"},
            {"a.fa   \n\n./a.fa", "album"},
            {"a.fa\nmissing.fa\n", "binary"},
            {"c d.fa \r\n", "album"},
            {"a.fa c\n", "binary"},
            {"@read one\n", "fasta"},
            {"\n>a\n", "fasta"},
            {"x>a >b\n", "fasta"},
            {gzipped(">a\nACGT\n"), "fasta"},
            // Any header text: a long first word, UTF-8 letters, a byte-order mark before a long first record.
            {std::string(256, '>') + "\n", "fasta"},
            {std::string(">").append(300, 'r') + " x\nACGT\n", "fasta"},
            {std::string(">").append(70000, 'r') + "\nACGT\n", "fasta"},
            {">s\xC3\xA9quence_1\nACGT\n", "fasta"},
            {"\xEF\xBB\xBF>r1\n" + std::string(1000, 'A') + "\n>r2\nAC\n", "fasta"},
            {">a\x01\n>b\n", "binary"},
            // Only the first word of a header is judged, and only a first record near the start is one.
            {">NC_000001.1 genome A\x01NC_000002.1 other\nACGT\n", "fasta"},
            {">r1 x\x1b[0m\x7f\nACGT\n", "fasta"},
            {">r1\nACGT\xC3\xA9\n", "fasta"},
            {std::string(250, ' ') + ">" + std::string(300, 'r') + "\nACGT\n", "fasta"},
            {std::string(400, 'x') + "\nThanks to @alice for the library prep.\n", "binary"},
            {std::string(256, ' ') + ">a\nACGT\n", "binary"},
            {">r1\nAC\x01GT\n", "binary"},
            // Carriage returns that are no line ends of their own.
            {">a b\rc\nACGT\n", "fasta"},
            {">a\r\r\nACGT\r\r\n", "fasta"},
            // Damage that its reader reports.
            {gzipped(">a\nAC\0"s), "fasta"},
            {">a\rAC\r>b\rGT\r", "fasta"},
            {gzipped(""), "fasta"},
            // Sound binary banks that start like a header, like the blank line of an album, and like gzip data.
            {blockOfSize('>' | '\n' << 8), "binary"},
            {blockOfSize(' '), "binary"},
            {blockOfSize(0x088b1f), "binary"},

            // The starts of such banks whose first piece is so long that no count holds a zero byte.
            {countBytes(0x010a613e) + countBytes(0x042984e8) + std::string(65000, 'U') + '\0', "binary"},
            {countBytes(0x01202020) + countBytes(0x04808070) + std::string(65000, ' ') + '\0', "binary"},
            // A sound one, whose packed letters read like a header with a control byte, and a line of letters.
            {countBytes(hugeBlock) + countBytes(4 * (hugeBlock - 4)) + lookAlike +
                 std::string(hugeBlock - 4 - lookAlike.size(), '\0'),
             "binary"},
        };
        for (const auto& [content, type] : cases)
        {
            writeFile("in", content);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(content.substr(0, 20), type, BankRegistery::singleton().getType("in"));
        }
    }

    void refusesBrokenFiles()
    {
        const std::string gzip = gzipped(fastaOf(randomReads(4000, 100)));
        std::string damaged = gzip;
        damaged[gzip.size() / 2] ^= 0x10;
        const std::string block = blockOf({"ACGTACGT"});
        const std::string noise = packed(randomLetters(4000, 1));

        const std::string unreadable = "no readable bank: broken";
        const std::vector<std::pair<std::string, std::string>> cases = {
            {gzip.substr(0, 20), unreadable},
            {gzip.substr(0, 1000), "gzip file broken"},
            {gzip.substr(0, gzip.size() / 2), "gzip file broken"},
            {gzip.substr(0, gzip.size() - 1), "gzip file broken"},
            {damaged, "gzip file broken"},
            {noise, unreadable},
            {std::string(1000, '\0'), unreadable},
            {"some words\n", unreadable},
            {"x", unreadable},
            {block + block.substr(0, 3), unreadable},
            {block + block.substr(0, block.size() - 1), unreadable},
            {block + countBytes(-6) + block, unreadable},
            {countBytes(std::numeric_limits<std::int32_t>::max()) + block, unreadable},
            {countBytes(4) + countBytes(0), unreadable},
            {countBytes(5) + countBytes(-1) + "A", unreadable},
            {countBytes(5) + countBytes(5) + "A" + block, unreadable},
            {countBytes(5) + countBytes(std::numeric_limits<std::int32_t>::max()) + "A", unreadable},
            {countBytes(7) + countBytes(4) + "AAA" + block, unreadable},
        };
        for (const auto& [content, message] : cases)
        {
            writeFile("broken", content);
            const auto bank = openBank("broken");
            ASSERT_FAILS_WITH(message, readsOf(*bank));
            ASSERT_FAILS_WITH(message, estimateOf(*bank));
        }

        const std::string longName(250, 'x');
        writeFile(longName, "\x01some words\n");
        ASSERT_FAILS_WITH("(a block is longer than the rest of the file)", readsOf(*openBank(longName)));

        // Text that would be an album but for a missing file says which line names it, and where it was looked for.
        std::filesystem::create_directory("sub");
        writeFile("sub/a.fa", ">a\nACGT\n");
        const std::vector<std::pair<std::string, std::string>> albums = {
            {"a.fa\n\n  \nb.fa\n", "(its line 4 names a missing file, looked for at sub/b.fa)"},
            {"./sub/a.fa\r\nmising.fa\r\n", "(its line 2 names a missing file, looked for at sub/mising.fa)"},
            {"a.fa\n" + longName + "\n", "(its line 2 names a missing file, looked for at sub/" + longName + ")"},
            {"missing.fa\na.fa\n", "(its line 1 names a missing file, looked for at sub/missing.fa)"},
            // Text that names no file, or holds what can be no name, is no such album.
            {"a.fa\nb.fa\x1b\n", "(a block is longer than the rest of the file)"},
            {"mising.fa\n", "(a block is longer than the rest of the file)"},
            {std::string(300, '\n') + ">r1\nACGT\n", "(a block is longer than the rest of the file)"},
        };
        for (const auto& [content, cause] : albums)
        {
            writeFile("sub/album", content);
            ASSERT_FAILS_WITH("sub/album is not FASTA, FASTQ, an album of existing files or a sound binary bank " +
                                  cause,
                              readsOf(*openBank("sub/album")));
        }
    }

    void refusesWhatIsNoFile()
    {
        ASSERT_FAILS_WITH("error opening file: missing", readsOf(*openBank("missing")));
        ASSERT_FAILS_WITH("cannot open missing", estimateOf(*openBank("missing")));
        const std::string longName = std::string(200, 'd') + "/" + std::string(200, 'm');
        ASSERT_FAILS_WITH(longName + " No such file", estimateOf(*openBank(longName)));

        std::filesystem::create_directory("folder");
        ASSERT_FAILS_WITH("folder", readsOf(*openBank("folder")));
        ASSERT_FAILS_WITH("folder", estimateOf(*openBank("folder")));
        ASSERT_FAILS_WITH("Unable to use file 'folder'", BankAlbum("folder"));

        // A bank is read more than once, so a pipe would seem to be empty.
        int ends[2];
        CPPUNIT_ASSERT(pipe(ends) == 0 && write(ends[1], ">a\nACGT\n", 8) == 8 && close(ends[1]) == 0);
        const std::string path = "/dev/fd/" + std::to_string(ends[0]);
        const std::string refusal = " (it is a pipe, which gives its data only once, and a bank is read more than once";
        ASSERT_FAILS_WITH("unable to read " + path + refusal, readsOf(*openBank(path)));
        close(ends[0]);

        // Merely opening a named one would wait for a writer.
        CPPUNIT_ASSERT(mkfifo("pipe", S_IRWXU) == 0);
        writeFile("album", "pipe\n");
        for (const Ref<IBank>& bank : {openBank("pipe"), openBank("album"), Ref<IBank>(new BankFasta("pipe"))})
        {
            ASSERT_FAILS_WITH("pipe" + refusal, readsOf(*bank));
            ASSERT_FAILS_WITH("pipe" + refusal, estimateOf(*bank));
        }
        ASSERT_FAILS_WITH("pipe" + refusal, BankAlbum("pipe"));

        // A listed file that cannot be read is named with the reason, as it is when it is named alone.
        std::filesystem::create_symlink("loop", "loop");
        writeFile("looping", "loop\n");
        ASSERT_FAILS_WITH("./loop (Too many levels of symbolic links)", readsOf(*openBank("looping")));
        writeFile("secret.fa", ">a\nACGT\n");
        std::filesystem::permissions("secret.fa", std::filesystem::perms::none);
        writeFile("listing", "secret.fa\n");
        const OrdinaryRights rights;
        if (rights.failure.empty())
        {
            ASSERT_FAILS_WITH("./secret.fa (Permission denied)", readsOf(*openBank("listing")));
            ASSERT_FAILS_WITH("./secret.fa Permission denied", estimateOf(*openBank("listing")));
        }
        else
            std::cerr << "BankRegistryTest: an unreadable file is not tried, since " << rights.failure << "\n";
    }

    void keepsFactoriesByName()
    {
        using Factory = BankFilteredFactory<decltype([](Sequence&) { return true; })>;
        const Ref<IBankFactory> overFasta = new Factory("fasta");
        IBankFactory* const fasta = BankRegistery::singleton().getFactory("fasta");
        CPPUNIT_ASSERT_THROW(BankRegistery::singleton().registerFactory("fasta", overFasta.get()), std::string);
        CPPUNIT_ASSERT(BankRegistery::singleton().getFactory("fasta") == fasta);

        CPPUNIT_ASSERT(overFasta->createBank("missing") == nullptr);
        CPPUNIT_ASSERT(Factory("unknown").createBank("missing") == nullptr);
    }

    void readsNestedAlbums()
    {
        std::filesystem::create_directory("data");
        writeFile("a.fa", ">a\nAAAA\n");
        writeFile("data/a.fa", ">c\nCC\n");
        writeFile("data/g.bin", blockOf({"GGG"}));
        writeFile("data/none", "");
        writeFile("data/t t.fa", ">t\nTT\n");
        writeFile("data/inner", "g.bin\n");
        // Line ends of another system, trailing blanks and a blank inside a name.
        writeFile("data/outer", "none\r\na.fa \t\n\ninner\r\n./a.fa  \r\nt t.fa\ninner");
        std::filesystem::permissions("data/outer", std::filesystem::perms::owner_read);

        const auto bank = openBank("data/outer,,a.fa");
        CPPUNIT_ASSERT(readsOf(*bank) == (Texts{"CC", "GGG", "AAAA", "TT", "GGG", "AAAA"}));
        CPPUNIT_ASSERT_EQUAL("data/outer,a.fa"s, bank->getId());
        CPPUNIT_ASSERT_EQUAL(std::int64_t{-1}, bank->getNbItems());
        CPPUNIT_ASSERT(estimateOf(*bank) == (Estimate{6, 18, 18}));
        ASSERT_FAILS_WITH("Can't insert sequence in a composite bank.", insertAll(*bank, {"A"}));

        ASSERT_FAILS_WITH("Unable to use file", BankAlbum("data/g.bin"));
        CPPUNIT_ASSERT(BankAlbumFactory().createBank(",") == nullptr);
    }

    void readsEachLineAsOneFile()
    {
        // Each listed name has a decoy: what its first 255 letters name, or the names between its commas.
        const std::string longName = std::string("D/E/").append(248, 'x').append(".fq.gz");
        std::filesystem::create_directories("D/E");
        std::filesystem::create_directories("s");
        writeFile(longName, gzipped("@long\nAAAA\n+\nIIII\n"));
        writeFile(longName.substr(0, 255), ">cut\nCCCC\n");
        writeFile("r,1.fa", ">comma\nGGGG\n");
        writeFile("r", ">r\nTTTT\n");
        writeFile("1.fa", ">1\nTTTT\n");
        writeFile("s/x,a.fa", ">inner\nACGT\n");
        writeFile("s/x", ">x\nTTTT\n");
        writeFile("a.fa", ">a\nTTTT\n");
        writeFile("s/alb.txt", "\xEF\xBB\xBFx,a.fa\r\n");
        writeFile("album", longName + "\nr,1.fa\ns/alb.txt\n");

        CPPUNIT_ASSERT_EQUAL("album"s, BankRegistery::singleton().getType("album"));
        CPPUNIT_ASSERT(readsOf(*openBank("album")) == (Texts{"AAAA", "GGGG", "ACGT"}));

        BankAlbum album("grown");
        album.addBank("r,1.fa");
        album.addBank(".", "s/x,a.fa");
        CPPUNIT_ASSERT(readsOf(album) == (Texts{"GGGG", "ACGT"}));
        CPPUNIT_ASSERT(readsOf(*openBank("grown")) == (Texts{"GGGG", "ACGT"}));

        // Names that would be read back as others.
        for (const char* name : {"r,1.fa ", "a.fa\nr", "a.fa\r"})
            ASSERT_FAILS_WITH("cannot be a line of the album grown", album.addBank(name));
        CPPUNIT_ASSERT_EQUAL("r,1.fa\ns/x,a.fa\n"s, readFile("grown"));
    }

    void readsMoreFilesThanMayBeOpen()
    {
        // Each kind of member, and a bank of several files, which are read one after the other.
        Texts names;
        Texts reads;
        for (std::size_t i = 0; i < 90; ++i)
        {
            const std::string read = randomLetters(20, static_cast<std::uint32_t>(i));
            const std::string kinds[] = {
                ">r\n" + read + "\n", gzipped("@r\n" + read + "\n+\n" + std::string(20, 'I') + "\n"), blockOf({read})};
            names.push_back(std::string("m").append(std::to_string(i)));
            writeFile(names.back(), kinds[i % 3]);
            reads.push_back(read);
        }
        std::string list;
        std::string lines;
        for (const std::string& name : names)
        {
            list.append(list.empty() ? "" : ",").append(name);
            lines.append(name).append("\n");
        }
        writeFile("album", lines);
        Texts fastaNames;
        Texts fastaReads;
        for (std::size_t i = 0; i < 30; ++i)
        {
            fastaNames.push_back(names[i * 3]);
            fastaReads.push_back(reads[i * 3]);
        }

        const auto nbOpenFiles = std::distance(std::filesystem::directory_iterator("/proc/self/fd"), {});
        const ResourceLimit limit(RLIMIT_NOFILE, static_cast<rlim_t>(nbOpenFiles) + 8);
        CPPUNIT_ASSERT(readsOf(*openBank("album")) == reads);
        Texts batchReads;
        for (const Sequence& sequence :
             itemsInBatches(*Ref<core::tools::dp::Iterator<Sequence>>(openBank(list)->iterator()), 7))
            batchReads.push_back(spell(sequence));
        CPPUNIT_ASSERT(batchReads == reads);
        CPPUNIT_ASSERT(readsOf(*Ref<IBank>(new BankFasta(fastaNames))) == fastaReads);
    }

    void extendsAnAlbum()
    {
        writeFile("a.fa", ">a\nAAAA\n");
        writeFile("c.fa", ">c\nCC\n");
        writeFile("album", "a.fa");

        BankAlbum album("album");
        CPPUNIT_ASSERT_EQUAL(std::uint64_t{8}, album.getSize());
        CPPUNIT_ASSERT_EQUAL("./c.fa"s, album.addBank(".", "c.fa")->getId());
        album.addBank("./a.fa");
        CPPUNIT_ASSERT_EQUAL(std::uint64_t{22}, album.getSize());
        CPPUNIT_ASSERT_EQUAL("a.fa\nc.fa\n./a.fa\n"s, readFile("album"));
        CPPUNIT_ASSERT(readsOf(album) == (Texts{"AAAA", "CC", "AAAA"}));

        BankAlbum emptied("album", true);
        CPPUNIT_ASSERT(readsOf(emptied).empty() && emptied.getNbItems() == 0 && readFile("album").empty());
    }

    void refusesAnAlbumThatListsItself()
    {
        writeFile("self", "self\n");
        writeFile("one", "two\n");
        writeFile("two", "link\n");
        std::filesystem::create_hard_link("one", "link");
        writeFile("list", "self,list\n");
        writeFile("self,list", "list\n");
        for (const char* name : {"self", "one", "list"})
            ASSERT_FAILS_WITH("lists itself", BankAlbum{name});
        ASSERT_FAILS_WITH("lists itself", openBank("one"));

        BankAlbum album("inner");
        writeFile("outer", "inner\n");
        ASSERT_FAILS_WITH("lists itself", album.addBank("outer"));
        CPPUNIT_ASSERT(readsOf(*openBank("outer")).empty());
    }
};

QUORL_REGISTER_SUITE(BankRegistryTest);

} // namespace quorl::tests
