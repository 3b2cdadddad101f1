/*
 * Runs the tree of storage, groups, collections and partitions through its storage modes, checking
 * that items come back byte for byte and that files are created, shared out and removed correctly.
 * Most tests build a storage, add nodes below its root, write and flush, then look at the items
 * read back or at the files in the working folder. Item files are named after the collection
 * alone, which is why many cases are about two collections wanting one file. The round trips draw
 * their values from one random generator shared by the suite's helpers.
 */
#include "Storages.hpp"

#include <quorl/kmer/impl/Count.hpp>
#include <quorl/tools/storage/impl/PartitionCache.hpp>

#include <cstdlib>
#include <cstring>
#include <random>

namespace quorl::tests
{

using namespace core::tools::storage::impl;
using core::kmer::impl::Count;
using core::tools::collections::Collection;
using core::tools::dp::Iterator;
using core::tools::misc::IHistogram;
using Names = std::set<std::string>;

class StorageTreeTest : public FolderFixture
{
    QUORL_SUITE(StorageTreeTest);
    QUORL_CHECK(everyBackEndGivesBackEveryItemType);
    QUORL_CHECK(namesItsCells);
    QUORL_CHECK(itemFilesStayUntilRemoved);
    QUORL_CHECK(itemFilesGoIntoAGivenFolder);
    QUORL_CHECK(givesEachCollectionAFileOfItsOwn);
    QUORL_CHECK(removesOnlyTheFilesThatItOpened);
    QUORL_CHECK(nodesOutliveTheirStorage);
    QUORL_CHECK(childProcessesInheritNoFile);
    QUORL_CHECK(partitionCacheDeliversFullBuffers);
    QUORL_CHECK(refusesAnUnknownMode);
    CPPUNIT_TEST_SUITE_END();

public:
    void everyBackEndGivesBackEveryItemType()
    {
        checkRoundTrip<NativeInt8>([&] { return static_cast<std::uint8_t>(_random()); });
        checkRoundTrip<NativeInt64>([&] { return _random(); });
        checkRoundTrip<IHistogram::Entry>([&] { return IHistogram::Entry(_random(), _random()); });
        checkWidth<1>();
        checkWidth<2>();
        checkWidth<3>();
        checkWidth<4>();
    }

    void namesItsCells()
    {
        const Ref<Storage> storage = newStorage(STORAGE_FILE);
        Group& group = storage->getGroup("zrk");
        // An empty name means the group itself, and asking again for a known name gives the same
        // object, not a second group.
        CPPUNIT_ASSERT(&storage->getGroup("") == &storage->getRoot());
        CPPUNIT_ASSERT(&storage->getRoot().getGroup("zrk") == &group);

        auto& solid = group.addCollection<NativeInt64>("solid");
        auto& parts = group.addPartition<NativeInt64>("parts", 0);
        // Groups start with the separator but collections and partitions do not, and the storage
        // itself adds nothing to the path.
        const std::pair<const Cell*, std::string> cases[] = {{storage.get(), ""},
                                                             {&storage->getRoot(), "/"},
                                                             {&group, "/zrk"},
                                                             {&solid, "zrk/solid"},
                                                             {&parts, "zrk/parts"}};
        for (const auto& [cell, fullId] : cases)
            CPPUNIT_ASSERT_EQUAL(fullId, cell->getFullId('/'));

        group.addProperty("key", "value");
        solid.addProperty("key", "%d", 1);
        // In this mode properties are not kept: a group answers "?" and a collection an empty
        // string, whatever was added.
        CPPUNIT_ASSERT(group.getProperty("key") == "?" && solid.getProperty("key").empty());
    }

