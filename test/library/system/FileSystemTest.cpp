/*
 * Checks the file system layer on real paths: splitting names, choosing the temporary directory,
 * working on folders, links and attributes, reading and writing through IFile, and the life of
 * scratch folders. Failures come in two kinds, and the tests pin down which call uses which: some
 * return -1 or 0, others throw with a message. Several tests change state of the whole process,
 * such as environment variables, resource limits or the working directory, so the order of their
 * steps matters.
 */
#include "ScopedVariable.hpp"

#include <Support.hpp>

#include <quorl/system/impl/ScratchFolder.hpp>
#include <quorl/system/impl/System.hpp>

#include <cerrno>
#include <cstring>
#include <memory>

namespace quorl::tests
{

using namespace core::system;
using namespace core::system::impl;
namespace fs = std::filesystem;

class FileSystemTest : public FolderFixture
{
    QUORL_SUITE(FileSystemTest);
    QUORL_CHECK(splitsPaths);
    QUORL_CHECK(choosesTheTemporaryDirectory);
    QUORL_CHECK(worksOnPaths);
    QUORL_CHECK(tellsOfMissingPaths);
    QUORL_CHECK(createsAttributesOnce);
    QUORL_CHECK(readsLinesAndDropsTheirExcess);
    QUORL_CHECK(movesPastFourGigabytes);
    QUORL_CHECK(leavesTheStandardOutputOpen);
    QUORL_CHECK(scratchFoldersAreSeparateAndRemoved);
    CPPUNIT_TEST_SUITE_END();

    // Takes over the raw pointer from newFile, so the file object is deleted at the end of its
    // scope even when an assertion throws.
    static std::unique_ptr<IFile> open(const std::string& path, const char* mode)
    {
        return std::unique_ptr<IFile>(System::file().newFile(path, mode));
    }

    void splitsPaths()
    {
        // The base name loses only what follows its last dot: "a/b/reads.fa.gz" gives "a/b" and
        // "reads.fa". A dot in the directory does not count, as "v1.2/album" shows, and a name
        // that starts with its only dot leaves nothing. A path without a slash lies in ".".
        const struct
        {
            std::string path, directory, baseName;
        } cases[] = {
            {"/tmp/x.txt", "/tmp", "x"}, {"a/b/reads.fa.gz", "a/b", "reads.fa"},
            {"album", ".", "album"},     {"/x", "", "x"},
            {"dir\\x", "dir", "dir\\x"}, {"v1.2/album", "v1.2", "album"},
            {".hidden", ".", ""},        {"a/run.d/", "a/run.d", "run"},
        };
        for (const auto& [path, directory, baseName] : cases)
        {
            CPPUNIT_ASSERT_EQUAL_MESSAGE(path, directory, System::file().getDirectory(path));
            CPPUNIT_ASSERT_EQUAL_MESSAGE(path, baseName, System::file().getBaseName(path));
        }
    }

    void choosesTheTemporaryDirectory()
    {
        // The variables are set from the weakest to the strongest, TEMPDIR, TMP, then TMPDIR, with
        // the earlier ones still in place, so each step shows that the new one wins. The objects
        // are destroyed in reverse order, which brings the environment back step by step.
        const ScopedVariable unset[] = {{"TMPDIR", nullptr}, {"TMP", nullptr}, {"TEMPDIR", nullptr}};
        CPPUNIT_ASSERT(System::file().getTemporaryDirectory() == "/tmp");
        const ScopedVariable third("TEMPDIR", "/third");
        CPPUNIT_ASSERT(System::file().getTemporaryDirectory() == "/third");
        const ScopedVariable second("TMP", "/second");
        CPPUNIT_ASSERT(System::file().getTemporaryDirectory() == "/second");
        const ScopedVariable first("TMPDIR", "first/");
        CPPUNIT_ASSERT(System::file().getTemporaryDirectory() == "first/");
    }

