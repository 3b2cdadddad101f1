/*
 * Checks that the dispatchers run commands and share out the items of an iterator, and that they
 * clean up when a thread, a read or a functor fails. Dispatcher works with threads and collects
 * their exceptions into one message, while SerialDispatcher does everything in turn on the calling
 * thread and lets the exception through as thrown. Commands, functors and iterators carry copies
 * of one shared token, so its use count reveals after each run whether something was not released.
 * Several checks reuse an iterator after a failed or finished walk, which must leave it ready for
 * another.
 */
#include "Numbers.hpp"

#include <Support.hpp>
#include <system/ThreadRefusal.hpp>

#include <quorl/system/impl/System.hpp>
#include <quorl/system/impl/ThreadGroup.hpp>
#include <quorl/tools/designpattern/impl/Dispatcher.hpp>
#include <quorl/tools/designpattern/impl/SerialDispatcher.hpp>

#include <algorithm>
#include <atomic>
#include <climits>
#include <latch>
#include <memory>
#include <optional>
#include <span>
#include <stdexcept>
#include <thread>

namespace quorl::tests
{

using namespace core::system;
using namespace core::system::impl;
using namespace core::tools::dp;
using namespace core::tools::dp::impl;

namespace
{

/// The tests are linked before the library, so this is computed before any static object of the library is made.
const int sumBeforeMain = []
{
    // The numbers 0 to 9 add up to 45, the value worksBeforeMain expects. In groups of 3 the walk
    // ends with a group of one, and the last argument hands the iterator over to be released.
    std::atomic<int> sum = 0;
    Dispatcher(2).iterate(
        new Numbers(10), [&](int number) { sum += number; }, 3, true);
    return sum.load();
}();

} // namespace

class DispatcherTest : public FolderFixture
{
    QUORL_SUITE(DispatcherTest);
    QUORL_CHECK(commandsRunSideBySideInAWholeGroup);
    QUORL_CHECK(serialCommandsRunInOrder);
    QUORL_CHECK(worksBeforeMain);
    QUORL_CHECK(anyThrowIsCollected);
    QUORL_CHECK(aRefusedThreadCancelsTheOthers);
    QUORL_CHECK(everyItemIsVisitedOnce);
    QUORL_CHECK(iterateReleasesWhatItIsHanded);
    QUORL_CHECK(aFailedReadStopsTheWalk);
    QUORL_CHECK(aFailedFunctorStopsTheWalk);
    CPPUNIT_TEST_SUITE_END();

    // A command that runs a given function and keeps the token alive for as long as it exists
    // itself.
    class Command : public ICommand, public SmartPointer
    {
    public:
        Command(std::function<void()> work, std::shared_ptr<void> token)
            : _work(std::move(work)), _token(std::move(token))
        {
        }

        void execute() override { _work(); }

    private:
        std::function<void()> _work;
        std::shared_ptr<void> _token;
    };

    /// Commands and functors hold a copy of it, so its count tells how many of them are alive.
    const std::shared_ptr<void> _token = std::make_shared<int>();

    ICommand* newCommand(std::function<void()> work) const { return new Command(std::move(work), _token); }

    // The suite's own pointer is not counted.
    long getNbAlive() const { return _token.use_count() - 1; }

    void commandsRunSideBySideInAWholeGroup()
    {
        // Each of the three commands waits here for the other two, so running them one after
        // another would never end. Dispatcher(1) must therefore give each its own thread.
        std::latch meeting(3);
        std::atomic<int> nbEnded = 0;
        const auto meet = [&]
        {
            // This holds for the first command to run as well, so the group must be complete
            // before any command begins.
            CPPUNIT_ASSERT(ThreadGroup::find(System::thread().getThreadSelf())->size() == 4);
            meeting.arrive_and_wait();
            // The pause gives time a known lower bound, and would let a last command that did not
            // wait see a count below 3.
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            ++nbEnded;
        };
        int nbEndedBeforeLast = 0;

        const std::size_t time =
            Dispatcher(1).dispatchCommands({newCommand(meet), nullptr, newCommand(meet), newCommand(meet)},
                                           newCommand([&] { nbEndedBeforeLast = nbEnded; }));
        CPPUNIT_ASSERT_EQUAL(3, nbEndedBeforeLast);
        CPPUNIT_ASSERT(time >= 20 && time < 20000);
        CPPUNIT_ASSERT(getNbAlive() == 0);
    }

    void worksBeforeMain() { CPPUNIT_ASSERT_EQUAL(45, sumBeforeMain); }

