/*
 * Checks how iteration is reported to listeners, and what the bar and the timer make of those
 * reports. A `SubjectIterator` walks a count and sends its listeners `init`, then amounts through
 * `inc`, then `finish`; a `Recorder` writes these down, so one string comparison covers their
 * order, number and amounts. The bar and the timer write to a string stream whose text is
 * compared. The last case increments one bar from several threads through a synchronized wrapper.
 */
#include <Support.hpp>

#include <quorl/system/impl/System.hpp>
#include <quorl/tools/designpattern/impl/Dispatcher.hpp>
#include <quorl/tools/designpattern/impl/SubjectIterator.hpp>
#include <quorl/tools/misc/Range.hpp>
#include <quorl/tools/misc/impl/ProgressSynchro.hpp>
#include <quorl/tools/misc/impl/ProgressTimer.hpp>

#include <chrono>
#include <sstream>
#include <thread>

namespace quorl::tests
{

using namespace core::tools::dp;
using namespace core::tools::dp::impl;
using namespace core::tools::misc::impl;
using core::Ref;
using core::tools::misc::Range;

namespace
{

struct Recorder : IteratorListener
{
    void init() override { calls += "init "; }
    void inc(std::uint64_t amount) override { calls += std::to_string(amount) + " "; }
    void finish() override { calls += "finish "; }

    std::string calls;
};

// Counts from 1 to `end` inclusive, so it yields `end` numbers, and none for 0.
Iterator<int>* newCountTo(int end)
{
    return new Range<int>::Iterator({1, end});
}

// The title is padded to 101 characters; a longer one would make the unsigned subtraction wrap.
std::string barOf(const std::string& title, std::size_t nbDashes)
{
    return "| " + title + std::string(101 - title.size(), ' ') + " |\n[" + std::string(nbDashes, '-') + "]\n";
}

} // namespace

class ProgressTest : public FolderFixture
{
    QUORL_SUITE(ProgressTest);
    QUORL_CHECK(listenersHearEveryStep);
    QUORL_CHECK(aListenerMayLeaveWhileItIsNotified);
    QUORL_CHECK(batchesNotifyAsSingleStepsDo);
    QUORL_CHECK(barHasADashForEachHundredth);
    QUORL_CHECK(timerShowsThePercentageAndAForwardedMessage);
    QUORL_CHECK(threadsShareOneBar);
    CPPUNIT_TEST_SUITE_END();

public:
    void listenersHearEveryStep()
    {
        // An amount is sent when a further item is reached. 30 items by 10 report 0, 10 and 10,
        // and the last ten are left to `finish`; a 31st item brings the third 10. A step of 0
        // counts as 1, and an empty walk skips even the opening 0.
        const struct
        {
            int nbItems;
            int step;
            std::string calls;
        } cases[] = {{30, 10, "init 0 10 10 finish "},
                     {31, 10, "init 0 10 10 10 finish "},
                     {3, 0, "init 0 1 1 finish "},
                     {0, 5, "init finish "}};

        for (const auto& [nbItems, step, calls] : cases)
        {
            const Ref<Recorder> recorder = new Recorder;
            SubjectIterator<int> subject(newCountTo(nbItems), step, recorder.get());
            // The recorder was already given to the constructor. Adding it again must not make it
            // hear each call twice.
            subject.addObserver(recorder.get());
            itemsOf(subject);
            // Asking again after the end must not send a second `finish`. The next walk then
            // repeats the whole sequence, and the one after the removal adds nothing, hence `calls
            // + calls`.
            subject.isDone();
            itemsOf(subject);
            subject.removeObserver(recorder.get());
            itemsOf(subject);
            CPPUNIT_ASSERT_EQUAL(calls + calls, recorder->calls);
        }
    }

    void aListenerMayLeaveWhileItIsNotified()
    {
        struct Leaver : IteratorListener
        {
            explicit Leaver(AbstractSubjectIterator& subject) : subject(subject) {}
            // Nothing follows this call, since the object may not outlive its removal.
            void inc(std::uint64_t) override { subject.removeObserver(this); }
            AbstractSubjectIterator& subject;
        };

        const Ref<Recorder> recorder = new Recorder;
        SubjectIterator<int> subject(newCountTo(3), 1);
        // The leaver stands before the recorder, so its removal during the first `inc` changes the
        // list ahead of a listener that is still to be told. The recorder must hear that opening 0
        // all the same.
        subject.addObserver(new Leaver(subject));
        subject.addObserver(recorder.get());
        itemsOf(subject);
        CPPUNIT_ASSERT_EQUAL(std::string("init 0 1 1 finish "), recorder->calls);
    }

