/*
 * Writes integers to collections and partitions, reads them back through iterators and compares
 * number and content. Data goes in directly, through a PartitionCache, or from a functor run by a
 * Dispatcher, and where inserts are buffered flushEach() comes before the reading. checkItems()
 * compares items in order, while checkResidues() only needs them to be in the right part. Storage
 * names are reused between checks, so a check ends by removing what it wrote.
 */
#include <Test.hpp>

#include <quorl/tools/designpattern/impl/Dispatcher.hpp>
#include <quorl/tools/math/NativeInt.hpp>
#include <quorl/tools/misc/Range.hpp>
#include <quorl/tools/storage/impl/PartitionCache.hpp>
#include <quorl/tools/storage/impl/Storage.hpp>

#include <iterator>
#include <numeric>

namespace quorl::tests
{

using namespace core::tools::storage::impl;
using core::Ref;
using core::system::impl::System;
using core::tools::collections::Collection;
using core::tools::dp::Iterator;
using core::tools::dp::impl::Dispatcher;
using core::tools::math::NativeInt64;
using core::tools::misc::Range;

/// Collections and partitions, in item files and in an HDF5 file.
class TestStorage : public Test
{
    QUORL_SUITE(TestStorage);
    QUORL_CHECK(storage_check1);
    QUORL_CHECK(storage_check2);
    QUORL_CHECK(storage_check3);
    QUORL_CHECK(storage_check4);
    QUORL_CHECK(storage_HDF5_check_collection);
    QUORL_CHECK(storage_HDF5_check_partition);
    CPPUNIT_TEST_SUITE_END();

public:
    void storage_check1()
    {
        Storage storage(STORAGE_FILE, "zrk", false);
        Collection<NativeInt64>& solidKmers = storage.getRoot().addCollection<NativeInt64>("solid");

        const std::uint64_t table[] = {12354684684, 6876436549, 87654351, 6843516877, 68435434874};
        solidKmers.insert(std::vector<NativeInt64>(std::begin(table), std::end(table)), 0);
        // The number of items is asked right after, so the inserts have to be written out first.
        solidKmers.flush();
        CPPUNIT_ASSERT(solidKmers.getNbItems() == ARRAY_SIZE(table));

        storage.getRoot().remove();
    }

    void storage_check2()
    {
        Storage storage(STORAGE_FILE, "graph", false);
        Partition<NativeInt64>& partition = storage.getRoot().addPartition<NativeInt64>("parts", 10);
        CPPUNIT_ASSERT(partition.size() == 10);

        for (std::size_t i = 0; i < partition.size(); ++i)
            partition[i].insert(2 * i);
        // The parts are read through separate iterators below, so pending inserts must be flushed
        // before that.
        flushEach(partition);
        for (std::size_t i = 0; i < partition.size(); ++i)
            checkItems(partition[i], 1, [&](std::uint64_t) { return 2 * i; });

        // The cache writes to parts that already hold an item, and must add to them rather than
        // replace it.
        PartitionCache<NativeInt64> cache(partition, 10000);
        for (std::size_t i = 0; i < cache.size(); ++i)
            cache[i].insert(2 * i + 1);
        flushEach(cache);
        // Reads the partition and not the cache, which shows that the flush reached the parts.
        // Part 3, for example, must hold 6 and then 7.
        for (std::size_t i = 0; i < partition.size(); ++i)
            checkItems(partition[i], 2, [&](std::uint64_t k) { return 2 * i + k; });

        storage.getRoot().remove();
    }

    void storage_check3()
    {
        const std::uint64_t nbParts = 10;
        const std::uint64_t nbItems = 10000;

        Storage storage(STORAGE_FILE, "graph", false);
        Partition<NativeInt64>& partition = storage.getRoot().addPartition<NativeInt64>("parts", nbParts);

        // Deals the values out in turn: part 3 gets 3, 13, 23 and so on up to 9993, 1000 values in
        // all.
        for (std::uint64_t i = 0; i < nbItems; ++i)
            partition[i % nbParts].insert(i);
        flushEach(partition);

        for (std::uint64_t p = 0; p < nbParts; ++p)
            CPPUNIT_ASSERT(checkResidues(partition, p) == nbItems / nbParts);

        storage.getRoot().remove();
    }

    void storage_check4()
    {
        const std::uint64_t nbParts = 10;
        const std::uint64_t nbItems = 10000;
        const std::uint64_t nbRepeat = 500;

        Storage storage(STORAGE_FILE, "graph", false);
        Partition<NativeInt64>& partition = storage.getRoot().addPartition<NativeInt64>("parts", nbParts);

        // Both bounds belong to the range, hence the - 1 for exactly nbItems values.
        Range<std::uint64_t>::Iterator values(Range<std::uint64_t>(0, nbItems - 1));
        Dispatcher dispatcher(0, 0);
        // The inner braces build the functor's cache, and the two numbers after them fill nbParts
        // and nbRepeat. No flush follows, so the test relies on the cached items having reached
        // the partition once this statement ends and the temporary functor is gone.
        dispatcher.iterate(
            &values, MyFunctor{{partition, 10000, System::thread().newSynchronizer()}, partition.size(), nbRepeat},
            1000);

        std::uint64_t total = 0;
        for (std::uint64_t p = 0; p < nbParts; ++p)
        {
            const std::uint64_t nbRead = checkResidues(partition, p);
            // Each part receives 1000 distinct values 500 times over, so 500000 items.
            CPPUNIT_ASSERT(nbRead == (nbRepeat * nbItems) / nbParts);
            total += nbRead;
        }
        CPPUNIT_ASSERT(total == nbRepeat * nbItems);

        storage.getRoot().remove();
    }

