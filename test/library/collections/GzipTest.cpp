/*
 * Checks that GzReader gives back exactly the stored content or fails, and that GzWriter produces
 * whole gzip members or keeps failing. The reader takes plain files as well as files of several
 * members; the tests build the latter with gzipped(), cut or alter them, and read them back,
 * mostly through decode().
 */
#include <Gzipped.hpp>
#include <Support.hpp>

#include <quorl/tools/collections/impl/GzReader.hpp>
#include <quorl/tools/collections/impl/GzWriter.hpp>

#include <algorithm>
#include <random>

namespace quorl::tests
{

using core::system::impl::CheckedFile;
using core::tools::collections::impl::GzReader;
using core::tools::collections::impl::GzWriter;

namespace
{

/// Bytes that cannot be compressed.
std::string noise(std::size_t size)
{
    std::string bytes(size, 0);
    std::ranges::generate(bytes, std::mt19937());
    return bytes;
}

std::string restOf(GzReader& reader, std::size_t step)
{
    std::string text;
    std::string piece(step, 0);
    // A read may fall short of step and only 0 ends the text, so just the first count bytes of the
    // piece are taken.
    while (const std::size_t count = reader.read(piece.data(), step))
        text.append(piece, 0, count);
    return text;
}

std::string decode(const std::string& content)
{
    writeFile("data", content);
    GzReader reader(CheckedFile("data", "rb"));
    return restOf(reader, 1000);
}

} // namespace

class GzipTest : public FolderFixture
{
    QUORL_SUITE(GzipTest);
    QUORL_CHECK(readsPlainFilesAndMembers);
    QUORL_CHECK(noCutPassesForTheEnd);
    QUORL_CHECK(noDamagePassesForOtherContent);
    QUORL_CHECK(eachFlushEndsAMember);
    QUORL_CHECK(writerKeepsFailing);
    CPPUNIT_TEST_SUITE_END();

public:
    void readsPlainFilesAndMembers()
    {
        const std::string large = noise(200'000) + std::string(200'000, 'a');
        // A lone \x1f is only the first half of the gzip signature and so counts as plain. An
        // empty member between others must not end the text, and zeros after the last member are
        // padding.
        const std::pair<std::string, std::string> cases[] = {
            {"", ""},
            {"\x1f", "\x1f"},
            {large, large},
            {gzipped("one") + gzipped("") + gzipped(large) + gzipped("two"), "one" + large + "two"},
            {gzipped("padded") + std::string(100'000, 0), "padded"}};

        for (const auto& [content, text] : cases)
        {
            writeFile("data", content);
            GzReader reader(CheckedFile("data", "rb"));
            for (const std::size_t step : {1, 4097, 1'000'000})
            {
                char start[2];
                // Moves the reader off the start, so that rewind() has something to undo. tell()
                // further down counts decoded bytes, not those of the file.
                reader.read(start, sizeof(start));
                reader.rewind();
                CPPUNIT_ASSERT(restOf(reader, step) == text);
                CPPUNIT_ASSERT_EQUAL(std::uint64_t(text.size()), reader.tell());
                reader.rewind();
            }
        }
    }

    void noCutPassesForTheEnd()
    {
        const std::string first = gzipped("the first member");
        const std::string whole = first + gzipped("the second member");
        // A cut to 1 byte would read as a plain file, and a cut at first.size() leaves one
        // complete member, so neither can be told from a sound file.
        for (std::size_t size = 2; size < whole.size(); ++size)
        {
            if (size != first.size())
                ASSERT_FAILS_WITH("gzip file data (unexpected end of file)", decode(whole.substr(0, size)));
        }
        ASSERT_FAILS_WITH("gzip file data", decode(first + "junk"));
        // Zero padding is accepted only if it reaches to the end of the file.
        ASSERT_FAILS_WITH("gzip file data", decode(first + '\0' + first));
    }

    /// Some bytes of a header carry nothing, so damage may also go unnoticed and leave the content intact.
    void noDamagePassesForOtherContent()
    {
        const std::string whole = gzipped("the first member, ") + gzipped("the second member");
        // The two signature bytes at the start are spared, since without them the content would be
        // read as plain.
        for (std::size_t position = 2; position < whole.size(); ++position)
        {
            std::string damaged = whole;
            damaged[position] ^= 0x55;
            try
            {
                CPPUNIT_ASSERT_EQUAL(std::string("the first member, the second member"), decode(damaged));
            }
            catch (const core::system::Exception& failure)
            {
                // A wrong text does not end up here, because the assertion throws CppUnit's own
                // exception type.
                ASSERT_HOLDS(failure.getMessage(), "gzip file data");
            }
        }
    }

    void eachFlushEndsAMember()
    {
        {
            GzWriter writer("data", "wb");
            writer.write("one", 3);
            writer.flush();
            CPPUNIT_ASSERT(readFile("data") == gzipped("one"));
            writer.write(nullptr, 0);
            writer.write("two", 3);
        }
        CPPUNIT_ASSERT(readFile("data") == gzipped("one") + gzipped("two"));
    }

    void writerKeepsFailing()
    {
        GzWriter writer("data", "wb1");
        {
            // The bytes are gone, and there is room again, by the time that the writer is released.
            const std::string bytes = noise(50'000'000);
            const ResourceLimit limit(RLIMIT_FSIZE, 1000);
            // Noise does not shrink, so the output is bound to pass the limit of 1000 bytes during
            // this write.
            ASSERT_FAILS_WITH("data (File too large)", writer.write(bytes.data(), bytes.size()));
        }
        // The limit is lifted by now, but bytes were lost, so the writer must repeat its first
        // error rather than go on after a gap.
        ASSERT_FAILS_WITH("data (File too large)", writer.write("x", 1));
        ASSERT_FAILS_WITH("data (File too large)", writer.flush());
    }
};

QUORL_REGISTER_SUITE(GzipTest);

} // namespace quorl::tests