    void serialCommandsRunInOrder()
    {
        std::string log;
        // The letter is captured by value because the parameter is gone by the time the command
        // runs.
        const auto note = [&](char letter) { return newCommand([&log, letter] { log += letter; }); };
        SerialDispatcher dispatcher;

        // The Ref keeps this command alive across both calls, while the others belong to the
        // dispatcher once they are handed over.
        const Ref<ICommand> kept = note('B');
        dispatcher.dispatchCommands({note('A'), nullptr, kept.get()}, note('P'));
        CPPUNIT_ASSERT_EQUAL(std::string("ABP"), log);

        ICommand* const failing = newCommand([] { throw std::out_of_range("as thrown"); });
        // B runs again and the next command throws, so C and P are skipped and the log grows from
        // ABP to ABPB.
        CPPUNIT_ASSERT_THROW(dispatcher.dispatchCommands({kept.get(), failing, note('C')}, note('P')),
                             std::out_of_range);
        CPPUNIT_ASSERT_EQUAL(std::string("ABPB"), log);
        // The one left is kept; the commands that never ran were released too.
        CPPUNIT_ASSERT(getNbAlive() == 1);
    }

    void anyThrowIsCollected()
    {
        // The "100%s" in the texts would be garbled if a message were used as a format on its way.
        // An int has no text, hence the generic line.
        const std::pair<std::function<void()>, std::string> cases[] = {
            {[] { throw Exception("%s", "ours 100%s"); }, "ours 100%s\n"},
            {[] { throw std::runtime_error("standard 100%s"); }, "standard 100%s\n"},
            {[] { throw std::string("string 100%s"); }, "string 100%s\n"},
            {[] { throw "literal 100%s"; }, "literal 100%s\n"},
            {[] { throw 42; }, "unknown exception\n"},
        };
        for (const auto& [fail, line] : cases)
        {
            bool lastRan = false;
            IThread::Id thread = 0;
            // Two commands fail, so the message has the line twice. The third shows by its thread
            // id that it ran all the same, and that its thread is forgotten afterwards.
            const std::vector<ICommand*> commands = {newCommand(fail), newCommand(fail),
                                                     newCommand([&] { thread = System::thread().getThreadSelf(); })};
            ICommand* const last = newCommand([&] { lastRan = true; });

            CPPUNIT_ASSERT_EQUAL(line + line, failureOf([&] { Dispatcher().dispatchCommands(commands, last); }));
            CPPUNIT_ASSERT(thread != 0 && ThreadGroup::find(thread) == nullptr);
            // The last command is dropped when an earlier one has failed, but still released.
            CPPUNIT_ASSERT(!lastRan && getNbAlive() == 0);
        }
    }

    void aRefusedThreadCancelsTheOthers()
    {
        // Its second holder is the wrapper that the dispatcher makes just before it asks for the command's thread.
        class LastStraw : public Command
        {
        public:
            using Command::Command;

            void use() override
            {
                Command::use();
                // The first use comes from the dispatcher taking the command, the second from the
                // wrapper. From then on threads are refused until this command is destroyed, since
                // the refusal is its member.
                if (++_nbUses == 2)
                    _refusal.emplace();
            }

        private:
            int _nbUses = 0;
            std::optional<ThreadRefusal> _refusal;
        };

        std::atomic<int> nbRuns = 0;
        const auto run = [&] { ++nbRuns; };
        Dispatcher dispatcher(3);
        // The two commands before the refused one already have their threads and must end without
        // running; the one after it never gets that far.
        const std::vector<ICommand*> commands = {newCommand(run), nullptr, newCommand(run), new LastStraw(run, _token),
                                                 newCommand(run)};
        ASSERT_FAILS_WITH("unable to create a thread", dispatcher.dispatchCommands(commands, newCommand(run)));
        CPPUNIT_ASSERT(nbRuns == 0 && getNbAlive() == 0);

        Numbers numbers(10);
        {
            const ThreadRefusal refusal;
            ASSERT_FAILS_WITH("unable to create a thread",
                              dispatcher.iterate(&numbers, [&, token = _token](int) { ++nbRuns; }));
        }
        CPPUNIT_ASSERT(nbRuns == 0 && getNbAlive() == 0);

        // The refusal is over and the same iterator must deliver all ten numbers, untouched by the
        // failed attempt.
        dispatcher.iterate(&numbers, [&](int) { ++nbRuns; });
        CPPUNIT_ASSERT(nbRuns == 10);
    }

