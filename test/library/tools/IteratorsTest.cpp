/*
 * Checks the basic iterators and those that wrap, join, filter or pair others. assertYields does
 * most of the work: it walks an iterator item by item and in batches of several sizes, again and
 * again, and expects the same items each time. Other checks cover what a list of items cannot
 * show, such as which memory an iterator writes into after a reset or a copy, and what happens
 * with a missing or empty inner iterator.
 */
#include <Support.hpp>

#include <quorl/tools/designpattern/impl/Dispatcher.hpp>
#include <quorl/tools/designpattern/impl/IteratorHelpers.hpp>
#include <quorl/tools/designpattern/impl/IteratorVariant.hpp>
#include <quorl/tools/designpattern/impl/ListIterator.hpp>
#include <quorl/tools/designpattern/impl/NullIterator.hpp>
#include <quorl/tools/designpattern/impl/VectorIterator.hpp>
#include <quorl/tools/designpattern/impl/VectorIterator2.hpp>
#include <quorl/tools/misc/Range.hpp>
#include <quorl/tools/misc/impl/TokenizerIterator.hpp>

#include <algorithm>
#include <climits>
#include <memory>

namespace quorl::tests
{

using namespace core::tools::dp;
using namespace core::tools::dp::impl;
using core::tools::misc::Range;
using core::tools::misc::impl::TokenizerIterator;

namespace
{

using Numbers = std::vector<int>;

Iterator<int>* newRange(int begin, int end)
{
    // Both ends belong to the range, so an end below the beginning makes it empty.
    return new Range<int>::Iterator({begin, end});
}

/// Plain walks and walks in batches take turns, so a sanitizer sees any write into a batch that is gone.
template <typename Item>
void assertYields(const std::string& name, Iterator<Item>& iterator, const std::vector<Item>& expected)
{
    CPPUNIT_ASSERT_MESSAGE(name, itemsOf(iterator) == expected);
    // A batch of 100 is larger than any sequence used here, so everything arrives in one short
    // batch.
    for (const std::size_t batchSize : {1, 2, 3, 100})
    {
        const std::string context = name + ", batches of " + std::to_string(batchSize);
        CPPUNIT_ASSERT_MESSAGE(context, itemsInBatches(iterator, batchSize) == expected);
        // The batches of the line above are gone by now, and the iterator must not write into them
        // any more.
        CPPUNIT_ASSERT_MESSAGE(context, itemsOf(iterator) == expected);
    }
}

bool isEven(int value)
{
    return value % 2 == 0;
}

} // namespace

class IteratorsTest : public FolderFixture
{
    QUORL_SUITE(IteratorsTest);
    QUORL_CHECK(everyWalkYieldsTheSameItems);
    QUORL_CHECK(resetReachesTheWrappedIterator);
    QUORL_CHECK(compositeRefusesAMissingIterator);
    QUORL_CHECK(pairsEndWithAnEmptySide);
    QUORL_CHECK(compoundPassesOverEmptyInnerWalks);
    QUORL_CHECK(filterRanksTheAcceptedItems);
    QUORL_CHECK(aCopyIsIndependent);
    QUORL_CHECK(variantFollowsTheAssignedIterator);
    QUORL_CHECK(tokenizerSplitsAtRunsOfSeparators);
    CPPUNIT_TEST_SUITE_END();

public:
    void everyWalkYieldsTheSameItems()
    {
        const Numbers numbers = {3, 1, 4, 1, 5, 9};
        // The three truncated cases share this list and are walked one after another, so each must
        // start it afresh even where the one before stopped early.
        ListIterator<int> source({1, 2, 3, 4, 5});
        const struct
        {
            const char* name;
            core::Ref<Iterator<int>> iterator;
            Numbers expected;
        } cases[] = {
            {"null", new NullIterator<int>, {}},
            {"list", new ListIterator<int>({7, 8, 9}), {7, 8, 9}},
            {"empty list", new ListIterator<int>, {}},
            {"vector", new VectorIterator<int>(numbers), numbers},
            {"vector in place", new VectorIterator2<int>(numbers), numbers},
            {"range", newRange(-2, 4), {-2, -1, 0, 1, 2, 3, 4}},
            {"range of one", newRange(5, 5), {5}},
            {"empty range", newRange(6, 5), {}},
            {"range up to the largest value", newRange(INT_MAX - 1, INT_MAX), {INT_MAX - 1, INT_MAX}},
            {"composite",
             new CompositeIterator<int>({newRange(1, 0), newRange(1, 2), newRange(1, 0), newRange(3, 3),
                                         new VectorIterator<int>({4, 5}), newRange(6, 8), newRange(1, 0)}),
             {1, 2, 3, 4, 5, 6, 7, 8}},
            {"composite of empty ones", new CompositeIterator<int>({newRange(1, 0), newRange(1, 0)}), {}},
            {"composite of none", new CompositeIterator<int>(std::vector<Iterator<int>*>()), {}},
            {"filter", new FilterIterator(newRange(1, 11), isEven), {2, 4, 6, 8, 10}},
            {"filter that takes nothing", new FilterIterator(newRange(1, 1), isEven), {}},
            {"truncated", new TruncateIterator<int>(source, 4), {1, 2, 3, 4}},
            {"truncated beyond the end", new TruncateIterator<int>(source, 16), {1, 2, 3, 4, 5}},
            {"truncated to nothing", new TruncateIterator<int>(source, 0), {}},
        };
        for (const auto& [name, iterator, expected] : cases)
            assertYields(name, *iterator, expected);
    }

