/*
 * Checks what the base of the algorithms offers to its subclasses, and the small tools around it:
 * properties, timers, library information and named kinds. Counting is a minimal algorithm whose
 * work is a walk over nbItems numbers, so the checks steer it through the core count, one input
 * property and that field. ManualClock replaces the system time, which makes the durations in the
 * report exact.
 */
#include <Support.hpp>

#include <quorl/system/impl/System.hpp>
#include <quorl/tools/misc/Kinds.hpp>
#include <quorl/tools/misc/Range.hpp>
#include <quorl/tools/misc/impl/Algorithm.hpp>
#include <quorl/tools/misc/impl/LibraryInfo.hpp>
#include <quorl/tools/misc/impl/ProgressTimer.hpp>
#include <quorl/tools/misc/impl/Properties.hpp>

#include <typeinfo>

namespace quorl::tests
{

using namespace core::tools::misc;
using namespace core::tools::misc::impl;
using core::Ref;
using core::tools::dp::IteratorListener;

namespace
{

struct Counting : Algorithm
{
    Counting(int nbCores, IProperties* input) : Algorithm("counting", nbCores, input) {}

    // The range includes both ends, so with nbItems at 0 it runs from 1 to 0 and is empty.
    void execute() override { itemsOf(*withProgress(new Range<int>::Iterator({1, nbItems}), nbItems, "count")); }

    int nbItems = 0;
};

IProperties* newInput(const std::string& key, const std::string& value)
{
    IProperties* const input = new Properties;
    input->add(0, key, value);
    return input;
}

// Creates an algorithm just to ask its dispatcher how many units it would use; nothing is
// executed.
std::size_t nbUnitsOf(int nbCores, IProperties* input)
{
    return Counting(nbCores, input).getDispatcher()->getExecutionUnitsNumber();
}

// Time stands still unless a check changes now, which counts milliseconds.
struct ManualClock : core::system::ITime
{
    std::uint64_t getTimeStamp() override { return now; }
    std::uint32_t getUnit() override { return MSEC; }
    std::string getDateString() override { return {}; }

    std::uint64_t now = 0;
};

// The type of kind selects the overload of parse, which writes its result through the second
// argument.
template <typename Kind>
Kind parsed(const std::string& text)
{
    Kind kind{};
    parse(text, kind);
    return kind;
}

} // namespace

/// The base of the algorithms, and what they fill their reports with.
class AlgorithmTest : public FolderFixture
{
    QUORL_SUITE(AlgorithmTest);
    QUORL_CHECK(coresComeFromTheArgumentOrElseTheInput);
    QUORL_CHECK(verbosityChoosesTheListener);
    QUORL_CHECK(progressIsShownOnlyWhenThereIsWork);
    QUORL_CHECK(timersAddUpByName);
    QUORL_CHECK(libraryInfoSurvivesBeingCopied);
    QUORL_CHECK(kindsHaveExactNames);
    CPPUNIT_TEST_SUITE_END();

public:
    void coresComeFromTheArgumentOrElseTheInput()
    {
        const std::size_t all = core::system::impl::System::info().getNbCores();
        // A positive argument wins over the input, -1 leaves the choice to the input, and 0 asks
        // for all cores even though the input says 5. With -1 and no input, all cores are used as
        // well.
        CPPUNIT_ASSERT_EQUAL(std::size_t(3), nbUnitsOf(3, newInput("-nb-cores", "5")));
        CPPUNIT_ASSERT_EQUAL(std::size_t(5), nbUnitsOf(-1, newInput("-nb-cores", "5")));
        CPPUNIT_ASSERT_EQUAL(all, nbUnitsOf(0, newInput("-nb-cores", "5")));
        CPPUNIT_ASSERT_EQUAL(all, nbUnitsOf(-1, nullptr));
        // Cut to 32 bits, -4294967296 would become 0 and 4294967295 would become -1, two values
        // that have a meaning as an argument. The text must therefore be checked before it is
        // narrowed.
        for (const std::string bad : {"-2", "-4294967296", "4294967295"})
            ASSERT_FAILS_WITH("bad number of cores '" + bad + "'", nbUnitsOf(-1, newInput("-nb-cores", bad)));
    }