    void storage_HDF5_check_collection()
    {
        const NativeInt64 few[] = {1, 2, 3, 4, 5, 6, 7, 8, 9};
        collection_HDF5_check_collection_aux(few, std::size(few));

        // Here values and indexes coincide, from 0 to 4095, while the short table above starts at
        // 1.
        const std::vector<NativeInt64> many = firstNumbers(4096);
        collection_HDF5_check_collection_aux(many.data(), many.size());
    }

    void storage_HDF5_check_partition()
    {
        const std::vector<NativeInt64> values = firstNumbers(32768);
        // The length has to be a multiple of the number of parts; 32768 / 4 gives 8192 items in
        // each.
        collection_HDF5_check_partition_aux(values.data(), values.size(), 4);
    }

private:
    /// Inserts each value several times into the part of its residue.
    struct MyFunctor
    {
        // The repeats of a value go to the same part, so they raise its count without changing the
        // residues found there.
        void operator()(std::uint64_t value)
        {
            for (std::uint64_t i = 0; i < nbRepeat; ++i)
                cache[value % nbParts].insert(value);
        }

        // The member order is part of the contract: storage_check4 initialises this aggregate by
        // position.
        PartitionCache<NativeInt64> cache;
        std::uint64_t nbParts;
        std::uint64_t nbRepeat;
    };

    template <typename T>
    void collection_HDF5_check_collection_aux(const T* values, std::uint64_t len)
    {
        const Ref<Storage> storage = StorageFactory(STORAGE_HDF5).create("aStorage", true, false);
        Collection<T>& collection = storage->getRoot().addCollection<T>("foo");

        collection.insert(values, len);
        // The count is compared as a signed number, so the length is cast to avoid mixing signed
        // and unsigned.
        CPPUNIT_ASSERT(collection.getNbItems() == static_cast<std::int64_t>(len));
        checkItems(collection, len, [&](std::uint64_t k) { return values[k]; });

        storage->remove();
    }

    template <typename T>
    void collection_HDF5_check_partition_aux(const T* values, std::uint64_t len, std::uint64_t nbParts)
    {
        const Ref<Storage> storage = StorageFactory(STORAGE_HDF5).create("aStorage", true, false);
        PartitionCache<T> cache(storage->getRoot().addPartition<T>("foo", nbParts), 1024);

        for (std::uint64_t i = 0; i < len; ++i)
            cache[i % nbParts].insert(values[i]);
        flushEach(cache);

        // Item i went to part i % nbParts, so the k-th item of part p is values[k * nbParts + p]:
        // with 4 parts, item 2 of part 1 is values[9].
        for (std::uint64_t p = 0; p < nbParts; ++p)
            checkItems(cache[p], len / nbParts, [&](std::uint64_t k) { return values[k * nbParts + p]; });

        storage->remove();
    }

    static std::vector<NativeInt64> firstNumbers(std::size_t count)
    {
        std::vector<NativeInt64> numbers(count);
        // The 64-bit start value makes std::iota count in that type and convert to NativeInt64
        // only on assignment.
        std::iota(numbers.begin(), numbers.end(), std::uint64_t(0));
        return numbers;
    }

    // A template because it serves both Partition and PartitionCache; it needs only size() and an
    // indexed part with flush().
    template <typename Parts>
    static void flushEach(Parts& parts)
    {
        for (std::size_t i = 0; i < parts.size(); ++i)
            parts[i].flush();
    }

    /// Asserts that the collection has `nbItems` items, of which the k-th is `expected(k)`.
    template <typename T, typename Expected>
    static void checkItems(Collection<T>& collection, std::uint64_t nbItems, Expected expected)
    {
        const Ref<Iterator<T>> it = collection.iterator();
        std::uint64_t k = 0;
        for (it->first(); !it->isDone(); it->next(), ++k)
        {
            // Checked before expected(k) is called, since that may index an array of nbItems
            // values; a failed assertion throws and leaves the loop.
            CPPUNIT_ASSERT(k < nbItems);
            CPPUNIT_ASSERT(it->item() == T(expected(k)));
        }
        // Catches a collection that ends too early, which the loop alone would accept.
        CPPUNIT_ASSERT(k == nbItems);
    }

    /// Asserts that part p holds only values of its residue, and returns their number.
    static std::uint64_t checkResidues(Partition<NativeInt64>& partition, std::uint64_t p)
    {
        const Ref<Iterator<NativeInt64>> it = partition[p].iterator();
        // An empty part passes the residue test, so callers must compare the returned number with
        // the one they expect.
        std::uint64_t nbRead = 0;
        for (it->first(); !it->isDone(); it->next(), ++nbRead)
            CPPUNIT_ASSERT((it->item() - p) % partition.size() == 0);
        return nbRead;
    }
};

QUORL_REGISTER_SUITE(TestStorage);

} // namespace quorl::tests