    void resetReachesTheWrappedIterator()
    {
        // All three wrappers read from this one iterator, and the Ref keeps it alive for them.
        const core::Ref<Iterator<int>> source = newRange(2, 4);
        CompositeIterator<int> composite({source.get(), newRange(5, 9)});
        FilterIterator filter(source.get(), isEven);
        TruncateIterator<int> truncated(*source, 2);
        for (Iterator<int>* wrapper : std::initializer_list<Iterator<int>*>{&composite, &filter, &truncated})
        {
            Numbers batch(5);
            // The wrapper directs its source into the batch to fill it, and reset() has to undo
            // that in the source as well.
            wrapper->get(batch);
            wrapper->reset();
            // A short read may have shrunk the batch, so it gets its five items back, in the same
            // memory as there is room for five. The walks below must leave each -1 in place.
            batch.assign(5, -1);
            itemsOf(*source);
            itemsOf(*wrapper);
            CPPUNIT_ASSERT(batch == Numbers(5, -1));
        }
    }

    void compositeRefusesAMissingIterator()
    {
        CompositeIterator<int> composite({newRange(1, 2), nullptr});
        ASSERT_FAILS_WITH("_currentIt != 0", itemsOf(composite));
        // The same message must also come through when a thread of the dispatcher runs into the
        // missing iterator.
        ASSERT_FAILS_WITH("_currentIt != 0", Dispatcher(2).iterate(&composite, [](int) {}));
    }

    void pairsEndWithAnEmptySide()
    {
        ListIterator<int> two({1, 2});
        ListIterator<int> three({7, 8, 9});
        ListIterator<int> none;

        // The pairs end with the shorter side, so the 9 finds no partner.
        PairedIterator<ListIterator, int> paired(&three, &two);
        assertYields("paired", paired, {{7, 1}, {8, 2}});
        ProductIterator<int, int> product(&two, &three);
        // The right side turns fastest and is walked anew for each item on the left.
        assertYields("product", product, {{1, 7}, {1, 8}, {1, 9}, {2, 7}, {2, 8}, {2, 9}});
        ProductIterator<int, int> noLeft(&none, &two);
        assertYields("no left", noLeft, {});
        ProductIterator<int, int> noRight(&two, &none);
        assertYields("no right", noRight, {});
    }

