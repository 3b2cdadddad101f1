/*
 * Checks that exceptions keep their message whole and that a FailureLatch, once an action has
 * thrown, repeats that failure instead of running another action. Messages are compared through a
 * table, while the latch goes through one success, one failure and two further uses.
 */
#include <Support.hpp>

#include <quorl/system/impl/FailureLatch.hpp>

#include <cerrno>
#include <cstring>
#include <stdexcept>

namespace quorl::tests
{

using namespace core::system;

class ExceptionTest : public FolderFixture
{
    QUORL_SUITE(ExceptionTest);
    QUORL_CHECK(keepsWholeMessages);
    QUORL_CHECK(aLatchRepeatsItsFirstFailure);
    CPPUNIT_TEST_SUITE_END();

    void keepsWholeMessages()
    {
        const std::string tooLong(300, 'x');
        const Exception longest("%s", tooLong.c_str());
        // Set right before the construction, since ExceptionErrno adds the text of the current
        // error to its message.
        errno = ENOENT;
        const ExceptionErrno withCause("%s", tooLong.c_str());

        // The pairs hold plain Exception values, so derived ones are sliced and their text must
        // live in the base. An argument that contains %s must come out unformatted.
        const std::pair<Exception, std::string> cases[] = {
            {Exception(), ""},
            {Exception("%d of %s", 3, "100%s"), "3 of 100%s"},
            {longest, tooLong},
            {withCause, tooLong + " (" + std::strerror(ENOENT) + ")"},
            {ExceptionNotImplemented(), "NOT IMPLEMENTED"},
            {ExceptionComposite(std::list<Exception>()), ""},
            {ExceptionComposite({longest, Exception("b")}), tooLong + "\nb\n"},
        };
        for (const auto& [exception, message] : cases)
            CPPUNIT_ASSERT_EQUAL(message, std::string(exception.getMessage()));
    }

    void aLatchRepeatsItsFirstFailure()
    {
        impl::FailureLatch latch;
        int nbRuns = 0;
        latch.run([&] { ++nbRuns; });
        latch.check();

        CPPUNIT_ASSERT_THROW(latch.run([] { throw std::runtime_error("disk full"); }), std::runtime_error);
        ASSERT_FAILS_WITH("disk full", latch.run([&] { ++nbRuns; }));
        ASSERT_FAILS_WITH("disk full", latch.check());
        // Still 1 from the run before the failure, so the second counting action was not called.
        CPPUNIT_ASSERT_EQUAL(1, nbRuns);
    }
};

QUORL_REGISTER_SUITE(ExceptionTest);

} // namespace quorl::tests