    void worksOnPaths()
    {
        IFileSystem& files = System::file();
        CPPUNIT_ASSERT_EQUAL(0, files.mkdir("folder", 0700));
        // The usual umask clears bits of the group and of others only, so 0700 arrives unchanged.
        CPPUNIT_ASSERT((fs::status("folder").permissions() & fs::perms::all) == fs::perms::owner_all);
        CPPUNIT_ASSERT_EQUAL(-1, files.mkdir("folder", 0700));

        writeFile("old", "12345");
        CPPUNIT_ASSERT_EQUAL(0, files.rename("old", "folder/new"));
        // A relative target is resolved from the folder of the link, so "new" means folder/new.
        fs::create_symlink("new", "folder/link");
        // The size is that of the target, 5 bytes; the link itself would count 3, the length of
        // "new".
        CPPUNIT_ASSERT_EQUAL(std::uint64_t{5}, files.getSize("folder/link"));
        CPPUNIT_ASSERT_EQUAL(files.getCurrentDirectory() + "/folder/new", files.getRealPath("./folder/link"));

        using Names = std::multiset<std::string>;
        // A directory is listed in no fixed order, and a multiset also shows an entry that is
        // reported twice.
        Names names;
        files.iterate(
            "folder", [](const std::string& name, void* found) { static_cast<Names*>(found)->insert(name); }, &names);
        CPPUNIT_ASSERT(names == Names({".", "..", "link", "new"}));
        // The folder still holds two entries, and rmdir removes only empty ones.
        CPPUNIT_ASSERT_EQUAL(-1, files.rmdir("folder"));

        // Others write to the disk meanwhile, so only the unit can be checked.
        const std::uint64_t kilobytes = fs::space(".").available / 1024;
        // A result in bytes would be 1024 times too large and one in megabytes 1024 times too
        // small, so a factor of two tells the units apart.
        CPPUNIT_ASSERT(files.getAvailableSpace(".") > kilobytes / 2 && files.getAvailableSpace(".") < kilobytes * 2);

        const ResourceLimit limit(RLIMIT_NOFILE, 77);
        CPPUNIT_ASSERT_EQUAL(std::uint64_t{77}, files.getMaxFilesNumber());
    }

    void tellsOfMissingPaths()
    {
        IFileSystem& files = System::file();
        CPPUNIT_ASSERT(!files.doesExist("missing"));
        CPPUNIT_ASSERT(files.getSize("missing") == 0);
        CPPUNIT_ASSERT(files.getAvailableSpace("missing") == 0);
        CPPUNIT_ASSERT(files.remove("missing") == -1);
        CPPUNIT_ASSERT(files.rename("missing", "other") == -1);
        files.iterate(
            "missing", [](const std::string& name, void*) { CPPUNIT_FAIL("listed " + name); }, nullptr);

        const std::string cause = std::strerror(ENOENT);
        // The path itself contains %s, which must reach the message as text and not be taken for a
        // format.
        ASSERT_FAILS_WITH("Unable to get the real path for '100%s'", files.getRealPath("100%s"));
        ASSERT_FAILS_WITH("cannot open missing/file " + cause, files.newFile("missing", "file", "wb+"));

        // This comes last, because relative paths stop working once the working directory is gone.
        fs::remove(fs::current_path());
        ASSERT_FAILS_WITH("unable to get current directory (" + cause + ")", files.getCurrentDirectory());
    }

    void createsAttributesOnce()
    {
        IFileSystem& files = System::file();
        writeFile("file", "");
        fs::create_symlink("file", "link");

        std::string value;
        CPPUNIT_ASSERT_EQUAL(0, files.setAttribute("file", "key", "%s %d", "xxx", 147));
        // An existing attribute is not replaced: the first value is read back below, with its
        // length of 7 as the result.
        CPPUNIT_ASSERT_EQUAL(-1, files.setAttribute("file", "key", "another"));
        CPPUNIT_ASSERT(files.getAttribute("file", "key", value) == 7 && value == "xxx 147");
        // The target has this key, so -1 shows that links are not followed. The value still holds
        // "xxx 147" from the call before and must be emptied.
        CPPUNIT_ASSERT(files.getAttribute("link", "key", value) == -1 && value.empty());
        CPPUNIT_ASSERT(files.getAttribute("file", "other", value) == -1);
    }

