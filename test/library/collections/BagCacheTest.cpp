/*
 * Checks how a BagCache gathers items and hands them in runs to a target bag, and how a
 * CollectionCache does the same for a collection on disk. The cases but the last fill caches over
 * a RecordingBag and compare the runs and flushes that reached it with the expected ones. A cache
 * delivers what is left in it when it is destroyed, so where a case needs that rest, an inner
 * scope ends before the target is examined.
 */
#include "RecordingBag.hpp"

#include <Support.hpp>

#include <quorl/system/impl/ThreadObject.hpp>
#include <quorl/tools/collections/impl/CollectionCache.hpp>
#include <quorl/tools/designpattern/impl/Dispatcher.hpp>
#include <quorl/tools/storage/impl/CollectionFile.hpp>

#include <numeric>

namespace quorl::tests
{

using core::Ref;
using core::system::impl::System;
using core::system::impl::ThreadObject;
using core::tools::collections::impl::BagCache;
using core::tools::collections::impl::CollectionCache;
using core::tools::dp::impl::Dispatcher;
using core::tools::storage::impl::CollectionFile;

class BagCacheTest : public FolderFixture
{
    QUORL_SUITE(BagCacheTest);
    QUORL_CHECK(spillsWhenAnInsertFindsItFull);
    QUORL_CHECK(bulkInsertsSpillLikeSingleOnes);
    QUORL_CHECK(copyStartsEmpty);
    QUORL_CHECK(failedSpillKeepsTheItemsAndFreesTheLock);
    QUORL_CHECK(threadsShareOneTarget);
    QUORL_CHECK(collectionCacheShowsWhatWasDelivered);
    CPPUNIT_TEST_SUITE_END();

    using Calls = RecordingBag<int>::Calls;

    const Ref<RecordingBag<int>> _target = new RecordingBag<int>;

public:
    void spillsWhenAnInsertFindsItFull()
    {
        {
            BagCache<int> cache(_target.get(), 3);
            for (int i = 1; i <= 7; ++i)
            {
                cache.insert(i);
                // A full cache waits for the next insert before it spills: the third insert leaves
                // (3 - 1) / 3 = 0 runs with the target, the fourth makes it 1 and the seventh 2.
                CPPUNIT_ASSERT_EQUAL(std::size_t(i - 1) / 3, _target->inserts.size());
            }
            CPPUNIT_ASSERT_EQUAL(0, _target->nbFlushes);
        }
        CPPUNIT_ASSERT((_target->inserts == Calls{{1, 2, 3}, {4, 5, 6}, {7}}));
        CPPUNIT_ASSERT_EQUAL(1, _target->nbFlushes);

        ASSERT_FAILS_WITH("at least one item", BagCache<int>(_target.get(), 0));
    }

    void bulkInsertsSpillLikeSingleOnes()
    {
        const std::vector<int> items = {1, 2, 3, 4, 5, 6, 7};
        BagCache<int> cache(_target.get(), 3);
        cache.insert(items, 2);
        // The first call left two items, so one more completes {1, 2, 1}. {2, 3, 4} follows, and
        // 5, 6, 7 stay behind in a cache that is full but not yet spilled; the insert of nothing
        // below must not spill it either.
        cache.insert(items);
        cache.insert(items.data(), 0);
        CPPUNIT_ASSERT((_target->inserts == Calls{{1, 2, 1}, {2, 3, 4}}));

        cache.flush();
        // With nothing left to deliver this adds no run, yet the flush is still passed on to the
        // target, hence the 2 below.
        cache.flush();
        CPPUNIT_ASSERT((_target->inserts == Calls{{1, 2, 1}, {2, 3, 4}, {5, 6, 7}}));
        CPPUNIT_ASSERT_EQUAL(2, _target->nbFlushes);
    }

    void copyStartsEmpty()
    {
        {
            BagCache<int> cache(_target.get(), 2);
            cache.insert(1);
            BagCache<int> copy(cache);
            copy.insert(std::vector{2, 3, 4});
        }
        // Destroyed in reverse order, the copy delivers its 4 before the original delivers 1. Had
        // the copy taken over the 1, it would appear twice.
        CPPUNIT_ASSERT((_target->inserts == Calls{{2, 3}, {4}, {1}}));
    }

    void failedSpillKeepsTheItemsAndFreesTheLock()
    {
        BagCache<int> cache(_target.get(), 2, System::thread().newSynchronizer());
        cache.insert(std::vector{1, 2});
        _target->refusing = true;
        // The full cache must spill before it can take 3, so the refusal keeps 1 and 2 and leaves
        // 3 out.
        ASSERT_FAILS_WITH("refused", cache.insert(3));
        ASSERT_FAILS_WITH("refused", cache.flush());

        _target->refusing = false;
        cache.flush();
        CPPUNIT_ASSERT((_target->inserts == Calls{{1, 2}}));
    }

    /// The target has no lock of its own, so this also shows that the copies share the synchronizer.
    void threadsShareOneTarget()
    {
        std::vector<int> items(100'003);
        std::iota(items.begin(), items.end(), 0);
        CollectionFile<int> source("source");
        source.insert(items);
        source.flush();
        {
            ThreadObject<BagCache<int>> caches({_target.get(), 10, System::thread().newSynchronizer()});
            Dispatcher(4).iterate(
                source.iterator(), [&](int item) { caches().insert(item); }, 100, true);
        }

        std::vector<int> received;
        for (const std::vector<int>& run : _target->inserts)
            received.insert(received.end(), run.begin(), run.end());
        // Runs arrive in whatever order the threads spill, so only the sorted whole can be
        // compared.
        std::ranges::sort(received);
        CPPUNIT_ASSERT(received == items);
    }

    void collectionCacheShowsWhatWasDelivered()
    {
        CollectionFile<int> collection("items");
        {
            CollectionCache<int> cache(collection, 10);
            cache.insert(1);
            cache.insert(std::vector{2, 3});
            collection.flush();
            // Only the collection was flushed, so the three items are still in the cache and do
            // not count yet.
            CPPUNIT_ASSERT_EQUAL(std::int64_t(0), cache.getNbItems());

            cache.flush();
            CPPUNIT_ASSERT((itemsOf(cache.iterator()) == std::vector{1, 2, 3}));
            cache.insert(4);
        }
        CPPUNIT_ASSERT_EQUAL(std::int64_t(4), collection.getNbItems());

        CollectionCache<int>(collection, 10).remove();
        CPPUNIT_ASSERT(filesHere().empty());
    }
};

QUORL_REGISTER_SUITE(BagCacheTest);

} // namespace quorl::tests
