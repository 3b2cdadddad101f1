/*
 * Checks what the library reports about the machine, the user and the time, and how it hands out
 * memory. Real values are compared with those of the operating system, within bounds where they
 * may change between two calls. The memory budget is computed from invented figures instead,
 * through a subclass. The memory tests ask for sizes that would become small if they were cut or
 * wrapped around, since a block shorter than requested is worse than a refusal.
 */
#include "ScopedVariable.hpp"

#include <Support.hpp>

#include <quorl/system/impl/MemoryBlock.hpp>
#include <quorl/system/impl/System.hpp>
#include <quorl/system/impl/SystemInfoMacos.hpp>
#include <quorl/system/impl/TimeSystem.hpp>

#include <malloc.h>
#include <sched.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <ctime>
#include <thread>

namespace quorl::tests
{

using namespace core::system;
using namespace core::system::impl;

class SystemTest : public FolderFixture
{
    QUORL_SUITE(SystemTest);
    QUORL_CHECK(tellsOfTheBuildAndTheUser);
    QUORL_CHECK(countsOnlyTheAllowedCores);
    QUORL_CHECK(measuresPhysicalMemory);
    QUORL_CHECK(budgetsHalfOfTheFreeMemory);
    QUORL_CHECK(clocksAgreeWithTheStandardOne);
    QUORL_CHECK(blocksAreZeroedAndResized);
    QUORL_CHECK(requestsKeepTheirFullWidth);
    CPPUNIT_TEST_SUITE_END();

    void tellsOfTheBuildAndTheUser()
    {
        const ISystemInfo& info = System::info();
        // The version is spelled out, so this line has to change together with the one the library
        // reports.
        CPPUNIT_ASSERT_EQUAL(std::string("1.0.5"), info.getVersion());
        for (const std::string& text :
             {info.getBuildDate(), info.getBuildCompiler(), info.getBuildOptions(), info.getBuildSystem()})
            CPPUNIT_ASSERT(!text.empty());

        const ScopedVariable home("HOME", "/home/somebody");
        CPPUNIT_ASSERT_EQUAL(std::string("/home/somebody"), info.getHomeDirectory());
        const ScopedVariable homeless("HOME", nullptr);
        CPPUNIT_ASSERT_EQUAL(std::string("."), info.getHomeDirectory());
    }

    void countsOnlyTheAllowedCores()
    {
        // Pinning a thread of its own leaves the runner's untouched.
        std::size_t nbCores = 0;
        const auto countWhilePinned = [&]
        {
            cpu_set_t one;
            CPU_ZERO(&one);
            // The core that the thread runs on is one it may use, whereas a fixed number could lie
            // outside the allowed set.
            CPU_SET(sched_getcpu(), &one);
            // If pinning fails, the count stays 0 and the test fails, instead of comparing a
            // number taken without the restriction.
            if (sched_setaffinity(0, sizeof(one), &one) == 0)
                nbCores = System::info().getNbCores();
        };
        std::thread(countWhilePinned).join();
        CPPUNIT_ASSERT_EQUAL(std::size_t{1}, nbCores);
    }

    void measuresPhysicalMemory()
    {
        const ISystemInfo& info = System::info();
        const std::uint64_t total = info.getMemoryPhysicalTotal();

        // A container may be shown less than the machine has.
        CPPUNIT_ASSERT(total > 64 * MBYTE);
        CPPUNIT_ASSERT(total <= static_cast<std::uint64_t>(sysconf(_SC_PHYS_PAGES) * sysconf(_SC_PAGESIZE)));
        for (const std::uint64_t part : {info.getMemoryPhysicalUsed(), info.getMemoryPhysicalFree()})
            CPPUNIT_ASSERT(part > 0 && part < total);
        CPPUNIT_ASSERT_THROW(info.getMemoryBuffers(), ExceptionNotImplemented);
    }

    void budgetsHalfOfTheFreeMemory()
    {
        // Replaces the two measurements that the budget rests on. Used memory is the total less
        // `free`, so taking it from the total gives `free` back.
        struct Machine : SystemInfoMacos
        {
            std::uint64_t getMemoryPhysicalTotal() const override { return 64 * GBYTE; }
            std::uint64_t getMemoryPhysicalUsed() const override { return 64 * GBYTE - free; }

            std::uint64_t free = 0;
        } machine;

        // Free bytes stand against a budget in megabytes: half of what is free, rounded down, up
        // to 5120. So 3 MB give 1, 2 GB give 1024 and 10 GB just reach the cap, which also holds
        // for 60 GB, where half would be 30720.
        const std::pair<std::uint64_t, std::uint64_t> budgets[] = {
            {3 * MBYTE, 1}, {2 * GBYTE, 1024}, {10 * GBYTE, 5120}, {60 * GBYTE, 5120}};
        for (const auto& [free, budget] : budgets)
        {
            machine.free = free;
            CPPUNIT_ASSERT_EQUAL(budget, machine.getMemoryProject());
        }
    }

