/*
 * Limits the size that files may reach, so that writes are really refused, and checks that a
 * storage reports the loss wherever it comes up: thrown by the call that writes, thrown by a later
 * flush when a cache's destructor met it, or printed on the standard error when the storage is
 * released. A limit holds for the scope of its ResourceLimit object, so the order of declarations
 * decides what still runs under it. Two tests also reopen the file, which must succeed after a
 * completed flush and fail for a build cut short.
 */
#include "Storages.hpp"

#include <quorl/tools/storage/impl/PartitionCache.hpp>
#include <quorl/tools/storage/impl/StorageTools.hpp>

#include <hdf5.h>

#include <iostream>
#include <random>
#include <sstream>
#include <thread>

namespace quorl::tests
{

using core::tools::collections::impl::BloomFactory;
using core::tools::collections::impl::IBloom;
using core::tools::misc::BLOOM_BASIC;
using core::tools::storage::impl::Group;
using core::tools::storage::impl::PartitionCache;
using core::tools::storage::impl::StorageTools;

/// Real refusals, by a limit on the size of files. That the process then ends normally is part of the test.
class RefusedWriteTest : public FolderFixture
{
    QUORL_SUITE(RefusedWriteTest);
    QUORL_CHECK(reachesTheCallerFromAWorkersCache);
    QUORL_CHECK(leavesUnwrittenItemsUncounted);
    QUORL_CHECK(isNeverMissedAtAnyLimit);
    QUORL_CHECK(reachesWhoeverChangesAFlushedFile);
    QUORL_CHECK(atTheCloseIsPrintedAndSparesAFlushedFile);
    CPPUNIT_TEST_SUITE_END();

public:
    // The standard output may itself be a file, and fall under the limit.
    void setUp() override
    {
        FolderFixture::setUp();
        // std::cout keeps a pointer to this buffer, so tearDown has to put the former one back
        // before _output is destroyed.
        _formerOutput = std::cout.rdbuf(_output.rdbuf());
    }

    void tearDown() override
    {
        std::cout.rdbuf(_formerOutput);
        FolderFixture::tearDown();
    }

    void reachesTheCallerFromAWorkersCache()
    {
        for (const StorageMode_e mode : ALL_STORAGE_MODES)
        {
            const Ref<Storage> storage = newStorage(mode);
            auto& partition = storage->getGroup("g").addPartition<NativeInt64>("p", 2);
            {
                // All items fit into the buffer, so that only the cache's destructor meets the refusal.
                const PartitionCache<NativeInt64> cache(partition, 50000);
                // The thread destroys its copy of the cache before join returns, so the delivery
                // falls under the limit: 50000 items of 8 bytes are 400000 bytes against 100000
                // allowed. They go to part 1, hence tmp.1 in the message below.
                const ResourceLimit limit(RLIMIT_FSIZE, 100000);
                std::jthread(
                    [&cache]
                    {
                        PartitionCache<NativeInt64> copy = cache;
                        std::mt19937_64 random;
                        for (int i = 0; i < 50000; ++i)
                            copy[1].insert(random());
                    })
                    .join();
            }
            // The refusal met in the destructor is kept: the flush of the partition throws it, and
            // the flush of the storage throws it once more.
            for (const std::string& failure :
                 {failureOf([&] { partition.flush(); }), failureOf([&] { storage->flush(); })})
            {
                ASSERT_HOLDS(failure, mode == STORAGE_HDF5 ? "s.h5" : "tmp.1");
                ASSERT_HOLDS(failure, "File too large");
            }
        }
    }

    void leavesUnwrittenItemsUncounted()
    {
        const Ref<Storage> storage = newStorage();
        auto& node = storage->getRoot().addCollection<NativeInt64>("c");
        node.insert(countingItems(5000));
        {
            // The first 5000 items take 40000 bytes; a million more would take 8000000 and pass
            // the limit. None of that million may count afterwards, even if some of them reached
            // the file.
            const ResourceLimit limit(RLIMIT_FSIZE, 3000000);
            CPPUNIT_ASSERT_EQUAL(
                std::string("unable to append to collection /c in file s.h5 (file write failed: File too large)"),
                failureOf([&] { node.insert(countingItems(1000000)); }));
        }
        CPPUNIT_ASSERT_EQUAL(std::string("err H5Dwrite\n"), _output.str());
        CPPUNIT_ASSERT(itemsOf(node.iterator()) == countingItems(5000));
        CPPUNIT_ASSERT(itemsOf(storage->getRoot().addCollection<NativeInt64>("c").iterator()) == countingItems(5000));

        // Nothing may vouch for a file that has lost a write, even when there is room again.
        ASSERT_FAILS_WITH("File too large", storage->getRoot().addProperty("state", "done"));
        ASSERT_FAILS_WITH("File too large", storage->getGroup("g"));
    }

