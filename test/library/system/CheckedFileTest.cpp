/*
 * Checks what CheckedFile tells its caller at the end of a file, when a read fails and when bytes
 * cannot reach the disk. The cases use real files: one is read while another handle extends it,
 * one is a folder that opens but cannot be read, and one runs into a limit on its size. Expected
 * messages take their cause from strerror, so they follow the wording of the C library.
 */
#include <Support.hpp>

#include <quorl/system/impl/CheckedFile.hpp>

#include <cerrno>
#include <cstring>

namespace quorl::tests
{

using core::system::impl::CheckedFile;

class CheckedFileTest : public FolderFixture
{
    QUORL_SUITE(CheckedFileTest);
    QUORL_CHECK(aReaderFollowsAGrowingFile);
    QUORL_CHECK(aFailedReadIsNoEndOfFile);
    QUORL_CHECK(aRefusedWriteIsNeverForgotten);
    CPPUNIT_TEST_SUITE_END();

    // The string serves as the buffer and is then cut to the count that the read reports, so an
    // empty result means the end of the file.
    static std::string read(CheckedFile& file, std::size_t size)
    {
        std::string bytes(size, '\0');
        bytes.resize(file.read(bytes.data(), size));
        return bytes;
    }

    void aReaderFollowsAGrowingFile()
    {
        CheckedFile writer("file", "wb");
        CheckedFile reader("file", "rb");
        writer.write("abc", 3);
        writer.write(nullptr, 0);
        writer.flush();
        CPPUNIT_ASSERT(read(reader, 10) == "abc");
        // Meeting the end must not stick to the reader: the bytes appended below have to arrive
        // through the same object.
        CPPUNIT_ASSERT(read(reader, 10).empty());

        writer.write("de", 2);
        writer.close();
        CPPUNIT_ASSERT(read(reader, 10) == "de");
        CPPUNIT_ASSERT(reader.getSize() == 5);
        reader.seek(1);
        CPPUNIT_ASSERT(read(reader, 3) == "bcd");
    }

    void aFailedReadIsNoEndOfFile()
    {
        ASSERT_FAILS_WITH("cannot open missing", CheckedFile("missing", "rb"));

        std::filesystem::create_directory("folder");
        CheckedFile folder("folder", "rb");
        ASSERT_FAILS_WITH(std::string("unable to read file folder (") + std::strerror(EISDIR), read(folder, 1));
    }

    void aRefusedWriteIsNeverForgotten()
    {
        const std::string bytes(100000, 'x');
        const std::function<void(CheckedFile&)> waysToFail[] = {
            [&](CheckedFile& file) { file.write(bytes.data(), bytes.size()); },
            [](CheckedFile& file) { file.flush(); },
            [](CheckedFile& file) { file.close(); },
        };

        for (const auto& fail : waysToFail)
        {
            CheckedFile file("full", "wb");
            file.write(bytes.data(), 20);
            {
                // The limit of 10 lies below the 20 bytes already handed over. Passing it also
                // raises SIGXFSZ, which ends a process by default, so EFBIG is seen only while
                // that signal is ignored or handled.
                const ResourceLimit limit(RLIMIT_FSIZE, 10);
                ASSERT_FAILS_WITH(std::string("unable to write into file full (") + std::strerror(EFBIG), fail(file));
            }

            // There is room again, but the bytes are lost.
            ASSERT_FAILS_WITH("unable to write into file full", file.flush());
            // The loss is reported again although flush has just told of it, and even where close
            // was the call that failed first.
            ASSERT_FAILS_WITH("unable to write into file full", file.close());
        }
    }
};

QUORL_REGISTER_SUITE(CheckedFileTest);

} // namespace quorl::tests