    void readsLinesAndDropsTheirExcess()
    {
        writeFile("lines", "abcdefghijkl\nmn\n1234567\n123456\n\nunterminated");
        const auto file = open("lines", "rb");
        // Room for seven characters and the terminator. "abcdefghijkl" is cut to "abcdefg" and its
        // rest skipped, so the next call starts at "mn". "123456" just fits with its newline,
        // while "1234567" loses it.
        char line[8];
        for (const std::string expected : {"abcdefg", "mn\n", "1234567", "123456\n", "\n", "untermi"})
        {
            CPPUNIT_ASSERT_EQUAL(static_cast<int>(expected.size()), file->gets(line, sizeof(line)));
            CPPUNIT_ASSERT_EQUAL(expected, std::string(line));
        }
        CPPUNIT_ASSERT_EQUAL(0, file->gets(line, sizeof(line)));
        CPPUNIT_ASSERT(file->isEOF());
    }

    void movesPastFourGigabytes()
    {
        // The file is a hole up to there, and takes no room.
        const std::uint64_t offset = 4 * GBYTE + 1;
        const auto file = open("sparse", "wb+");
        // Cut to 32 bits, the offset would be 1.
        CPPUNIT_ASSERT_EQUAL(0, file->seeko(offset, SEEK_SET));
        // The result counts items, 3 of two bytes each, while the position moves on by 6 bytes.
        CPPUNIT_ASSERT(file->fwrite("\377abcde", 2, 3) == 3);
        CPPUNIT_ASSERT_EQUAL(offset + 6, file->tell());
        CPPUNIT_ASSERT_EQUAL(offset + 6, file->getSize());

        // The unsigned value wraps around and must act as -6 again, which leads back to the first
        // byte written.
        CPPUNIT_ASSERT_EQUAL(0, file->seeko(static_cast<std::uint64_t>(-6), SEEK_END));
        // The byte must come back as 255; read as a signed char it would be -1, the usual value of
        // EOF.
        CPPUNIT_ASSERT_EQUAL(255, file->get());
        file->unget('Z');
        char items[8];
        // "Zabcde" is left, 6 bytes for items of 4, so one item is complete and the partial second
        // one is not counted.
        CPPUNIT_ASSERT(file->fread(items, 4, 2) == 1);
        CPPUNIT_ASSERT_EQUAL(std::string("Zabc"), std::string(items, 4));

        fs::remove("sparse");
        CPPUNIT_ASSERT_EQUAL(std::uint64_t{1000}, file->getSize());
    }

    void leavesTheStandardOutputOpen()
    {
        const std::string longText(10000, 'x');
        const auto printTwice = [&]
        {
            // The temporary file object is deleted at the end of this statement, so the printf
            // that follows shows whether the stream survived. The name stands for the standard
            // output, and no file called "stdout" may appear.
            open("stdout", "w")->print("%s %d", longText.c_str(), 1);
            std::printf(" after");
        };
        CPPUNIT_ASSERT_EQUAL(longText + " 1 after", outputOf(stdout, printTwice));
        CPPUNIT_ASSERT(filesHere().empty());
    }

    void scratchFoldersAreSeparateAndRemoved()
    {
        const fs::path start = fs::current_path();
        writeFile("part", "the user's");
        {
            const ScratchFolder one;
            const ScratchFolder other;
            CPPUNIT_ASSERT(filesHere().size() == 3);

            // With another working directory, both the writes and the removal at the end of the
            // scope succeed only if the folders remember their full paths.
            fs::current_path("/");
            writeFile(one / "part", "1");
            writeFile(other / "part", "2");
            CPPUNIT_ASSERT(readFile(one / "part") == "1");
        }
        fs::current_path(start);
        CPPUNIT_ASSERT(filesHere() == std::set<std::string>{"part"});
        CPPUNIT_ASSERT(readFile("part") == "the user's");

        // Not even the superuser can make a folder here.
        fs::current_path("/proc");
        ASSERT_FAILS_WITH("unable to create a scratch folder in /proc", ScratchFolder{});
    }
};

QUORL_REGISTER_SUITE(FileSystemTest);

} // namespace quorl::tests
