/*
 * Checks that a range yields its integers in order with both bounds included, and that views read
 * the right part of a vector. The vector checks share one table of ten numbers, copied into a
 * fresh vector, and also cover the lifetime of a parent that is held only through its views.
 */
#include <Test.hpp>

#include <quorl/tools/misc/Range.hpp>
#include <quorl/tools/misc/Vector.hpp>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <ctime>

namespace quorl::tests
{

using core::Ref;
using core::tools::misc::Range;
using core::tools::misc::Vector;

/// Ranges of integers, and vectors with their views.
class TestMisc : public Test
{
    QUORL_SUITE(TestMisc);
    QUORL_CHECK(range_checkIterator1);
    QUORL_CHECK(range_checkIterator2);
    QUORL_CHECK(vector_check2);
    QUORL_CHECK(vector_check3);
    CPPUNIT_TEST_SUITE_END();

public:
    void setUp() override { std::srand(static_cast<unsigned>(std::time(nullptr))); }

    void range_checkIterator1() { range_checkIterator_aux(1000); }
    void range_checkIterator2() { range_checkIterator_aux(100); }

    void vector_check2()
    {
        Ref<Vector<char>> parent = newFibonacciVector();
        Vector<char> views[5];
        // View k covers elements 2k and 2k + 1, so the five views together span the ten elements.
        for (std::size_t k = 0; k < ARRAY_SIZE(views); ++k)
            views[k].setView(parent.get(), 2 * k, 2);

        // From here on only the views keep the parent alive.
        parent.reset();

        for (std::size_t k = 0; k < ARRAY_SIZE(views); ++k)
        {
            CPPUNIT_ASSERT(views[k].size() == 2);
            for (std::size_t i = 0; i < views[k].size(); ++i)
                CPPUNIT_ASSERT(views[k][i] == FIBONACCI[i + 2 * k]);
        }
    }

    void vector_check3()
    {
        // Each vector is held by the next one alone, so the whole chain goes with ref3.
        Vector<char>* const ref1 = newFibonacciVector();
        Vector<char>* const ref2 = new Vector<char>;
        // Elements 3 to 7 of ref1, that is 5, 8, 13, 21 and 34.
        ref2->setView(ref1, 3, 5);
        CPPUNIT_ASSERT(ref2->size() == 5);

        Vector<char> ref3;
        // The offset counts from the start of ref2, not of ref1: skipping its 5 gives 8, 13 and
        // 21.
        ref3.setView(ref2, 1, 3);
        CPPUNIT_ASSERT(ref3.size() == 3);
        CPPUNIT_ASSERT(ref3[0] == 8);
        CPPUNIT_ASSERT(ref3[1] == 13);
        CPPUNIT_ASSERT(ref3[2] == 21);
    }

private:
    // The values stop at 89 because the next one, 144, would not fit in a signed char.
    static constexpr char FIBONACCI[] = {1, 2, 3, 5, 8, 13, 21, 34, 55, 89};

    // The result has no holder yet; the caller has to hand it to a Ref or to a view.
    static Vector<char>* newFibonacciVector()
    {
        auto* const vector = new Vector<char>(ARRAY_SIZE(FIBONACCI));
        std::ranges::copy(FIBONACCI, vector->getBuffer());
        return vector;
    }

    static void range_checkIterator_aux(std::uint64_t last)
    {
        const Range<std::uint64_t> range(1, last);
        Range<std::uint64_t>::Iterator it(range);

        std::uint64_t check = 1;
        for (it.first(); !it.isDone(); it.next(), ++check)
            CPPUNIT_ASSERT(it.item() == check);
        // After the last value, check has moved one further; a range that left out its upper bound
        // would end at last.
        CPPUNIT_ASSERT(check == last + 1);
    }
};

QUORL_REGISTER_SUITE(TestMisc);

} // namespace quorl::tests