    void clocksAgreeWithTheStandardOne()
    {
        using std::chrono::system_clock;
        // The unit is the number of ticks in a second: for 1000, a tick lasts 1000000 / 1000 =
        // 1000 microseconds. Dividing one duration by another gives a whole count, rounded down.
        const auto now = [](std::uint32_t unit) -> std::uint64_t
        { return system_clock::now().time_since_epoch() / (std::chrono::microseconds(1000000) / unit); };

        for (const std::uint32_t unit : {1, 1000, 1000000})
        {
            const std::uint64_t before = now(unit);
            const std::uint64_t stamp = TimeSystem(unit).getTimeStamp();
            // Time goes on between the calls, so the stamp is held between two readings and not
            // compared with one.
            CPPUNIT_ASSERT(before <= stamp && stamp <= now(unit));
        }
        CPPUNIT_ASSERT_EQUAL(1000U, System::time().getUnit());
        ASSERT_FAILS_WITH("bad time unit for TimeSystem", TimeSystem{10});

        // The calendar's clock is coarser, and may still show the second before that of the time stamps.
        const auto date = []
        {
            const std::time_t time = std::time(nullptr);
            char text[32];
            return std::string(text, std::strftime(text, sizeof(text), "%Y%m%d_%H%M%S", std::localtime(&time)));
        };
        const std::string before = date();
        const std::string written = System::time().getDateString();
        // A second may pass while the text is made, so it may match the date taken before or the
        // one taken after.
        CPPUNIT_ASSERT(written == before || written == date());
    }

    void blocksAreZeroedAndResized()
    {
        // The allocator is likely to hand this dirty block out again.
        std::memset(uninitializedBlock<int>(100).get(), 0xFF, 100 * sizeof(int));
        const MemoryBlock<int> zeroes = zeroedBlock<int>(100);
        // An int left over from the dirty block would read as -1 and be missing from the count.
        CPPUNIT_ASSERT(std::count(zeroes.get(), zeroes.get() + 100, 0) == 100);

        IMemory& memory = System::memory();
        // memcpy returns its destination, so the calls can be nested. Growing the block may move
        // it, but must keep its first four bytes.
        void* block = memory.realloc(memory.memcpy(memory.malloc(4), "ACGT", 4), MBYTE);
        CPPUNIT_ASSERT(std::memcmp(block, "ACGT", 4) == 0);
        // The C library's realloc may free the block and return null for a size of zero; here a
        // block comes back that still has to be freed.
        block = memory.realloc(block, 0);
        CPPUNIT_ASSERT(block != nullptr);
        memory.free(block);
        memory.free(nullptr);
    }

    void requestsKeepTheirFullWidth()
    {
        IMemory& memory = System::memory();
        const MemoryBlock<char> small = uninitializedBlock<char>(1);

        // Cut to 32 bits, each of these requests would be for 16 bytes.
        const std::size_t impossible = (std::size_t{1} << 60) + 16;
        ASSERT_FAILS_WITH("no memory for malloc", memory.malloc(impossible));
        ASSERT_FAILS_WITH("no memory for calloc", memory.calloc(1, impossible));
        // Either factor of calloc could be the one that is cut, so the large one is tried in both
        // places.
        ASSERT_FAILS_WITH("no memory for calloc", memory.calloc(impossible, 1));
        // A realloc that fails leaves the old block alone, so `small` still owns it and frees it
        // at the end.
        ASSERT_FAILS_WITH("no memory for realloc", memory.realloc(small.get(), impossible));
        // Here the size in bytes overflows even 64 bits: (2^61 + 2) * 8 is 2^64 + 16, which wraps
        // to 16. The product must be checked before anything is allocated.
        ASSERT_FAILS_WITH("no memory for malloc", uninitializedBlock<std::uint64_t>((std::size_t{1} << 61) + 2));

        const std::size_t large = 4 * GBYTE + 16;
        try
        {
            const MemoryBlock<char> block = uninitializedBlock<char>(large);
            // The allocator may round a block up, so its usable size can exceed the request but
            // must not fall below it.
            CPPUNIT_ASSERT(malloc_usable_size(block.get()) >= large);
        }
        catch (const Exception& refusal)
        {
            // A small machine may refuse the block; it must only never hand out a shorter one.
            ASSERT_HOLDS(refusal.getMessage(), "no memory for malloc");
        }
    }
};

QUORL_REGISTER_SUITE(SystemTest);

} // namespace quorl::tests