    void reachesWhoeverChangesAFlushedFile()
    {
        const Ref<IBloom<LargeInt<1>>> bloom = BloomFactory::createBloom<LargeInt<1>>(BLOOM_BASIC, 1000, 3);
        const std::function<void(Group&)> changes[] = {
            [](Group& group) { group.addProperty("text", std::string(6000, 'x')); },
            [&](Group& group) { StorageTools::saveBloom(group, "bloom", bloom.get()); },
            [](Group& group) { group.getGroup("other"); },
            [](Group& group) { group.addCollection<NativeInt64>("other"); },
        };
        for (const auto& change : changes)
        {
            const auto fail = [&]
            {
                // The storage is declared before the limit, so the limit is lifted before the
                // storage closes. The exception is then the sole report, and the standard error
                // stays empty.
                const Ref<Storage> storage = newStorage();
                storage->getRoot().addCollection<NativeInt64>("c").insert(countingItems(5000));
                storage->flush();
                const ResourceLimit limit(RLIMIT_FSIZE, 100);
                ASSERT_FAILS_WITH("File too large", change(storage->getRoot()));
            };
            CPPUNIT_ASSERT_EQUAL(std::string(), outputOf(stderr, fail));
        }
    }

    void atTheCloseIsPrintedAndSparesAFlushedFile()
    {
        for (const StorageMode_e mode : ALL_STORAGE_MODES)
        {
            Ref<Storage> storage = newStorage(mode);
            storage->getRoot().addCollection<NativeInt64>("c").insert(countingItems(5));
            const std::string line = releaseOnAFullDisk(storage);
            ASSERT_HOLDS(line, mode == STORAGE_HDF5 ? "s.h5" : "tmp.c");
            ASSERT_HOLDS(line, "File too large");
            // The first line break is also the last character, so the report is exactly one line.
            CPPUNIT_ASSERT(line.find('\n') == line.size() - 1);
        }
        // Nothing had flushed the five items, so no usable file is left. With a flush before the
        // same failing close, as below, the 5000 items stay readable.
        ASSERT_FAILS_WITH("unable to open file s.h5", reopenedStorage());

        Ref<Storage> storage = newStorage();
        storage->getRoot().addCollection<NativeInt64>("c").insert(countingItems(5000));
        storage->flush();
        ASSERT_HOLDS(releaseOnAFullDisk(storage), "s.h5");
        CPPUNIT_ASSERT(itemsOf(reopenedStorage()->getRoot().addCollection<NativeInt64>("c").iterator()) ==
                       countingItems(5000));
    }

    void isNeverMissedAtAnyLimit()
    {
        build();
        const std::size_t fullSize = readFile("s.h5").size();

        std::vector<std::size_t> limits = {fullSize - 1};
        // The steps widen with the limit: 0, 97, 196, 297 and so on. The full size less one byte
        // is added on its own, as the highest limit that must still fail.
        for (std::size_t limit = 0; limit < fullSize; limit += 97 + limit / 40)
            limits.push_back(limit);

        for (const std::size_t size : limits)
        {
            {
                const ResourceLimit limit(RLIMIT_FSIZE, size);
                ASSERT_FAILS_WITH("File too large", build());
            }
            // A handle left open by the failed build would keep HDF5 from closing the file, whose
            // name the next build uses again.
            CPPUNIT_ASSERT_EQUAL(ssize_t(0),
                                 H5Fget_obj_count(H5F_OBJ_ALL, H5F_OBJ_FILE | H5F_OBJ_GROUP | H5F_OBJ_DATASET));
            ASSERT_FAILS_WITH("unable to open file s.h5", reopenedStorage());
        }

        build();
        CPPUNIT_ASSERT(reopenedStorage()->getRoot().getProperty("state") == "done");
    }

private:
    /// What the release prints on the standard error. The limit leaves room to erase the signature of an HDF5 file.
    static std::string releaseOnAFullDisk(Ref<Storage>& storage)
    {
        std::ostringstream errors;
        std::streambuf* const former = std::cerr.rdbuf(errors.rdbuf());
        {
            // The signature is the first 8 bytes of an HDF5 file, within the 10 allowed. The
            // reference passed in must be the last one, or reset would release nothing under the
            // limit.
            const ResourceLimit limit(RLIMIT_FSIZE, 10);
            storage.reset();
        }
        std::cerr.rdbuf(former);
        return errors.str();
    }

    /// Writes a little of everything, and last a property that says so.
    static void build()
    {
        const Ref<Storage> storage = newStorage();
        for (const char* name : {"a", "b"})
        {
            auto& node = storage->getGroup(name).addCollection<NativeInt64>("c");
            node.insert(countingItems(3000));
            node.insert(countingItems(3000));
            node.addProperty("text", std::string(6000, 'x'));
            // Flushing here makes a refusal throw instead of waiting for the close.
            storage->flush();
        }
        storage->getRoot().addProperty("state", "done");
        storage->flush();
    }

    std::ostringstream _output;
    std::streambuf* _formerOutput = nullptr;
};

QUORL_REGISTER_SUITE(RefusedWriteTest);

} // namespace quorl::tests
