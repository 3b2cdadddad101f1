/*
 * Exercises the system layer with real calls to memory, clocks, threads and files, and checks the
 * effects that can be observed. Two thread checks share one pattern: static functions take a void
 * pointer to shared state, startThreads runs them, and joinAndDelete waits before the result is
 * read. The exception check uses a thread group instead. The checks that create files or
 * directories do so under the temporary directory and remove them at the end. The timing checks
 * really sleep, so the suite takes at least fifteen seconds, and more on machines with more cores.
 */
#include <Test.hpp>

#include <quorl/system/impl/System.hpp>
#include <quorl/system/impl/ThreadGroup.hpp>
#include <quorl/system/impl/TimeSystem.hpp>

#include <sys/types.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace quorl::tests
{

using namespace core::system;
using namespace core::system::impl;

/// The system services, on the machine that runs the suite.
class TestSystem : public Test
{
    QUORL_SUITE(TestSystem);
    QUORL_CHECK(types_check);
    QUORL_CHECK(info_get);
    QUORL_CHECK(memory_memset);
    QUORL_CHECK(memory_memcpy);
    QUORL_CHECK(memory_memcmp);
    QUORL_CHECK(time_checkSensibility);
    QUORL_CHECK(time_checkException);
    QUORL_CHECK(thread_checkTime);
    QUORL_CHECK(thread_checkSynchro);
    QUORL_CHECK(thread_exception);
    QUORL_CHECK(filesystem_info);
    QUORL_CHECK(filesystem_create_delete);
    QUORL_CHECK(filesystem_iterate);
    QUORL_CHECK(file_create);
    QUORL_CHECK(file_attributes);
    CPPUNIT_TEST_SUITE_END();

public:
    // CppUnit calls this before each test. The seed feeds the random pauses in
    // thread_checkSynchro_mainloop, so the timing of the lock varies from run to run.
    void setUp() override { std::srand(static_cast<unsigned>(std::time(nullptr))); }

    // The u_int names come from sys/types.h and not from standard C++, so their widths are checked
    // along with the standard ones.
    void types_check()
    {
        CPPUNIT_ASSERT(sizeof(u_int8_t) == 1);
        CPPUNIT_ASSERT(sizeof(u_int16_t) == 2);
        CPPUNIT_ASSERT(sizeof(u_int32_t) == 4);
        CPPUNIT_ASSERT(sizeof(u_int64_t) == 8);
        CPPUNIT_ASSERT(sizeof(int8_t) == 1);
        CPPUNIT_ASSERT(sizeof(int16_t) == 2);
        CPPUNIT_ASSERT(sizeof(int32_t) == 4);
        CPPUNIT_ASSERT(sizeof(int64_t) == 8);
    }

    void info_get()
    {
        // The thread checks take their number of threads from this value, so zero would leave them
        // with nothing to run.
        CPPUNIT_ASSERT(System::info().getNbCores() >= 1);
        CPPUNIT_ASSERT(System::info().getHostName().empty() == false);
        CPPUNIT_ASSERT(System::info().getVersion().empty() == false);
    }

    void memory_memset()
    {
        const std::size_t nb = 10000;
        const char c = 47;

        char* const ptr = static_cast<char*>(System::memory().malloc(nb));
        CPPUNIT_ASSERT(ptr != 0);

        System::memory().memset(ptr, c, nb);
        // Each byte is compared, so a fill that stops short of nb is caught.
        for (std::size_t i = 0; i < nb; ++i)
            CPPUNIT_ASSERT(ptr[i] == c);

        System::memory().free(ptr);
    }

    // The two blocks first get different values, 11 and 47, and both are verified. Only then does
    // finding 11 throughout the second block prove that the copy wrote it.
    void memory_memcpy()
    {
        const std::size_t nb = 10000;
        const char c1 = 11;
        const char c2 = 47;

        char* const ptr1 = static_cast<char*>(System::memory().malloc(nb));
        CPPUNIT_ASSERT(ptr1 != 0);
        char* const ptr2 = static_cast<char*>(System::memory().malloc(nb));
        CPPUNIT_ASSERT(ptr2 != 0);

        System::memory().memset(ptr1, c1, nb);
        System::memory().memset(ptr2, c2, nb);
        for (std::size_t i = 0; i < nb; ++i)
            CPPUNIT_ASSERT(ptr1[i] == c1);
        for (std::size_t i = 0; i < nb; ++i)
            CPPUNIT_ASSERT(ptr2[i] == c2);

        System::memory().memcpy(ptr2, ptr1, nb);
        for (std::size_t i = 0; i < nb; ++i)
            CPPUNIT_ASSERT(ptr2[i] == c1);

        System::memory().free(ptr1);
        System::memory().free(ptr2);
    }

    // Only zero or non-zero is tested, not the sign. The copy then makes the blocks equal, so the
    // same call has to change its answer.
    void memory_memcmp()
    {
        const std::size_t nb = 10000;

        void* const ptr1 = System::memory().malloc(nb);
        CPPUNIT_ASSERT(ptr1 != 0);
        void* const ptr2 = System::memory().malloc(nb);
        CPPUNIT_ASSERT(ptr2 != 0);

        System::memory().memset(ptr1, 11, nb);
        System::memory().memset(ptr2, 47, nb);
        CPPUNIT_ASSERT(System::memory().memcmp(ptr1, ptr2, nb) != 0);

        System::memory().memcpy(ptr2, ptr1, nb);
        CPPUNIT_ASSERT(System::memory().memcmp(ptr1, ptr2, nb) == 0);

        System::memory().free(ptr1);
        System::memory().free(ptr2);
    }

    // Reads each clock before and after a real sleep. Dividing by getUnit() turns ticks into whole
    // seconds and drops the rest, so 5003 ticks at 1000 per second still give 5. An overrun of a
    // full second or more fails.
    void time_checkSensibility()
    {
        const unsigned delayInSecond = 5;
        TimeSystem microseconds(ITime::USEC);
        TimeSystem milliseconds(ITime::MSEC);
        TimeSystem seconds(ITime::SEC);
        // Pointers to the locals above let one loop serve all three clocks and recognise the
        // seconds clock by its address.
        const std::vector<ITime*> clocks = {&microseconds, &milliseconds, &seconds};

        for (auto it = clocks.begin(); it != clocks.end(); ++it)
        {
            // Begun late in a second, a sleep that overruns a little would cross one boundary too many.
            if (*it == &seconds)
                waitForStartOfSecond();

            const std::uint64_t t0 = (*it)->getTimeStamp();
            sleep(delayInSecond);
            const std::uint64_t t1 = (*it)->getTimeStamp();
            CPPUNIT_ASSERT((t1 - t0) / (*it)->getUnit() == delayInSecond);
        }
    }

    void time_checkException()
    {
        CPPUNIT_ASSERT_NO_THROW(TimeSystem{ITime::USEC});
        CPPUNIT_ASSERT_NO_THROW(TimeSystem{ITime::MSEC});
        CPPUNIT_ASSERT_NO_THROW(TimeSystem{ITime::SEC});
        // The refusal must come from the constructor, before a time stamp can be taken in a unit
        // that the class does not know.
        CPPUNIT_ASSERT_THROW(TimeSystem{10}, quorl::core::system::Exception);
    }

    void thread_checkTime()
    {
        // A busy machine may hold a thread up and spoil one measurement. Threads that do not overlap spoil them all.
        const int nbAttempts = 3;

        // Goes up to one thread per core. Each measurement sleeps for two seconds, so eight cores
        // need at least 16 seconds.
        for (std::size_t n = 1; n <= System::info().getNbCores(); ++n)
        {
            double err = thread_checkTime_aux(n);
            // Measures again only while the error is 5 percent or more, three times at most, and
            // the last measurement decides.
            for (int attempt = 1; attempt < nbAttempts && err >= 5.0; ++attempt)
                err = thread_checkTime_aux(n);
            CPPUNIT_ASSERT(err < 5.0);
        }
    }

    void thread_checkSynchro()
    {
        const std::unique_ptr<ISynchronizer> synchro(System::thread().newSynchronizer());
        // The counter and the synchronizer belong to this function while the threads use them, so
        // the join has to come before it returns.
        SharedCounter data = {1000, 0, synchro.get()};

        const std::size_t nbCores = System::info().getNbCores();
        CPPUNIT_ASSERT(nbCores > 0);

        joinAndDelete(startThreads(nbCores, thread_checkSynchro_mainloop, &data));
        // Each thread adds 1000, so four cores must give 4000, and a lost update would leave less.
        // The value is read without the lock because all its writers have been joined.
        CPPUNIT_ASSERT(data.value == nbCores * data.nbIter);
    }

    void thread_exception()
    {
        // The group is given back through ThreadGroup::destroy and not through delete, whichever
        // way the function is left.
        const std::unique_ptr<IThreadGroup, decltype(&ThreadGroup::destroy)> threadGroup(ThreadGroup::create(),
                                                                                         ThreadGroup::destroy);
        const std::size_t nbCores = System::info().getNbCores();
        CPPUNIT_ASSERT(nbCores > 0);

        std::string expected;
        for (std::size_t i = 0; i < nbCores; ++i)
        {
            // The group is its own threads' argument, so that each can report to it. Each adds the
            // same line to the expected text, which makes the order in which they report
            // irrelevant.
            threadGroup->add(thread_exception_mainloop, threadGroup.get());
            expected += "something wrong\n";
        }
        threadGroup->start();
        // Nothing joins the threads here: the check relies on start() coming back only when they
        // have ended.
        CPPUNIT_ASSERT(threadGroup->hasExceptions());

        try
        {
            throw threadGroup->getException();
        }
        catch (const Exception& exception)
        {
            CPPUNIT_ASSERT(exception.getMessage() == expected);
        }
    }

    void filesystem_info()
    {
        CPPUNIT_ASSERT(System::file().getMaxFilesNumber() > 0);
        CPPUNIT_ASSERT(System::file().getCurrentDirectory().empty() == false);
        CPPUNIT_ASSERT(System::file().doesExist(System::file().getCurrentDirectory()) == true);
        CPPUNIT_ASSERT(System::file().getTemporaryDirectory().empty() == false);
        CPPUNIT_ASSERT(System::file().doesExist(System::file().getTemporaryDirectory()) == true);
        // Fails on a full disk too, since the free space must be above zero.
        CPPUNIT_ASSERT(System::file().getAvailableSpace(System::file().getCurrentDirectory()) > 0);
    }

    void filesystem_create_delete()
    {
        const std::string tmpdir = System::file().getTemporaryDirectory();
        CPPUNIT_ASSERT(tmpdir.empty() == false);
        const std::string dirpath = tmpdir + "/" + System::time().getDateString();

        // The leading zero makes the mode octal: full access for everyone, plus the sticky bit,
        // which limits who may delete entries in a shared directory.
        const int res1 = System::file().mkdir(dirpath, 01777);
        CPPUNIT_ASSERT(res1 == 0);
        CPPUNIT_ASSERT(System::file().doesExist(dirpath) == true);

        // Nothing has been put into the directory, so it is still empty, as rmdir requires.
        const int res2 = System::file().rmdir(dirpath);
        CPPUNIT_ASSERT(res2 == 0);
        CPPUNIT_ASSERT(System::file().doesExist(dirpath) == false);
    }

    void filesystem_iterate()
    {
        const std::string currentdir = System::file().getCurrentDirectory();
        CPPUNIT_ASSERT(currentdir.empty() == false);

        std::uint64_t nbEntries = 0;
        // The counter travels as a void pointer, so its type here must match the 64-bit type that
        // iterateAction casts it back to.
        System::file().iterate(currentdir, iterateAction, &nbEntries);
        CPPUNIT_ASSERT(nbEntries > 0);
    }

    void file_create()
    {
        static constexpr char info[] = "0123456789abcdefghijklmnopqrstuvwxyz";

        const std::string tmpdir = System::file().getTemporaryDirectory();
        CPPUNIT_ASSERT(tmpdir.empty() == false);

        const std::unique_ptr<IFile> writer(System::file().newFile(tmpdir, "dummy", "w"));
        CPPUNIT_ASSERT(writer != 0);
        if (writer->isOpen())
        {
            writer->print(info);
            // Asked while the file is still open, so the size must already include the 36
            // characters that print() has just written.
            CPPUNIT_ASSERT(writer->getSize() == strlen(info));
        }

        // Opens the same file by its full path while the writer is still open, so the text must
        // have reached the file and not just a buffer of the writer.
        const std::unique_ptr<IFile> reader(System::file().newFile(writer->getPath(), "r"));
        CPPUNIT_ASSERT(reader != 0);
        if (reader->isOpen())
        {
            CPPUNIT_ASSERT(reader->tell() == 0);
            const char* loop = info;
            // End of file shows only after a read past the last character, so get() comes before
            // each isEOF() test. The 37th read ends the loop, with 36 characters compared and the
            // position expected at 36.
            for (int c = reader->get(); !reader->isEOF(); c = reader->get(), ++loop)
                CPPUNIT_ASSERT(static_cast<char>(c) == *loop);
            CPPUNIT_ASSERT(reader->tell() == strlen(info));
        }

        CPPUNIT_ASSERT(System::file().doesExist(writer->getPath()) == true);
        System::file().remove(writer->getPath());
        CPPUNIT_ASSERT(System::file().doesExist(writer->getPath()) == false);
    }

    void file_attributes()
    {
        const std::string filename = System::file().getTemporaryDirectory() + "/foo.txt";

        // A file left by a failed run would keep its attribute, which cannot be set twice.
        System::file().remove(filename);
        // Mode "w" creates the file, which must exist before an attribute can be attached to it.
        const std::unique_ptr<IFile> file(System::file().newFile(filename, "w"));
        CPPUNIT_ASSERT(file != 0);
        CPPUNIT_ASSERT(System::file().doesExist(filename) == true);

        // The value is built from a printf-style format, so 147 is stored as text. The reading
        // call returns the length of that text, hence the 3 below.
        std::int64_t res = System::file().setAttribute(filename, "myKey", "%d", 147);
        CPPUNIT_ASSERT(res >= 0);

        std::string value;
        res = System::file().getAttribute(filename, "myKey", value);
        CPPUNIT_ASSERT(res == 3);
        CPPUNIT_ASSERT(value == "147");

        System::file().remove(filename);
        CPPUNIT_ASSERT(System::file().doesExist(filename) == false);
    }

private:
    using Threads = std::vector<std::unique_ptr<IThread>>;

    // Shared by all threads of thread_checkSynchro, which fills it by position, so the order of
    // the fields matters. While the threads run only value changes, and only under synchro, which
    // is borrowed.
    struct SharedCounter
    {
        std::uint64_t nbIter;
        std::uint64_t value;
        ISynchronizer* synchro;
    };

    static void waitForStartOfSecond()
    {
        using namespace std::chrono;
        // Rounds up to the next whole second and adds 10 ms, so a call at 12.3 s returns at about
        // 13.01 s. A five-second sleep then ends near 18.01 s, almost a second before the clock
        // would count a sixth.
        std::this_thread::sleep_until(ceil<seconds>(system_clock::now()) + milliseconds(10));
    }

    // The threads need no separate start call. All get the same argument, which the caller must
    // keep alive until they are joined.
    static Threads startThreads(std::size_t count, ThreadFunction function, void* argument)
    {
        Threads threads(count);
        for (auto& thread : threads)
            thread.reset(System::thread().newThread(function, argument));
        return threads;
    }

    // Taking the vector by value moves the ownership here, so no thread object is deleted before
    // the last join.
    static void joinAndDelete(Threads threads)
    {
        for (const auto& thread : threads)
            thread->join();
    }

    /// By how many percent the wait for `n` sleeping threads differs from the mean time that they sleep.
    static double thread_checkTime_aux(std::size_t n)
    {
        std::atomic<std::uint64_t> sum = 0;
        Threads threads = startThreads(n, thread_checkTime_mainloop, &sum);
        // Taken after the threads were created, so their sleeps may begin a little before this
        // wait does. The 5 percent limit leaves room for that.
        const std::uint64_t t0 = System::time().getTimeStamp();
        joinAndDelete(std::move(threads));
        const std::uint64_t t1 = System::time().getTimeStamp();
        // Four threads that overlap and sleep 2000 each give a sum of 8000 and a wait of 2000: the
        // ratio is 4 * 2000 / 8000 = 1 and the error 0. One after another they would take 8000,
        // for a ratio of 4 and an error of 300 percent.
        return std::abs(1 - static_cast<double>(n * (t1 - t0)) / static_cast<double>(sum)) * 100;
    }

    static void* thread_checkTime_mainloop(void* sum)
    {
        // Each thread times its own sleep, so a late wake-up counts on both sides of the ratio.
        // The sum is atomic because the threads add to it at nearly the same moment.
        const std::uint64_t t0 = System::time().getTimeStamp();
        sleep(2);
        *static_cast<std::atomic<std::uint64_t>*>(sum) += System::time().getTimeStamp() - t0;
        return nullptr;
    }

    static void* thread_checkSynchro_mainloop(void* argument)
    {
        SharedCounter& data = *static_cast<SharedCounter*>(argument);
        for (std::uint64_t i = 0; i < data.nbIter; ++i)
        {
            // Held through the increment and the pause, so the threads really compete for it. The
            // counter is a plain integer, and without the lock two increments could overlap and
            // lose one. The lock also keeps the rand() calls apart.
            const std::lock_guard guard(*data.synchro);
            ++data.value;
            usleep(static_cast<useconds_t>(std::rand() % 10 + 1));
        }
        return nullptr;
    }

    // An exception does not pass from one thread to another by itself, so it is caught in the
    // thread that threw it and handed to the group.
    static void* thread_exception_mainloop(void* group)
    {
        try
        {
            throw Exception("something wrong");
        }
        catch (const Exception& exception)
        {
            static_cast<IThreadGroup*>(group)->addException(exception);
        }
        return nullptr;
    }

    static void iterateAction(const std::string&, void* nbEntries) { ++*static_cast<std::uint64_t*>(nbEntries); }
};

QUORL_REGISTER_SUITE(TestSystem);

} // namespace quorl::tests