    void itemFilesStayUntilRemoved()
    {
        writeFile("tmp.x", "left by an earlier run");
        Ref<Storage> storage = StorageFactory(STORAGE_FILE).create("s", true, true);
        storage->getGroup("a").addCollection<NativeInt64>("x").insert(7);
        storage->getGroup("b").addPartition<NativeInt64>("parts", 2)[1].insert(8);
        storage->flush();
        // Eight bytes are a single 64-bit item, so the 22 bytes of the older tmp.x were dropped,
        // not appended to. Part 1 of a partition goes to tmp.1, with neither group nor partition
        // in the name.
        CPPUNIT_ASSERT(readFile("tmp.x").size() == 8 && readFile("tmp.1").size() == 8);
        storage->remove();
        CPPUNIT_ASSERT(filesHere().empty());

        // A storage remains usable after remove(). Merely dropping it leaves the file in place,
        // unlike remove().
        storage->getRoot().addCollection<NativeInt64>("y");
        storage.reset();
        CPPUNIT_ASSERT(filesHere() == Names{"tmp.y"});
    }

    void itemFilesGoIntoAGivenFolder()
    {
        std::filesystem::create_directory("folder");
        Storage storage(STORAGE_FILE, "s", false, "folder");
        storage.getRoot().addPartition<NativeInt64>("parts", 2);
        // The parts have their files as soon as the partition is added, before any insert.
        CPPUNIT_ASSERT(filesHere() == Names{"folder"} && std::filesystem::exists("folder/tmp.1"));
        storage.remove();
        CPPUNIT_ASSERT(std::filesystem::is_empty("folder"));
    }

    /// Only the collection's own name tells its file, so two collections may name one file in many ways.
    void givesEachCollectionAFileOfItsOwn()
    {
        std::filesystem::create_directory("folder");
        // Makes folder and link two spellings of one place, so comparing path strings would not
        // reveal the clash.
        std::filesystem::create_directory_symlink("folder", "link");
        const std::string absolute = std::filesystem::absolute("folder").string();
        using Make = std::function<Collection<NativeInt64>&(Storage&)>;
        const auto part = [](const char* partition) -> Make
        {
            return [=](Storage & storage) -> auto&
            {
                // Part 1 is what the test uses, but adding the partition opens part 0 as well, so
                // a clash is reported for tmp.0.
                return storage.getRoot().addPartition<NativeInt64>(partition, 2)[1];
            };
        };
        const auto solid = [](const char* group) -> Make
        {
            return [=](Storage & storage) -> auto&
            {
                return storage.getGroup(group).addCollection<NativeInt64>("solid");
            };
        };

        struct Case
        {
            std::string folders[2];
            bool isOneStorage;
            Make first;
            Make second;
            std::string file;
        };
        // The clashes are, in order: two partitions, two groups, two storages, a relative against
        // an absolute folder, and a folder against a symbolic link to it. The message gives the
        // path as the second storage spells it.
        const Case cases[] = {{{"", ""}, true, part("reads"), part("kmers"), "tmp.0"},
                              {{"", ""}, true, solid("a"), solid("b"), "tmp.solid"},
                              {{"", ""}, false, solid("a"), solid("a"), "tmp.solid"},
                              {{"folder", absolute}, false, solid("a"), solid("a"), absolute + "/tmp.solid"},
                              {{"folder", "link"}, false, solid("a"), solid("a"), "link/tmp.solid"}};
        for (const StorageMode_e mode : {STORAGE_FILE, STORAGE_GZFILE, STORAGE_SORTED})
            for (const Case& one : cases)
            {
                Storage storage(mode, "s", false, one.folders[0]);
                Storage other(mode, "s", false, one.folders[1]);
                Storage& second = one.isOneStorage ? storage : other;
                Collection<NativeInt64>& first = one.first(storage);
                first.insert(countingItems(100));
                first.flush();

                // The refusal must come before the file is touched: the first collection still has
                // to read all its 100 items afterwards.
                ASSERT_FAILS_WITH("another collection of this process still uses: " + one.file, one.second(second));
                CPPUNIT_ASSERT(itemsOf(first.iterator()) == countingItems(100));

                // Once the first has removed its file, the name is free; but what has it then is not the first's.
                storage.remove();
                Collection<NativeInt64>& later = one.second(second);
                later.insert(countingItems(10));
                later.flush();
                CPPUNIT_ASSERT(itemsOf(later.iterator()) == countingItems(10));
                ASSERT_FAILS_WITH("removed or replaced by another: ", itemsOf(first.iterator()));
                // Frees the file name for the next case. With a single storage this is its second
                // remove(), which has to work as well.
                second.remove();
            }
    }

