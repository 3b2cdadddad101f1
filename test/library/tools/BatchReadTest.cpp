/*
 * Checks how an iterator hands out its items in batches, with Numbers as the source counting up
 * from 0. The size of the vector passed to get() is the number of items wanted; get() shrinks it
 * when fewer are left, and returns true only if it could deliver that many.
 */
#include "Numbers.hpp"

#include <Support.hpp>

namespace quorl::tests
{

class BatchReadTest : public FolderFixture
{
    QUORL_SUITE(BatchReadTest);
    QUORL_CHECK(batchesCoverTheItemsAndThenStayEmpty);
    QUORL_CHECK(anEmptyVectorReadsNothing);
    QUORL_CHECK(batchesAndStepsTakeTurns);
    CPPUNIT_TEST_SUITE_END();

    using Batch = std::vector<int>;

    void batchesCoverTheItemsAndThenStayEmpty()
    {
        // With batches of 3, seven items give two full batches and then {6} with false. Six items
        // need a third read, empty and false, to show the end.
        const std::pair<int, std::vector<Batch>> cases[] = {
            {0, {{}}},
            {2, {{0, 1}}},
            {6, {{0, 1, 2}, {3, 4, 5}, {}}},
            {7, {{0, 1, 2}, {3, 4, 5}, {6}}},
        };
        for (const auto& [count, expected] : cases)
        {
            Numbers numbers(count);
            // The second walk shows that reset() brings the iterator back to its first item.
            for (int walk = 0; walk < 2; ++walk)
            {
                Batch batch(3);
                for (const Batch& items : expected)
                {
                    CPPUNIT_ASSERT_EQUAL(&items != &expected.back(), numbers.get(batch));
                    CPPUNIT_ASSERT(batch == items);
                }

                Batch late(3);
                CPPUNIT_ASSERT(!numbers.get(late) && late.empty());
                // The vector is empty by now, yet an exhausted iterator still answers false,
                // unlike a fresh one asked for nothing.
                CPPUNIT_ASSERT(!numbers.get(late));

                numbers.reset();
                // After a reset, the iterator must no longer write into the caller's batch.
                CPPUNIT_ASSERT(numbers.writesIntoOwnItem());
            }
        }
    }

    void batchesAndStepsTakeTurns()
    {
        Numbers numbers(4);
        Batch batch(2);
        // Takes 0 and 1; the single steps then go on from there to the end.
        numbers.get(batch);
        while (!numbers.isDone())
            numbers.next();
        CPPUNIT_ASSERT(!numbers.get(batch) && batch.empty());
    }

    void anEmptyVectorReadsNothing()
    {
        Numbers numbers(5);
        Batch batch;
        // Asking for no items succeeds and leaves the position at -1, so the next read still
        // begins with 0.
        CPPUNIT_ASSERT(numbers.get(batch));
        CPPUNIT_ASSERT_EQUAL(-1, numbers.getPosition());

        batch.resize(2);
        CPPUNIT_ASSERT(numbers.get(batch) && batch == Batch({0, 1}));
    }
};

QUORL_REGISTER_SUITE(BatchReadTest);

} // namespace quorl::tests
