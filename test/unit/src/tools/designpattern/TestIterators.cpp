/*
 * Walks iterators with the same loop of first(), isDone() and next(), and compares what comes out
 * with plain arrays or tables written beforehand. The items are also counted, since an iterator
 * that ended early would otherwise pass. listOf() turns the arrays into lists for the source
 * iterators, and checkVariantItems() loads a variant iterator and reads it back. The compound case
 * relies on MyIterator, whose step Update takes from the outer iterator.
 */
#include <Test.hpp>

#include <quorl/tools/designpattern/impl/CompoundIterator.hpp>
#include <quorl/tools/designpattern/impl/IteratorVariant.hpp>
#include <quorl/tools/designpattern/impl/ListIterator.hpp>
#include <quorl/tools/designpattern/impl/NullIterator.hpp>
#include <quorl/tools/designpattern/impl/PairedIterator.hpp>
#include <quorl/tools/designpattern/impl/ProductIterator.hpp>
#include <quorl/tools/designpattern/impl/TruncateIterator.hpp>
#include <quorl/tools/designpattern/impl/VectorIterator.hpp>
#include <quorl/tools/math/LargeInt.hpp>

#include <algorithm>
#include <list>
#include <string>
#include <utility>
#include <vector>

namespace quorl::tests
{

using namespace core::tools::dp;
using namespace core::tools::dp::impl;
using core::tools::math::LargeInt;
using std::min;

/// The iterator family, over small containers in memory.
class TestIterators : public Test
{
    QUORL_SUITE(TestIterators);
    QUORL_CHECK(iterators_checkNullIterator);
    QUORL_CHECK(iterators_checkList);
    QUORL_CHECK(iterators_checkCartesianIterator);
    QUORL_CHECK(iterators_checkCompoundIterator);
    QUORL_CHECK(iterators_checkTruncateIterator);
    QUORL_CHECK(iterators_checkPairedIterator);
    QUORL_CHECK(iterators_checkVariant1);
    QUORL_CHECK(iterators_checkVariant2);
    CPPUNIT_TEST_SUITE_END();

public:
    /// Yields the characters of a text whose positions are the positive multiples of a step.
    class MyIterator : public Iterator<char>
    {
    public:
        explicit MyIterator(std::string text) : _text(std::move(text)) {}

        // Leaves the position alone, so a new step gives the right sequence only once first() has
        // been called again. The step must be positive: with 0 a walk over a non-empty text would
        // never end.
        void setStep(int step) { _step = step; }

        // Starts at the step and not at 0, so the first character is skipped: step 3 yields
        // indexes 3, 6, 9 and so on.
        void first() override { _position = _step; }
        void next() override { _position += _step; }
        // A step as large as the text or larger is done at once, so item() is not reached with an
        // index past the end.
        bool isDone() override { return static_cast<std::size_t>(_position) >= _text.size(); }
        char& item() override { return _text[_position]; }

    private:
        std::string _text;
        int _step = 1;
        int _position = 0;
    };

    /// Makes the outer item the step of a MyIterator.
    struct Update
    {
        // The cast is unchecked, so the inner iterator given to the compound iterator has to be a
        // MyIterator.
        void operator()(Iterator<char>* inner, int step) const { static_cast<MyIterator*>(inner)->setStep(step); }
    };

    void iterators_checkNullIterator()
    {
        NullIterator<int> it;

        std::size_t nbItems = 0;
        for (it.first(); !it.isDone(); it.next())
            ++nbItems;
        // The body must not run even once, although first() has been called.
        CPPUNIT_ASSERT(nbItems == 0);
    }

    void iterators_checkList()
    {
        const int values[] = {1, 2, 3, 5, 8, 13, 21, 34};
        ListIterator<int> it(listOf(values));

        std::size_t nbItems = 0;
        // The index advances inside the assertion, which is safe because CppUnit evaluates the
        // condition exactly once and keeps it in release builds.
        for (it.first(); !it.isDone(); it.next())
            CPPUNIT_ASSERT(*it == values[nbItems++]);
        CPPUNIT_ASSERT(nbItems == sizeof(values) / sizeof(values[0]));
    }

    void iterators_checkCartesianIterator()
    {
        const int values1[] = {1, 2, 3, 5, 8, 13, 21, 34};
        const float values2[] = {0.5F, 3.1415F, 2.71F};

        // The expected order has the second source running fastest: (1, 0.5), (1, 3.1415), (1,
        // 2.71), then (2, 0.5).
        std::vector<std::pair<int, float>> pairsCheck;
        for (const int x : values1)
        {
            for (const float y : values2)
                pairsCheck.emplace_back(x, y);
        }

        ListIterator<int> it1(listOf(values1));
        ListIterator<float> it2(listOf(values2));
        ProductIterator<int, float> it(&it1, &it2);

        std::size_t nbItems = 0;
        for (it.first(); !it.isDone(); it.next(), ++nbItems)
        {
            CPPUNIT_ASSERT(it->first == pairsCheck[nbItems].first);
            CPPUNIT_ASSERT(it->second == pairsCheck[nbItems].second);
        }
        // Evaluated from left to right, this is 8 * sizeof(values2) / sizeof(values2[0]), thus 8 *
        // 3 = 24 pairs.
        CPPUNIT_ASSERT(nbItems == sizeof(values1) / sizeof(values1[0]) * sizeof(values2) / sizeof(values2[0]));
    }

