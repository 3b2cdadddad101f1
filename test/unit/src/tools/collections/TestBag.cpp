/*
 * Writes 32-bit numbers into a raw file through a bag and reads them back with a file iterator.
 * One check inserts directly and compares size, content and order. The other gives each command
 * its own cache in front of one shared bag and then verifies only the number of items and their
 * sum, because the order of concurrent writes is open. Each run removes its file at the end, since
 * all of them use the same path.
 */
#include <Test.hpp>

#include <quorl/system/impl/System.hpp>
#include <quorl/tools/collections/impl/BagCache.hpp>
#include <quorl/tools/collections/impl/BagFile.hpp>
#include <quorl/tools/collections/impl/IteratorFile.hpp>
#include <quorl/tools/designpattern/impl/Dispatcher.hpp>

#include <sys/types.h>

namespace quorl::tests
{

using namespace core::system;
using namespace core::system::impl;
using namespace core::tools::collections;
using namespace core::tools::collections::impl;
using core::tools::dp::ICommand;
using core::tools::dp::impl::Dispatcher;

/// A raw item file as a bag, filled directly and by several threads through caches.
class TestBag : public Test
{
    QUORL_SUITE(TestBag);
    QUORL_CHECK(bag_checkFile);
    QUORL_CHECK(bag_checkCache);
    CPPUNIT_TEST_SUITE_END();

public:
    void bag_checkFile()
    {
        const std::string filename = workFile();
        const std::vector<u_int32_t> table = {1, 2, 3, 5, 8, 13, 21, 34, 55, 89};
        const std::size_t nbItems = table.size();

        BagFile<u_int32_t> bag(filename);
        for (const u_int32_t value : table)
            bag.insert(value);
        bag.flush();
        // Ten items of four bytes must make exactly 40 bytes, so the file has no header. Without
        // the flush, items still in a buffer could be absent.
        CPPUNIT_ASSERT(System::file().getSize(filename) == nbItems * sizeof(u_int32_t));

        IteratorFile<u_int32_t> it(filename, READ_BUFFER_SIZE);
        std::size_t nbItemsRead = 0;
        // at() throws if the file holds more items than were inserted, and the count after the
        // loop catches fewer.
        for (it.first(); !it.isDone(); it.next(), ++nbItemsRead)
            CPPUNIT_ASSERT(it.item() == table.at(nbItemsRead));
        CPPUNIT_ASSERT(nbItemsRead == nbItems);

        System::file().remove(filename);
    }

    void bag_checkCache()
    {
        // Each total divides evenly by every number of cores, as in 5000 / 8 = 625. A remainder
        // would be dropped in the helper and break its item count.
        for (const std::uint64_t nbItersTotal : {5000, 500000, 5000000})
            for (const std::uint64_t nbCores : {1, 2, 4, 8})
                for (const std::uint64_t cacheSize : {10, 1000, 100000})
                    bag_checkCache_aux(nbItersTotal, nbCores, cacheSize);
    }

private:
    static constexpr std::size_t READ_BUFFER_SIZE = 10000;

    /// Inserts the numbers from 1 on through a cache of its own.
    template <typename Item>
    class BagInsertCommand : public ICommand, public SmartPointer
    {
    public:
        BagInsertCommand(Bag<Item>* bag, std::size_t cacheSize, std::uint64_t nbItems, ISynchronizer* synchronizer)
            : _cache(bag, cacheSize, synchronizer), _nbItems(nbItems)
        {
        }

        void execute() override
        {
            for (u_int32_t i = 1; i <= _nbItems; ++i)
                _cache.insert(i);
            // The file is read as soon as the commands are done, so whatever is still in the cache
            // must be pushed out here.
            _cache.flush();
        }

    private:
        BagCache<Item> _cache;
        std::uint64_t _nbItems;
    };

    static std::string workFile() { return System::file().getTemporaryDirectory() + "/bagfile"; }

    static void bag_checkCache_aux(std::uint64_t nbItersTotal, std::uint64_t nbCores, std::uint64_t cacheSize)
    {
        const std::string filename = workFile();
        const std::uint64_t nbItersPerThread = nbItersTotal / nbCores;
        const Ref<Bag<u_int32_t>> bag = new BagFile<u_int32_t>(filename);

        // No two caches share a synchronizer, so their spills reach the file at the same time.
        Dispatcher dispatcher(nbCores, 0);
        std::vector<ICommand*> commands(dispatcher.getExecutionUnitsNumber());
        for (ICommand*& command : commands)
            command = new BagInsertCommand(bag.get(), cacheSize, nbItersPerThread, System::thread().newSynchronizer());
        // The file is read next, so this relies on the call returning only when all the commands
        // have finished.
        dispatcher.dispatchCommands(commands);

        std::uint64_t checksum = 0;
        std::uint64_t nbItemsRead = 0;
        IteratorFile<u_int32_t> it(filename, READ_BUFFER_SIZE);
        for (it.first(); !it.isDone(); it.next(), ++nbItemsRead)
            checksum += it.item();
        // Each command inserts 1 to n, which adds up to n * (n + 1) / 2. For 5000 items on 8 cores
        // n is 625, and the sum is 8 * 625 * 626 / 2 = 1565000.
        CPPUNIT_ASSERT(nbCores * (nbItersPerThread * (nbItersPerThread + 1)) / 2 == checksum);
        CPPUNIT_ASSERT(nbItemsRead == nbItersTotal);

        System::file().remove(filename);
    }
};

QUORL_REGISTER_SUITE(TestBag);

} // namespace quorl::tests