    void compoundPassesOverEmptyInnerWalks()
    {
        const auto countTo = [](Iterator<int>* inner, int end) {
            // Assigning a new range to the existing object keeps the pointer held by the compound
            // valid. The compound knows the inner iterator by its base type, hence the cast.
            static_cast<Range<int>::Iterator&>(*inner) = Range<int>::Iterator({1, end});
        };

        // In the first case the ends 2 and 3 give 1, 2 and 1, 2, 3, while each 0 gives an empty
        // inner walk, also twice in a row and at both ends.
        const std::pair<Numbers, Numbers> cases[] = {{{0, 2, 0, 0, 3, 0}, {1, 2, 1, 2, 3}}, {{0, 0}, {}}, {{}, {}}};
        for (const auto& [ends, expected] : cases)
        {
            VectorIterator<int> outer(ends);
            // This range of one item is replaced before it is read: its 1 must not appear when the
            // outer values are {0, 0}.
            Range<int>::Iterator inner({1, 1});
            CompoundIterator compound(&outer, &inner, countTo);
            assertYields("compound", compound, expected);
        }
    }

    void filterRanksTheAcceptedItems()
    {
        FilterIterator even(newRange(1, 10), isEven);
        // The accepted numbers 2, 4, 6, 8 and 10 have the ranks 0 to 4. The second walk shows that
        // ranks start again from 0.
        for (int walk = 0; walk < 2; ++walk)
        {
            for (even.first(); !even.isDone(); even.next())
                CPPUNIT_ASSERT_EQUAL(std::uint64_t(*even / 2 - 1), even.rank());
        }
    }

    void aCopyIsIndependent()
    {
        int target = 0;
        auto original = std::make_unique<ListIterator<int>>(std::list{1, 2, 3});
        original->first();
        // Set after first(), the target has not received an item and must stay 0, whatever the
        // copy does.
        original->setItem(target);
        ListIterator<int> copy = *original;
        // The original goes away here, so the copy must not depend on its list or its position.
        original.reset();

        CPPUNIT_ASSERT_EQUAL(1, *copy);
        copy.next();
        CPPUNIT_ASSERT_EQUAL(2, *copy);
        CPPUNIT_ASSERT_EQUAL(0, target);

        // Composites share their iterators, but not their target.
        CompositeIterator<int> composite({newRange(1, 2), newRange(3, 4)});
        // Set before first() this time, so the first item, 1, is written into the target.
        composite.setItem(target);
        composite.first();
        CompositeIterator<int> twin = composite;
        // The twin writes into an item of its own, which leaves the target at 1. Once the
        // composite itself is walked, the target ends at 4.
        twin.next();
        CPPUNIT_ASSERT(*twin == 2 && itemsOf(twin) == Numbers({1, 2, 3, 4}) && target == 1);
        CPPUNIT_ASSERT(itemsOf(composite) == Numbers({1, 2, 3, 4}) && target == 4);
    }

    void variantFollowsTheAssignedIterator()
    {
        // Nothing has been assigned yet, and such a variant must behave like an empty iterator.
        IteratorVariant<ListIterator, int, float, std::string, char> variant;
        assertYields("unassigned", variant, {});
        variant = ListIterator<std::string>({"foo", "bar", "baz"});
        assertYields("strings", variant, {std::string("foo"), std::string("bar"), std::string("baz")});
        // The new iterator replaces the strings completely and brings another item type.
        variant = ListIterator<char>({'x'});
        assertYields("characters", variant, {'x'});
    }

    void tokenizerSplitsAtRunsOfSeparators()
    {
        const struct
        {
            const char* text;
            const char* separators;
            std::vector<std::string> tokens;
        } cases[] = {{"  a,,b c ", ", ", {"a", "b", "c"}},
                     {"ab,cd", ",", {"ab", "cd"}},
                     {"a b", "", {"a b"}},
                     {",,", ",", {}},
                     {"", ",", {}},
                     {nullptr, ",", {}}};

        for (const auto& [text, separators, expected] : cases)
        {
            TokenizerIterator tokenizer(text, separators);
            // The second walk shows that splitting does not use up the text.
            for (int walk = 0; walk < 2; ++walk)
                CPPUNIT_ASSERT(std::ranges::equal(itemsOf(tokenizer), expected));
        }
    }
};

QUORL_REGISTER_SUITE(IteratorsTest);

} // namespace quorl::tests