    void removesOnlyTheFilesThatItOpened()
    {
        const auto filled = [](StorageMode_e mode)
        {
            const Ref<Storage> storage = newStorage(mode);
            storage->getRoot().addCollection<NativeInt64>("c");
            finishWriting(*storage);
            return storage;
        };
        std::filesystem::create_directory("other");
        for (const StorageMode_e mode : ALL_STORAGE_MODES)
        {
            // Another program may take the name, which this process leaves to no other collection.
            const std::string file = mode == STORAGE_HDF5 ? "s.h5" : "tmp.c";
            // First half: the file is deleted and another put under its name, so remove() must
            // recognise that it is no longer its own.
            const Ref<Storage> replaced = filled(mode);
            std::filesystem::remove(file);
            writeFile(file, "theirs");
            replaced->remove();
            CPPUNIT_ASSERT(filesHere() == (Names{"other", file}) && readFile(file) == "theirs");
            std::filesystem::remove(file);

            const Ref<Storage> storage = filled(mode);
            // Second half: with the working folder changed, the relative name leads to a different
            // file. remove() must spare that one and still delete the original in the folder where
            // it was opened.
            std::filesystem::current_path("other");
            writeFile(file, "mine");
            storage->remove();
            CPPUNIT_ASSERT(readFile(file) == "mine");
            std::filesystem::current_path("..");
            CPPUNIT_ASSERT(filesHere() == Names{"other"});
        }
    }

    void nodesOutliveTheirStorage()
    {
        for (const StorageMode_e mode : ALL_STORAGE_MODES)
        {
            Ref<Storage> storage = newStorage(mode);
            // Holding a Ref keeps a node alive once the storage is released; a plain pointer would
            // dangle after the reset.
            Ref<Group> root = &storage->getRoot();
            Ref<CollectionNode<NativeInt64>> node = &root->getGroup("g").addCollection<NativeInt64>("c");
            storage.reset();
            // A group without its storage can still be held, but it cannot create children.
            ASSERT_FAILS_WITH("belongs to no storage", root->getGroup("other"));
            root.reset();

            // With its parent gone, the node's path shrinks to its own name.
            CPPUNIT_ASSERT(node->getParent() == nullptr && node->getFullId('/') == "c");
            node->insert(countingItems(5000));
            node->flush();
            const Ref<Iterator<NativeInt64>> items = node->iterator();
            // From here the iterator alone must keep the items readable.
            node.reset();
            CPPUNIT_ASSERT(itemsOf(*items) == countingItems(5000));
        }
    }

    void childProcessesInheritNoFile()
    {
        for (const StorageMode_e mode : ALL_STORAGE_MODES)
        {
            const Ref<Storage> storage = newStorage(mode);
            // Keeping an iterator as well covers the handle for reading besides the one for
            // writing.
            const Ref<Iterator<NativeInt64>> reader = storage->getRoot().addCollection<NativeInt64>("c").iterator();
            CPPUNIT_ASSERT_EQUAL(0, std::system("ls -l /proc/self/fd/ > inherited"));
            const std::string inherited = readFile("inherited");
            // The listing's own output file must show up in it; otherwise the absence checked next
            // would prove nothing.
            ASSERT_HOLDS(inherited, "/inherited");
            CPPUNIT_ASSERT_MESSAGE(inherited,
                                   inherited.find(mode == STORAGE_HDF5 ? "s.h5" : "tmp.c") == inherited.npos);
        }
    }

