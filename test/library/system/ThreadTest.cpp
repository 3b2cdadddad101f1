/*
 * Exercises thread groups and the per-thread copies of ThreadObject with threads that find their
 * own group, finish, or are refused by the system. Team is the shared tool: its constructor adds
 * threads that first wait on the group's synchro, group().start() lets them work, and its
 * destructor destroys the group. Checks made between construction and start() rely on no work
 * having been done yet. Whatever the work throws goes into the group, where the checks look for it
 * afterwards.
 */
#include "ThreadRefusal.hpp"

#include <Support.hpp>

#include <quorl/system/impl/System.hpp>
#include <quorl/system/impl/ThreadGroup.hpp>
#include <quorl/system/impl/ThreadObject.hpp>

#include <atomic>
#include <memory>
#include <mutex>
#include <thread>

namespace quorl::tests
{

using namespace core::system;
using namespace core::system::impl;

class ThreadTest : public FolderFixture
{
    QUORL_SUITE(ThreadTest);
    QUORL_CHECK(threadsFindTheirOwnGroup);
    QUORL_CHECK(aFinishedThreadHasNoHeir);
    QUORL_CHECK(aRefusedThreadLeavesTheGroupSound);
    QUORL_CHECK(eachThreadHasItsOwnCopy);
    QUORL_CHECK(aThreadWithoutCopyIsRefused);
    CPPUNIT_TEST_SUITE_END();

    /// A thread group whose threads all do the same work once it is started.
    class Team
    {
    public:
        // The work is moved in and the group created before the body runs, so a thread added here
        // finds both members set.
        Team(std::size_t size, std::function<void()> work) : _work(std::move(work))
        {
            for (std::size_t i = 0; i < size; ++i)
                grow();
        }

        // Destroying a group that was never started still lets its threads do their work, as
        // aRefusedThreadLeavesTheGroupSound counts.
        ~Team() { ThreadGroup::destroy(_group); }

        // The thread receives the address of this team, so a team must neither move nor go away
        // while its threads run.
        void grow() { _group->add(run, this); }
        IThreadGroup& group() { return *_group; }

    private:
        static void* run(void* argument)
        {
            Team& team = *static_cast<Team*>(argument);
            // Locking and unlocking at once makes the thread wait until the synchro is free,
            // without keeping the threads behind it out.
            team._group->getSynchro()->lock();
            team._group->getSynchro()->unlock();
            try
            {
                team._work();
            }
            catch (...)
            {
                // An exception must not leave a thread function, so it is stored in the group for
                // hasExceptions() and getException().
                team._group->addException(currentException());
            }
            return nullptr;
        }

        std::function<void()> _work;
        IThreadGroup* _group = ThreadGroup::create();
    };

    static IThreadGroup* ownGroup() { return ThreadGroup::find(System::thread().getThreadSelf()); }

    void threadsFindTheirOwnGroup()
    {
        // Several owners change the registry while the threads of the others search it.
        std::atomic<int> nbFound = 0;
        const auto runTeams = [&]
        {
            for (int i = 0; i < 20; ++i)
            {
                // The comparison adds 1 for a thread that finds the right group and 0 otherwise,
                // so 4 owners with 20 teams of 3 threads reach 240.
                Team team(3, [&] { nbFound += ownGroup() == &team.group(); });
                team.group().start();
            }
        };
        Team owners(4, runTeams);
        CPPUNIT_ASSERT(ownGroup() == nullptr);
        CPPUNIT_ASSERT(ThreadGroup::find(owners.group()[3]->getId()) == &owners.group());
        CPPUNIT_ASSERT(nbFound == 0);

        owners.group().start();
        CPPUNIT_ASSERT(!owners.group().hasExceptions());
        CPPUNIT_ASSERT(nbFound == 4 * 20 * 3);
    }

    void aFinishedThreadHasNoHeir()
    {
        IThread::Id id = 0;
        IThreadGroup* destroyed = nullptr;
        {
            Team finished(1, [&] { id = System::thread().getThreadSelf(); });
            finished.group().start();
            CPPUNIT_ASSERT_EQUAL(id, finished.group()[0]->getId());

            // The system is likely to give this thread the handle of the joined one.
            IThreadGroup* found = &finished.group();
            std::thread([&] { found = ownGroup(); }).join();
            CPPUNIT_ASSERT(found == nullptr);
            destroyed = &finished.group();
        }
        CPPUNIT_ASSERT(ThreadGroup::find(id) == nullptr);
        // The destructor of the team has already destroyed this group, so this second call must do
        // no harm.
        ThreadGroup::destroy(destroyed);
    }

    void aRefusedThreadLeavesTheGroupSound()
    {
        std::atomic<int> nbEnded = 0;
        {
            Team team(2, [&] { ++nbEnded; });
            // Declared after the team, the refusal ends before the team is destroyed, and covers
            // nothing but the attempt to grow.
            const ThreadRefusal refusal;
            ASSERT_FAILS_WITH("unable to create a thread (", team.grow());
            CPPUNIT_ASSERT(team.group().size() == 2);
        }
        CPPUNIT_ASSERT(nbEnded == 2);
    }

    void eachThreadHasItsOwnCopy()
    {
        using Log = std::vector<IThread::Id>;
        // Each copy starts from this prototype, so a log begins with -1 and then holds 1000 times
        // the id of its own thread, 1001 entries in all.
        ThreadObject<Log> logs(Log{-1});
        const auto signOften = [&]
        {
            for (int i = 0; i < 1000; ++i)
                logs().push_back(System::thread().getThreadSelf());
        };
        Team team(4, signOften);
        team.group().start();

        CPPUNIT_ASSERT(logs.size() == 4);
        for (std::size_t i = 0; i < logs.size(); ++i)
        {
            Log expected(1001, team.group()[i]->getId());
            expected.front() = -1;
            CPPUNIT_ASSERT(logs[i] == expected);
        }
    }

    void aThreadWithoutCopyIsRefused()
    {
        ThreadObject<int> unserved;
        const std::string output = outputOf(stdout, [&] { ASSERT_FAILS_WITH("no copy", unserved()); });
        CPPUNIT_ASSERT_EQUAL(std::string("ThreadObject::operator()  CAN'T HAPPEN......\n"), output);
        // The refused access must not leave a copy behind.
        CPPUNIT_ASSERT(unserved.size() == 0);

        ThreadObject<int> counts;
        // The temporary team is gone at the end of this line, while its two copies stay in counts
        // and are checked at the end.
        Team(2, [&] { ++counts(); }).group().start();
        ASSERT_FAILS_WITH("no copy", counts());

        // The copies belong to the threads of the first team, so a second team is refused and both
        // counts stay at 1.
        Team latecomers(2, [&] { ++counts(); });
        latecomers.group().start();
        ASSERT_HOLDS(latecomers.group().getException().getMessage(), "no copy");
        CPPUNIT_ASSERT(counts.size() == 2 && counts[0] == 1 && counts[1] == 1);
    }
};

QUORL_REGISTER_SUITE(ThreadTest);

} // namespace quorl::tests
