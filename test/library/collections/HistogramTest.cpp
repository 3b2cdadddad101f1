/*
 * Checks a histogram of abundances: which buckets it saves to a bag, where it places the cutoff
 * from which abundances count as solid, and how the caches of several threads add up in a shared
 * histogram. Bucket i counts abundance i, and the last bucket also takes whatever lies above it.
 */
#include "RecordingBag.hpp"

#include <Support.hpp>

#include <quorl/tools/misc/impl/HistogramCache.hpp>

#include <thread>

namespace quorl::tests
{

using core::Ref;
using core::system::ISynchronizer;
using core::system::impl::System;
using core::tools::misc::IHistogram;
using core::tools::misc::impl::Histogram;
using core::tools::misc::impl::HistogramCache;

class HistogramTest : public FolderFixture
{
    QUORL_SUITE(HistogramTest);
    QUORL_CHECK(savesAllBucketsButTheFirst);
    QUORL_CHECK(findsTheCutoff);
    QUORL_CHECK(cachesAddUpWhenDestroyed);
    CPPUNIT_TEST_SUITE_END();

    using Recorder = RecordingBag<IHistogram::Entry>;

public:
    void savesAllBucketsButTheFirst()
    {
        const Ref<Recorder> bag = new Recorder;
        Histogram histogram(3, bag.get());
        // With a length of 3, the abundances 3, 4 and 65535 share bucket 3, while the 0 belongs to
        // the bucket that is not saved.
        for (const std::uint16_t abundance : {0, 1, 1, 3, 4, 65535})
            histogram.inc(abundance);
        histogram.save();

        CPPUNIT_ASSERT((bag->inserts == Recorder::Calls{{{1, 2}, {2, 0}, {3, 3}}}));
        CPPUNIT_ASSERT_EQUAL(0, bag->nbFlushes);
        ASSERT_FAILS_WITH("without a bag", Histogram(3).save());
    }

    void findsTheCutoff()
    {
        struct Case
        {
            const char* shape;
            std::vector<std::uint64_t> counts; ///< From abundance 1 on.
            int cutoff;
            std::uint64_t nbSolids;
        };
        // nbSolids is the sum from the cutoff on: the valley gives 80 + 90 + 110 + 130 + 100 + 60
        // + 25 = 595. With 9000 in front, 595 would be a small share of the whole, and the cutoff
        // moves down to 2, for 1015. The first five shapes have no valley and give 3 with 0
        // solids, even though the falling one has 188 items from 3 on.
        const Case cases[] = {
            {"no bucket", {}, 3, 0},
            {"one bucket", {5}, 3, 0},
            {"two buckets", {5, 50}, 3, 0},
            {"falling", {500, 200, 100, 50, 20, 10, 5, 2, 1, 0}, 3, 0},
            {"level", {0, 0, 0, 0, 0}, 3, 0},
            {"valley", {1000, 300, 120, 80, 90, 110, 130, 100, 60, 25}, 4, 595},
            {"valley that discards too much", {9000, 300, 120, 80, 90, 110, 130, 100, 60, 25}, 2, 1015},
            {"deeper second valley", {100, 20, 10, 50, 40, 0, 0, 0, 0, 500, 900, 100}, 7, 1500},
            {"deeper valley behind the peak", {100, 20, 10, 50, 400, 50, 0, 0, 0, 20, 0}, 3, 530},
            {"rising from the start", {10, 20, 100, 50}, 1, 180}};

        for (const Case& test : cases)
        {
            Histogram histogram(test.counts.size());
            for (std::uint16_t i = 0; i < test.counts.size(); ++i)
                histogram.get(i + 1) = test.counts[i];
            histogram.compute_threshold();
            CPPUNIT_ASSERT_EQUAL_MESSAGE(test.shape, test.cutoff, int(histogram.get_solid_cutoff()));
            CPPUNIT_ASSERT_EQUAL_MESSAGE(test.shape, test.nbSolids, histogram.get_nbsolids_auto());
        }
    }

    void cachesAddUpWhenDestroyed()
    {
        // The longer histogram has more buckets than an abundance can name.
        for (const std::uint64_t length : {10, 70'000})
        {
            const Ref<IHistogram> shared = new Histogram(length);
            const Ref<ISynchronizer> synchronizer = System::thread().newSynchronizer();
            const auto count = [&]
            {
                // Each thread counts in a cache of its own, which hands its counts to the shared
                // histogram when the lambda ends.
                HistogramCache cache(shared.get(), synchronizer.get());
                for (const std::uint16_t abundance : {0, 1, 1, 65535})
                    cache.inc(abundance);
            };
            {
                const std::jthread threads[] = {std::jthread(count), std::jthread(count), std::jthread(count)};
            }
            // Three threads count abundance 1 twice each, hence 6 below. 65535 falls into the last
            // bucket when the length is 10, but has a bucket of its own when it is 70,000. The
            // zeros that were counted do not arrive.
            CPPUNIT_ASSERT_EQUAL(std::uint64_t(0), shared->get(0));
            CPPUNIT_ASSERT_EQUAL(std::uint64_t(6), shared->get(1));
            CPPUNIT_ASSERT_EQUAL(std::uint64_t(3), shared->get(length == 10 ? 10 : 65535));
        }
    }
};

QUORL_REGISTER_SUITE(HistogramTest);

} // namespace quorl::tests