    void batchesNotifyAsSingleStepsDo()
    {
        // The ranges cover empty walks, batches that divide the count evenly, and batches larger
        // than the whole walk.
        for (int nbItems = 0; nbItems <= 12; ++nbItems)
            for (int step = 1; step <= 5; ++step)
                for (std::size_t batchSize = 1; batchSize <= 13; ++batchSize)
                {
                    const Ref<Recorder> actual = new Recorder;
                    const Ref<Recorder> expected = new Recorder;
                    SubjectIterator<int> batched(newCountTo(nbItems), step, actual.get());
                    SubjectIterator<int> stepped(newCountTo(nbItems), step, expected.get());

                    std::vector<int> batch(batchSize);
                    std::vector<int> steps(batchSize);
                    for (bool restart = true, more = true; more; restart = false)
                    {
                        more = batched.get(batch);
                        // The qualified name calls the base class's `fill` even if a derived class
                        // overrides it, which makes this the reference for the batched walk.
                        // `steps` shrinks to the number of items delivered, so a short or empty
                        // last batch compares equal.
                        steps.resize(stepped.Iterator<int>::fill(steps, restart));
                        CPPUNIT_ASSERT(steps == batch);
                        // Compared after every batch, so a notification that comes a batch too
                        // late fails even if the final strings agree.
                        CPPUNIT_ASSERT_EQUAL(expected->calls, actual->calls);
                    }
                }
    }

    void barHasADashForEachHundredth()
    {
        for (const int total : {0, 25, 100, 250, 1000})
        {
            std::ostringstream output;
            // For totals below 100 the division gives a step of 0, which counts as 1; 250 gives 2
            // and 1000 gives 10. With a total of 25, each item is worth four dashes.
            SubjectIterator<int> subject(newCountTo(total), total / 100, new Progress(total, "title", output));
            itemsOf(subject);
            CPPUNIT_ASSERT_EQUAL(barOf("title", total == 0 ? 0 : 100), output.str());
        }

        // A total that was estimated too low, and a message that changes once the bar is full.
        std::ostringstream output;
        const Ref<Progress> bar = new Progress(100, "title", output);
        SubjectIterator<int> subject(newCountTo(250), 1, bar.get());
        for (subject.first(); !subject.isDone(); subject.next())
        {
            // By item 200 the bar has had its 100 dashes, so the new message must not add to the
            // output.
            if (subject.item() == 200)
                bar->setMessage("%s", "title");
        }
        CPPUNIT_ASSERT_EQUAL(barOf("title", 100), output.str());
    }

    void timerShowsThePercentageAndAForwardedMessage()
    {
        std::ostringstream output;
        ProgressTimer timer(200, nullptr, output);
        ProgressProxy proxy(&timer);
        proxy.init();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        // The message contains percent signs of its own. It goes in as an argument to "%s" and
        // must come out unchanged in the line below.
        proxy.setMessage("%s", "100%s of %d");
        CPPUNIT_ASSERT_EQUAL(std::string(), output.str());

        // 100 of 200 is the 50 percent expected below. This is the first call that writes
        // anything.
        proxy.set(100);
        // Each update starts with a carriage return, so the last one begins the line on display.
        const std::string line = output.str().substr(output.str().rfind('\r'));
        ASSERT_HOLDS(line, "\r[100%s of %d]  50     %     elapsed:      0 min ");
        ASSERT_HOLDS(line, "  sec      estimated remaining:      0 min ");

        // Work past an estimated total.
        proxy.set(300);
        // 300 of 200 must show as 100 percent with nothing remaining, not as 150 with a negative
        // time.
        const std::string past = output.str().substr(output.str().rfind('\r'));
        ASSERT_HOLDS(past, "]  100    %     elapsed:");
        ASSERT_HOLDS(past, "  sec      estimated remaining:      0 min 0     sec ");
        proxy.finish();
        CPPUNIT_ASSERT(output.str().ends_with(" sec \n"));
    }

    void threadsShareOneBar()
    {
        constexpr int TOTAL = 100000;
        std::ostringstream output;
        Progress bar(TOTAL, nullptr, output);
        ProgressSynchro shared(&bar, core::system::impl::System::thread().newSynchronizer());

        shared.init();
        // The lambda captures the wrapper by value, so copies of it must still lead to the same
        // bar and lock. The 100000 increments make 1000 to a dash.
        Dispatcher(4).iterate(
            newCountTo(TOTAL), [shared](int) mutable { shared.inc(1); }, 100, true);
        // Before `finish`, which would make up for lost increments.
        CPPUNIT_ASSERT_EQUAL(barOf("?", 100), output.str() + "]\n");
    }
};

QUORL_REGISTER_SUITE(ProgressTest);

} // namespace quorl::tests