    void iterators_checkCompoundIterator()
    {
        // Over 26 letters, step 2 gives the indexes 2 to 24 (12 letters), step 3 gives 3 to 24 (8)
        // and step 5 gives 5 to 25 (5), 25 in total.
        const char checkTable[] = {
            'c', 'e', 'g', 'i', 'k', 'm', 'o', 'q', 's', 'u', 'w', 'y', // Every second letter,
            'd', 'g', 'j', 'm', 'p', 's', 'v', 'y',                     // every third
            'f', 'k', 'p', 'u', 'z',                                    // and every fifth.
        };

        ListIterator<int> it1({2, 3, 5});
        MyIterator it2("abcdefghijklmnopqrstuvwxyz");
        // The table can only match if Update sets the step before the inner iterator is started
        // again for that outer item.
        CompoundIterator<int, char, Update> it(&it1, &it2, Update());

        std::size_t nbItems = 0;
        for (it.first(); !it.isDone(); it.next(), ++nbItems)
        {
            // Keeps the read inside the table when too many items come out; the count after the
            // loop then reports the surplus.
            if (nbItems < ARRAY_SIZE(checkTable))
                CPPUNIT_ASSERT(*it == checkTable[nbItems]);
        }
        CPPUNIT_ASSERT(nbItems == sizeof(checkTable) / sizeof(checkTable[0]));
    }

    void iterators_checkTruncateIterator()
    {
        const int values[] = {1, 2, 3, 5, 8, 13, 21, 34};
        const std::size_t valuesLen = ARRAY_SIZE(values);

        ListIterator<int> itRef(listOf(values));
        std::size_t nbItems = 0;
        for (itRef.first(); !itRef.isDone(); itRef.next())
            CPPUNIT_ASSERT(*itRef == values[nbItems++]);
        CPPUNIT_ASSERT(nbItems == valuesLen);

        // itRef has just been run to its end, so first() must bring the walk back to the first
        // value. The limit is 8 / 2 = 4, which leaves 1, 2, 3 and 5.
        TruncateIterator<int> itTrunc(itRef, valuesLen / 2);
        nbItems = 0;
        for (itTrunc.first(); !itTrunc.isDone(); itTrunc.next())
            CPPUNIT_ASSERT(*itTrunc == values[nbItems++]);
        CPPUNIT_ASSERT(nbItems == valuesLen / 2);

        // A limit of 16 over 8 values must end with the source and not run past it.
        TruncateIterator<int> itTrunc2(itRef, valuesLen * 2);
        nbItems = 0;
        for (itTrunc2.first(); !itTrunc2.isDone(); itTrunc2.next())
            CPPUNIT_ASSERT(*itTrunc2 == values[nbItems++]);
        CPPUNIT_ASSERT(nbItems == valuesLen);
    }

    void iterators_checkPairedIterator()
    {
        const int values1[] = {1, 2, 3, 5, 8, 13, 21, 34};
        const float values2[] = {0.5F, 3.1415F, 2.71F, 5.87451F};

        ListIterator<int> it1(listOf(values1));
        ListIterator<float> it2(listOf(values2));
        PairedIterator<ListIterator, int, float> it(&it1, &it2);

        std::size_t nbItems = 0;
        for (it.first(); !it.isDone(); it.next())
        {
            // Taken once before the two assertions, so that both halves of the pair are compared
            // at the same index.
            const std::size_t i = nbItems++;
            CPPUNIT_ASSERT(it->first == values1[i]);
            CPPUNIT_ASSERT(it->second == values2[i]);
        }
        CPPUNIT_ASSERT(nbItems > 0);
        // The pairing stops with the shorter source: min(8, 4) = 4, the last pair being (5,
        // 5.87451).
        CPPUNIT_ASSERT(nbItems == min(sizeof(values1) / sizeof(values1[0]), sizeof(values2) / sizeof(values2[0])));
    }

    void iterators_checkVariant1()
    {
        IteratorVariant<VectorIterator, int, float, std::string, std::string> it;

        // The item type is named explicitly because a braced list gives the compiler nothing to
        // deduce it from. One variant iterator serves the three calls, so an assignment has to
        // replace the iterator and item type held before.
        checkVariantItems<std::string>(it, {"foo", "bar"});
        checkVariantItems<int>(it, {1});
        checkVariantItems<float>(it, {3.14F, 0.577F});
    }

    void iterators_checkVariant2()
    {
        IteratorVariant<VectorIterator, LargeInt<1>, LargeInt<2>, LargeInt<3>, LargeInt<4>> it;
        // Before anything is assigned, the variant iterator has to behave as an empty one.
        it.first();
        CPPUNIT_ASSERT(it.isDone());

        checkVariantItems<LargeInt<1>>(it, {LargeInt<1>(1)});
        checkVariantItems<LargeInt<2>>(it, {LargeInt<2>(2), LargeInt<2>(3)});
    }

private:
    // Taking the array by reference lets SIZE be deduced; a pointer parameter would lose the
    // length.
    template <typename T, std::size_t SIZE>
    static std::list<T> listOf(const T (&values)[SIZE])
    {
        return std::list<T>(values, values + SIZE);
    }

    /// Assigns an iterator over the values to the variant iterator, which must then yield them in their own type.
    template <typename T, typename Variant>
    static void checkVariantItems(Variant& it, const std::vector<T>& values)
    {
        it = VectorIterator<T>(values);

        std::vector<T> items;
        // boost::get throws bad_get if the item holds a type other than T, so a wrong type fails
        // the test instead of being converted.
        for (it.first(); !it.isDone(); it.next())
            items.push_back(boost::get<T>(*it));
        // Comparing whole vectors checks number, order and values together.
        CPPUNIT_ASSERT(items == values);
    }
};

QUORL_REGISTER_SUITE(TestIterators);

} // namespace quorl::tests
