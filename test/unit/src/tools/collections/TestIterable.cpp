#include <Test.hpp>

#include <cstdlib>
#include <ctime>

namespace quorl::tests
{

/// A suite without checks: the iterables are exercised through the collections that hold them.
class TestIterable : public Test
{
    QUORL_SUITE(TestIterable);
    CPPUNIT_TEST_SUITE_END();

public:
    void setUp() override { std::srand(static_cast<unsigned>(std::time(nullptr))); }
};

QUORL_REGISTER_SUITE(TestIterable);

} // namespace quorl::tests