    void everyItemIsVisitedOnce()
    {
        // Each case gives a dispatcher, the group size asked for, and the number of commands and
        // group size it must report. 0 cores stands for all of them, the 500 given to the
        // constructor wins over the 7 asked for, and the serial dispatcher reports 1 and 1.
        const struct
        {
            Ref<IDispatcher> dispatcher;
            std::size_t groupSize;
            std::uint64_t nbCommands, usedGroupSize;
        } cases[] = {
            {new Dispatcher(0), 1000, System::info().getNbCores(), 1000},
            {new Dispatcher(3), 1, 3, 1},
            {new Dispatcher(5, 500), 7, 5, 500},
            {new SerialDispatcher, 1000, 1, 1},
        };
        // With groups of 1000 these counts give no item, a single one, exactly one full group, and
        // twenty full groups with one item left over.
        for (const int count : {0, 1, 1000, 20001})
        {
            // Every dispatcher finds the iterator as the one before it left it.
            Numbers numbers(count);
            for (const auto& [dispatcher, groupSize, nbCommands, usedGroupSize] : cases)
            {
                std::vector<std::atomic<int>> visits(count);
                // The counters are atomic because several threads may visit at once, and at()
                // throws for a number outside the range.
                const auto visit = [&](int number) { ++visits.at(number); };
                const IDispatcher::Status status = dispatcher->iterate(&numbers, visit, groupSize);
                // An item that was missed or visited twice has a counter other than 1 and lowers
                // the count.
                CPPUNIT_ASSERT(std::count(visits.begin(), visits.end(), 1) == count);
                CPPUNIT_ASSERT(status.nbCores == nbCommands && status.groupSize == usedGroupSize);
                CPPUNIT_ASSERT(numbers.writesIntoOwnItem());
            }

            // Handed over in batches, each item is still visited once.
            std::vector<std::atomic<int>> visits(count);
            Dispatcher(4).iterateBatches(new Numbers(count),
                                         [&](std::span<const int> batch)
                                         {
                                             for (const int number : batch)
                                                 ++visits.at(number);
                                         });
            CPPUNIT_ASSERT(std::count(visits.begin(), visits.end(), 1) == count);
        }
    }

    void iterateReleasesWhatItIsHanded()
    {
        struct TrackedNumbers : Numbers
        {
            explicit TrackedNumbers(std::shared_ptr<void> token) : Numbers(100), token(std::move(token)) {}
            std::shared_ptr<void> token;
        };
        struct Adder
        {
            // The sum is a plain int, so an adder must not be called by two threads at once.
            void operator()(int number) { sum += number; }
            int& sum;
            std::shared_ptr<void> token;
        };
        Dispatcher dispatcher(8);

        int sums[2] = {};
        Numbers numbers(100);
        const std::vector<Adder*> adders = {new Adder{sums[0], _token}, new Adder{sums[1], _token}};
        // The number of functors decides here: two adders mean two commands, though the dispatcher
        // has 8 cores. Together they add 0 to 99, which is 4950, and the adders are released by
        // the call.
        CPPUNIT_ASSERT(dispatcher.iterate(&numbers, adders, 3).nbCores == 2);
        CPPUNIT_ASSERT(sums[0] + sums[1] == 4950 && getNbAlive() == 0);

        const auto ignore = [](int) {};
        dispatcher.iterate(new TrackedNumbers(_token), ignore, 10, true);
        CPPUNIT_ASSERT(getNbAlive() == 0);
        // A group of no items is refused, but the iterator was already handed over and must still
        // be released.
        ASSERT_FAILS_WITH("at least one item", dispatcher.iterate(new TrackedNumbers(_token), ignore, 0, true));
        CPPUNIT_ASSERT(getNbAlive() == 0);
    }

    void aFailedReadStopsTheWalk()
    {
        // The failure falls on the very first item, on the first of a batch and inside one.
        for (const int unreadable : {0, 500, 505})
        {
            Numbers numbers(1000, unreadable);
            std::atomic<int> nbVisits = 0;
            const auto walk = [&]
            {
                // The token is copied along with the functor, so any copy the dispatcher keeps
                // would show in getNbAlive().
                const auto visit = [&, token = _token](int) { ++nbVisits; };
                Dispatcher(4).iterate(&numbers, visit, 10);
            };

            CPPUNIT_ASSERT_EQUAL(std::string("unreadable number\n"), failureOf(walk));
            // Groups before the failing one are visited in full and the failing one not at all:
            // for 505 the division gives 500, so 500 to 504 are read but never visited.
            CPPUNIT_ASSERT_EQUAL(unreadable / 10 * 10, nbVisits.load());
            CPPUNIT_ASSERT(numbers.writesIntoOwnItem() && getNbAlive() == 0);
        }
    }

    void aFailedFunctorStopsTheWalk()
    {
        // So many numbers that one which is not done afterwards shows that the walk was cut short.
        Numbers numbers(INT_MAX);
        // The rvalue reference lets the same walk run on a temporary of either dispatcher.
        const auto walk = [&](IDispatcher&& dispatcher)
        {
            const auto refuseOne = [token = _token](int number)
            {
                if (number == 5000)
                    throw Exception("refused");
            };
            dispatcher.iterate(&numbers, refuseOne);
        };

        CPPUNIT_ASSERT_EQUAL(std::string("refused\n"), failureOf([&] { walk(Dispatcher(4)); }));
        // The position is not checked here, because the other threads may have read further before
        // they noticed the failure.
        CPPUNIT_ASSERT(!numbers.isDone() && numbers.writesIntoOwnItem() && getNbAlive() == 0);

        // The serial walk starts over with the same iterator. The message has no line break added,
        // and the position is exactly that of the refused number.
        CPPUNIT_ASSERT_EQUAL(std::string("refused"), failureOf([&] { walk(SerialDispatcher()); }));
        CPPUNIT_ASSERT(numbers.getPosition() == 5000 && numbers.writesIntoOwnItem() && getNbAlive() == 0);
    }
};

QUORL_REGISTER_SUITE(DispatcherTest);

} // namespace quorl::tests