    void verbosityChoosesTheListener()
    {
        // The pairs hold references because a type_info cannot be copied.
        const std::pair<IProperties*, const std::type_info&> cases[] = {
            {newInput("-verbose", "1"), typeid(ProgressTimer)},
            {newInput("-verbose", "2"), typeid(Progress)},
            {newInput("-verbose", "0"), typeid(IteratorListener)},
            {nullptr, typeid(IteratorListener)}};
        for (const auto& [input, type] : cases)
        {
            const Ref<IteratorListener> listener = Counting(1, input).createIteratorListener(10, "");
            // Applied to a reference to a polymorphic object, typeid gives the type the object was
            // made with. The comparison is exact, so a subclass of the expected listener would
            // fail.
            const IteratorListener& made = *listener;
            CPPUNIT_ASSERT(typeid(made) == type);
        }
    }

    void progressIsShownOnlyWhenThereIsWork()
    {
        // nbItems is still 0 here, so nothing may be printed although the input asks for progress.
        Counting algorithm(1, newInput("-verbose", "2"));
        CPPUNIT_ASSERT_EQUAL(std::string(), outputOf(stderr, [&] { algorithm.execute(); }));
        algorithm.nbItems = 250;
        // The bar has 100 dashes for 250 items, so its length does not follow the number of items.
        ASSERT_HOLDS(outputOf(stderr, [&] { algorithm.execute(); }), "[" + std::string(100, '-') + "]\n");
    }

    void timersAddUpByName()
    {
        ManualClock clock;
        // The stamps pass a multiple of 2^32 on the way.
        clock.now = (std::uint64_t(400) << 32) - 1000;
        TimeInfo timer(clock);
        for (const auto& [name, duration] : {std::pair{"write", 2500}, {"read", 1}, {"write", 250}})
        {
            // The scope must open before the clock moves: it measures until the end of the loop
            // body. Both "write" scopes add up to 2500 + 250 = 2750 ms, and with 1 ms for "read"
            // the total is 2.751 s.
            const TimeInfoScope scope(timer, name);
            clock.now += duration;
        }

        Counting algorithm(1, nullptr);
        algorithm.getInfo()->add(1, timer.getProperties("time"));
        CPPUNIT_ASSERT_EQUAL(std::string("<counting>\n   <time>2.751\n      <read>0.001</read>\n"
                                         "      <write>2.750</write>\n   </time>\n</counting>"),
                             algorithm.getInfo()->getXML());
        // A name that was never timed counts as zero instead of failing.
        CPPUNIT_ASSERT_EQUAL(0u, timer.getEntryByKey("never"));
    }

    void libraryInfoSurvivesBeingCopied()
    {
        Properties report;
        // Adding the information to another report must leave the library's own properties usable,
        // so the version is read from them afterwards.
        report.add(1, LibraryInfo::getInfo());
        CPPUNIT_ASSERT_EQUAL(std::size_t(6), report.getKeys().size());
        CPPUNIT_ASSERT_EQUAL(std::string("1.0.5"), LibraryInfo::getInfo()->getStr("version"));
    }

    void kindsHaveExactNames()
    {
        // Two of these kinds accept "default" as a name, but toString gives the concrete name,
        // such as "cache", for a default.
        CPPUNIT_ASSERT(parsed<BankConvertKind>("tmp") == 1 && parsed<BankConvertKind>("keep") == 2);
        CPPUNIT_ASSERT(parsed<BloomKind>("basic") == 1 && parsed<BloomKind>("default") == 2);
        CPPUNIT_ASSERT(parsed<DebloomKind>("original") == 1 && parsed<DebloomKind>("default") == 2);
        CPPUNIT_ASSERT(parsed<BranchingKind>("none") == 0 && toString(BRANCHING_STORED) == "stored");
        CPPUNIT_ASSERT(toString(BLOOM_DEFAULT) == "cache" && toString(DEBLOOM_DEFAULT) == "cascading");

        ASSERT_FAILS_WITH("bad bank convert kind 'default'", parsed<BankConvertKind>("default"));
        // Names are matched with their case, and a number without a name is refused by toString as
        // well.
        ASSERT_FAILS_WITH("bad Bloom kind 'Cache'", parsed<BloomKind>("Cache"));
        ASSERT_FAILS_WITH("bad branching kind 'default'", parsed<BranchingKind>("default"));
        ASSERT_FAILS_WITH("bad debloom kind 4", toString(DebloomKind(4)));
    }
};

QUORL_REGISTER_SUITE(AlgorithmTest);

} // namespace quorl::tests