    void partitionCacheDeliversFullBuffers()
    {
        const Ref<Storage> storage = newStorage();
        auto& partition = storage->getRoot().addPartition<NativeInt64>("parts", 2);
        {
            PartitionCache<NativeInt64> cache(partition, 4096);
            // 8193 is 2 * 4096 + 1, so one item is left waiting in its buffer after the full ones
            // have been delivered.
            for (const NativeInt64 item : countingItems(8193))
                cache[1].insert(item);
            // Flushing a copy must not deliver the original's waiting item, hence 8192 below. That
            // item reaches the partition when the cache is destroyed at the end of the block.
            PartitionCache<NativeInt64>(cache).flush();
            CPPUNIT_ASSERT_EQUAL(std::int64_t(8192), cache[1].getNbItems());
        }
        CPPUNIT_ASSERT(partition[0].getNbItems() == 0 && itemsOf(partition[1].iterator()) == countingItems(8193));
    }

    void refusesAnUnknownMode()
    {
        const Ref<Storage> storage = newStorage(STORAGE_FILE);
        Group* root = &storage->getRoot();
        // The cast gives a value that the factory has no case for. The parent comes from a valid
        // storage, so that only the mode can be the cause of each failure.
        StorageFactory factory(static_cast<StorageMode_e>(4));
        ASSERT_FAILS_WITH("Unknown mode in StorageFactory::createStorage", factory.create("s", true, false));
        ASSERT_FAILS_WITH("Unknown mode in StorageFactory::createGroup", factory.createGroup(root, "g"));
        ASSERT_FAILS_WITH("Unknown mode in StorageFactory::createCollection",
                          factory.createCollection<NativeInt64>(root, "c", nullptr));
        ASSERT_FAILS_WITH("Unknown mode in StorageFactory::createPartition",
                          factory.createPartition<NativeInt64>(root, "p", 1));
    }

private:
    template <std::size_t N>
    void checkWidth()
    {
        const auto newValue = [&]
        {
            typename LargeInt<N>::Words words;
            // generate takes its function by value. Without std::ref it would advance a copy, and
            // each call would fill the words with the same numbers.
            std::ranges::generate(words, std::ref(_random));
            return LargeInt<N>::fromWords(words);
        };
        checkRoundTrip<LargeInt<N>>(newValue);
        checkRoundTrip<Count<LargeInt<N>>>([&] { return Count<LargeInt<N>>(newValue(), _random()); });
    }

    template <typename Item, typename Generator>
    void checkRoundTrip(Generator newItem)
    {
        std::vector<Item> items(10001);
        std::ranges::generate(items, newItem);

        for (const StorageMode_e mode : ALL_STORAGE_MODES)
        {
            Ref<Storage> storage = newStorage(mode);
            CollectionNode<Item>* node = &storage->getGroup("g").addCollection<Item>("c");
            node->insert(items[0]);
            // The three insert overloads follow one another, with 1, 4999 and 5001 items, and
            // together must yield one unbroken sequence.
            node->insert(&items[1], 4999);
            node->insert(std::vector<Item>(items.begin() + 5000, items.end()));
            storage->flush();

            if (mode == STORAGE_HDF5)
            {
                // The storage is released before it is opened again, so the items must come from
                // the file. This leaves node dangling, so it is fetched anew. The other modes read
                // through the node that wrote.
                storage.reset();
                storage = reopenedStorage();
                node = &storage->getGroup("g").addCollection<Item>("c");
            }
            const std::vector<Item> read = itemsOf(node->iterator());
            // Comparing the sizes first keeps memcmp from reading past the end of a shorter
            // result.
            CPPUNIT_ASSERT_EQUAL(items.size(), read.size());
            CPPUNIT_ASSERT(std::memcmp(read.data(), items.data(), items.size() * sizeof(Item)) == 0);
            // The other modes don't know their item count and answer -1. STORAGE_SORTED also
            // returns the items in the order of insertion, as the comparison above requires.
            CPPUNIT_ASSERT(node->getNbItems() ==
                           (mode == STORAGE_FILE || mode == STORAGE_HDF5 ? std::ssize(items) : -1));
        }
    }

    // Default-constructed, so it starts from the same seed and a failure can be repeated.
    std::mt19937_64 _random;
};

QUORL_REGISTER_SUITE(StorageTreeTest);

} // namespace quorl::tests
