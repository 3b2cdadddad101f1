/*
 * Checks the HDF5 storage through the file it leaves as well as through its own interface: data
 * goes in through groups, collections, partitions and properties, and comes back through a
 * reopened storage, plain HDF5 calls or a copy of the file. A large part concerns who may open,
 * replace or remove a file while a storage, in this process or another, still writes it. Storages
 * close when their last Ref goes, so inner blocks and temporaries decide when a file is complete
 * and free. On an existing file, addCollection looks up what is stored instead of making it anew.
 */
#include "Storages.hpp"

#include <quorl/kmer/impl/Count.hpp>
#include <quorl/system/impl/FileLock.hpp>
#include <quorl/tools/collections/impl/BagCache.hpp>

#include <hdf5.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <csignal>
#include <mutex>
#include <thread>

namespace quorl::tests
{

using core::kmer::impl::Count;
using core::tools::dp::Iterator;
using core::tools::misc::IHistogram;
using core::tools::storage::impl::Group;
using core::tools::storage::impl::IdentifierHDF5;

class StorageHDF5Test : public FolderFixture
{
    QUORL_SUITE(StorageHDF5Test);
    QUORL_CHECK(writesTheStoredFormat);
    QUORL_CHECK(namesCreatesAndRemovesItsFile);
    QUORL_CHECK(leavesWhatItCannotRemove);
    QUORL_CHECK(leavesWhatAnotherStorageWrites);
    QUORL_CHECK(keepsToTheFileThatItWrites);
    QUORL_CHECK(opensNoFileThatAnotherProcessHolds);
    QUORL_CHECK(keepsPropertiesWithoutNoise);
    QUORL_CHECK(appendsAfterTheStoredItems);
    QUORL_CHECK(movesLongRunsInBulk);
    QUORL_CHECK(flushCompletesTheFile);
    QUORL_CHECK(aReadOnlyFileRefusesWhatItLacks);
    QUORL_CHECK(refusesFilesThatAreNoStorage);
    QUORL_CHECK(servesSeveralThreads);
    QUORL_CHECK(servesTheHolderOfTheLock);
    QUORL_CHECK(objectsOfOneCollectionAgree);
    QUORL_CHECK(forkedChildKeepsNoHold);
    CPPUNIT_TEST_SUITE_END();

public:
    void writesTheStoredFormat()
    {
        {
            const Ref<Storage> storage = newStorage();
            Group& root = storage->getRoot();
            root.addProperty("state", "1");
            root.addCollection<NativeInt8>("byte");
            root.addCollection<IHistogram::Entry>("entry");
            // A partition of 2 parts becomes a group with a collection for each part, named by its
            // number, which is why /g/p/1 is looked up below.
            root.getGroup("g").addPartition<NativeInt64>("p", 2);
            root.getGroup("g").getGroup("h").getGroup("i").addCollection<NativeInt64>("deep");
            addWidth<1>(root);
            addWidth<2>(root);
            addWidth<3>(root);
            addWidth<4>(root);
        }

        // The texts are those of describe and pin the layout on disk. In count2, for example, the
        // record has 32 bytes: an integer of 128 bits in 16 bytes, a 16-bit abundance at byte 16,
        // and 14 bytes that belong to no member.
        const std::pair<const char*, std::string> cases[] = {{"/byte", "u8"},
                                                             {"/g/p/1", "u64"},
                                                             {"/g/h/i/deep", "u64"},
                                                             {"/value1", "u64"},
                                                             {"/value2", "int128:16"},
                                                             {"/value3", "int192:24"},
                                                             {"/value4", "int256:32"},
                                                             {"/entry", "16 index@0=u16 abundance@8=u64"},
                                                             {"/count1", "16 value@0=u64 abundance@8=u16"},
                                                             {"/count2", "32 value@0=int128:16 abundance@16=u16"},
                                                             {"/count3", "32 value@0=int6:4 abundance@24=u16"},
                                                             {"/count4", "40 value@0=int8:4 abundance@32=u16"}};
        // From 1.14.4 on, HDF5 refuses integers with unusually many unused bits unless told
        // otherwise, and int6:4 in the table uses 6 of 32.
        const IdentifierHDF5 access(H5Pcreate(H5P_FILE_ACCESS));
#if H5_VERSION_GE(1, 14, 4)
        H5Pset_relax_file_integrity_checks(access, H5F_RFIC_UNUSUAL_NUM_UNUSED_NUMERIC_BITS);
#endif
        const IdentifierHDF5 file(H5Fopen("s.h5", H5F_ACC_RDONLY, access));
        for (const auto& [path, type] : cases)
        {
            const IdentifierHDF5 dataset(H5Dopen2(file, path, H5P_DEFAULT));
            CPPUNIT_ASSERT_EQUAL(type, describe(IdentifierHDF5(H5Dget_type(dataset))));

            // HDF5 lets a dataset grow without limit only if it is chunked, which appending relies
            // on. The chunk is counted in items, not bytes.
            hsize_t chunk = 0;
            hsize_t maxSize = 0;
            H5Pget_chunk(IdentifierHDF5(H5Dget_create_plist(dataset)), 1, &chunk);
            H5Sget_simple_extent_dims(IdentifierHDF5(H5Dget_space(dataset)), nullptr, &maxSize);
            CPPUNIT_ASSERT(chunk == 4096 && maxSize == H5S_UNLIMITED);
        }

        // A property is an attribute of variable length in a space of one dimension; a scalar
        // space would give 0.
        const IdentifierHDF5 state(H5Aopen(file, "state", H5P_DEFAULT));
        CPPUNIT_ASSERT(H5Tis_variable_str(IdentifierHDF5(H5Aget_type(state))) > 0);
        CPPUNIT_ASSERT(H5Sget_simple_extent_ndims(IdentifierHDF5(H5Aget_space(state))) == 1);
    }

    void namesCreatesAndRemovesItsFile()
    {
        StorageFactory factory(STORAGE_HDF5);
        // The ending is added when .h5 is nowhere in the name, so a.h5.bak stays as it is and the
        // empty name becomes .h5. The flags of create say, in this order, whether to replace an
        // existing file and whether to remove the file on release.
        const std::pair<const char*, std::string> cases[] = {
            {"graph", "graph.h5"}, {"graph.h5", "graph.h5"}, {"a.h5.bak", "a.h5.bak"}, {"", ".h5"}};
        for (const auto& [name, file] : cases)
        {
            Ref<Storage> storage = factory.create(name, false, true);
            storage->getRoot().addProperty("key", "value");
            CPPUNIT_ASSERT(filesHere() == std::set{file});
            storage.reset();
            CPPUNIT_ASSERT(filesHere().empty());
        }

        // The temporary closes the file at the end of the statement, so the next newStorage finds
        // it finished and replaces it, and the property is gone.
        newStorage()->getRoot().addProperty("key", "value");
        const Ref<Storage> storage = newStorage();
        CPPUNIT_ASSERT(storage->getRoot().getProperty("key").empty());
        storage->remove();
        CPPUNIT_ASSERT(filesHere().empty());

        ASSERT_FAILS_WITH("unable to create file no/s.h5 (unable to open file: No such file or directory)",
                          factory.create("no/s", true, false));
    }

    /// Opened in place of a new one, an older file would be taken for a result, or refused for what it holds.
    void leavesWhatItCannotRemove()
    {
        std::filesystem::create_directory("fixed");
        newStorage()->getRoot().addCollection<NativeInt64>("c").insert(countingItems(3));
        const std::string content = readFile("s.h5");
        for (const char* const copy : {"fixed/s.h5", "fixed/auto.h5"})
            std::filesystem::copy_file("s.h5", copy);
        // Replacing is refused for a file that is no HDF5 at all just as for a storage, and both
        // must stay as they are.
        writeFile("fixed/noise.h5", ">read\nACGT\n");
        Storage items(STORAGE_FILE, "items", false, "fixed");
        items.getRoot().addCollection<NativeInt64>("c").insert(countingItems(3));
        items.flush();
        {
            const Unremovable graph("fixed/s.h5"), autoRemoved("fixed/auto.h5"), noise("fixed/noise.h5"),
                itemFile("fixed/tmp.c");
            // Where the protection has no effect, the files could be removed after all, and there
            // is no refusal to check.
            if (!graph.isEffective())
                return;
            StorageFactory factory(STORAGE_HDF5);
            ASSERT_FAILS_WITH("unable to remove file fixed/s.h5 (", factory.create("fixed/s", true, false));
            ASSERT_FAILS_WITH("unable to remove file fixed/noise.h5 (", factory.create("fixed/noise", true, false));

            // create names the file as it was given, while remove names it by its absolute path.
            const std::string absolute = std::filesystem::absolute("fixed").string();
            const Ref<Storage> reopened = StorageHDF5Factory::openReadOnly("fixed/s");
            ASSERT_FAILS_WITH("unable to remove file " + absolute + "/s.h5 (", reopened->remove());
            ASSERT_FAILS_WITH("unable to remove file " + absolute + "/tmp.c (", items.remove());
            // The storage is a temporary and is released at once. With no caller to throw to, the
            // failed removal is printed.
            const auto release = [&] { Ref<Storage>(factory.create("fixed/auto", false, true)); };
            ASSERT_HOLDS(outputOf(stderr, release), "quorl: unable to remove file " + absolute + "/auto.h5 (");
        }
        CPPUNIT_ASSERT(readFile("fixed/s.h5") == content && readFile("fixed/auto.h5") == content);
        // Three items of 8 bytes make the 24 bytes of tmp.c.
        CPPUNIT_ASSERT(readFile("fixed/noise.h5") == ">read\nACGT\n" && readFile("fixed/tmp.c").size() == 24);
    }

    /// A file that no name leads to any more holds nothing that can be found again.
    void keepsToTheFileThatItWrites()
    {
        const auto replace = [] { return Ref<Storage>(newStorage()); };
        Ref<Storage> writer = newStorage();
        writer->getRoot().addProperty("key", "first");
        writer->flush();
        const std::string content = readFile("s.h5");

        // The other opens of the file in this process meet the writer as another process does.
        const std::string refusal =
            "unable to replace file s.h5 (it is held open for writing by a build that still runs";
        ASSERT_FAILS_WITH(refusal, replace());
        CPPUNIT_ASSERT_EQUAL(0, statusOf(startProcess([&] { ASSERT_FAILS_WITH(refusal, replace()); })));
        // A refused replacement must stop before it touches the file, and leave no other file
        // beside it. What was flushed can still be read meanwhile.
        CPPUNIT_ASSERT(readFile("s.h5") == content && filesHere() == std::set<std::string>{"s.h5"});
        CPPUNIT_ASSERT(Ref<Storage>(reopenedStorage())->getRoot().getProperty("key") == "first");

        // A child forked without exec shares the open, but letting go of its copy leaves the writer's hold as it was.
        CPPUNIT_ASSERT_EQUAL(0, statusOf(startProcess([&] { writer = nullptr; })));
        CPPUNIT_ASSERT(core::system::impl::isLockedForWriting("s.h5"));
        ASSERT_FAILS_WITH(refusal, replace());

        // A writer that is done lets another take the name, and flushes no more as though its file were found there.
        finishWriting(*writer);
        // finishWriting gives up the hold, so the name can be taken although writer still exists.
        // From then on a flush of writer fails, because the name leads to another file; a flush of
        // second fails once the file is gone.
        const Ref<Storage> second = replace();
        const std::string lost = "unable to write into file s.h5 (it was removed or replaced by another file";
        ASSERT_FAILS_WITH(lost, writer->flush());
        std::filesystem::remove("s.h5");
        ASSERT_FAILS_WITH(lost, second->flush());
        // Here the storage itself removed the file, so the flush that follows must not throw.
        const Ref<Storage> removed = replace();
        removed->remove();
        removed->flush();

        // A killed writer leaves no hold on its file.
        const auto killed = [&]
        {
            replace()->getRoot().addProperty("key", "killed");
            raise(SIGKILL);
        };
        CPPUNIT_ASSERT(WIFSIGNALED(statusOf(startProcess(killed))));
        CPPUNIT_ASSERT(Ref<Storage>(reopenedStorage())->getRoot().getProperty("key") == "killed");
        replace()->getRoot().addProperty("key", "after");
    }

    /// A storage of this process that only reads a file, as one does that finds it, takes it from none that writes it.
    void leavesWhatAnotherStorageWrites()
    {
        const Ref<Storage> writer = newStorage();
        writer->getRoot().addCollection<NativeInt64>("c").insert(countingItems(3));
        // The flush makes the file fit to be opened by the others below while the writer keeps it.
        writer->flush();

        StorageFactory factory(STORAGE_HDF5);
        const std::string refusal = "unable to remove file s.h5 (it is held open for writing";
        const auto release = [&] { Ref<Storage>(factory.create("s", false, true)); };
        ASSERT_HOLDS(outputOf(stderr, release), "quorl: " + refusal);
        ASSERT_FAILS_WITH(refusal, Ref<Storage>(factory.create("s", false, false))->remove());

        // The refused removals must not have harmed the writer: it adds another collection to the
        // same file, which is then read back.
        writer->getRoot().addCollection<NativeInt64>("d").insert(countingItems(2));
        finishWriting(*writer);
        const Ref<Storage> reopened = reopenedStorage();
        CPPUNIT_ASSERT(itemsOf(reopened->getRoot().addCollection<NativeInt64>("d").iterator()) == countingItems(2));
    }

    /// HDF5 opens no file that another process holds, and tells only that it cannot lock it: the open says why when a
    /// storage there writes the file, or has written it and still holds it, which a link leads to as well.
    void opensNoFileThatAnotherProcessHolds()
    {
        // The link is made before s.h5 exists and leads somewhere once the writer has created the
        // file. The message names the link, but the cause has to be found behind it.
        std::filesystem::create_symlink("s.h5", "link.h5");
        for (const bool isDone : {false, true})
        {
            const Writer writer("s", isDone);
            const std::string cause =
                isDone ? "another process holds it open since it wrote it, as a graph does until it is destroyed)"
                       : "it is held open for writing by a build that still runs, or by another storage)";
            for (const std::string name : {"s", "link"})
                ASSERT_FAILS_WITH("unable to open file " + name + ".h5 (" + cause,
                                  StorageHDF5Factory::openReadOnly(name));
        }
        CPPUNIT_ASSERT(Ref<Storage>(reopenedStorage())->getRoot().getProperty("writer") == "another process");
    }

    void keepsPropertiesWithoutNoise()
    {
        const std::string longText(200000, 'x');
        // Writing and reading share one function so that outputOf can watch the standard error
        // throughout. HDF5 prints its error stack there by default, for instance when an absent
        // attribute is opened.
        const auto writeAndRead = [&]
        {
            {
                const Ref<Storage> storage = newStorage();
                Group& group = storage->getGroup("g");
                group.addProperty("twice", "first");
                // A second value for a key is dropped, not stored over the first: the reopened
                // file gives "first".
                group.addProperty("twice", "second");
                group.addProperty("cut", std::string("a\0b", 3));
                group.addProperty("empty", "");
                group.addProperty("long", longText);
                group.addCollection<NativeInt64>("c").addProperty("formatted", "%d%%", 12);
                auto& partition = group.addPartition<NativeInt64>("p", 1);
                partition.addProperty("key", "value");
                // A partition answers "?" for a key even straight after it was added.
                CPPUNIT_ASSERT(partition.getProperty("key") == "?");
            }
            const Ref<Storage> storage = reopenedStorage();
            Group& group = storage->getGroup("g");
            // A value ends at its first null character, so "cut" comes back as "a". An absent key
            // gives the empty text, the same as a key stored with an empty value.
            const std::pair<const char*, std::string> cases[] = {
                {"twice", "first"}, {"cut", "a"}, {"empty", ""}, {"long", longText}, {"absent", ""}};
            for (const auto& [key, value] : cases)
                CPPUNIT_ASSERT_MESSAGE(key, group.getProperty(key) == value);
            CPPUNIT_ASSERT(group.addCollection<NativeInt64>("c").getProperty("formatted") == "12%");
        };
        CPPUNIT_ASSERT_EQUAL(std::string(), outputOf(stderr, writeAndRead));
    }

    void appendsAfterTheStoredItems()
    {
        const Ref<Storage> storage = newStorage();
        auto& first = storage->getRoot().addCollection<NativeInt64>("c");
        CPPUNIT_ASSERT(itemsOf(first.iterator()).empty());
        // A null pointer with a count of 3 adds nothing and does not fail. The 4097 items that
        // follow are one more than a chunk of 4096, so they reach into a second chunk.
        first.insert(nullptr, 3);
        first.insert(countingItems(4097));
        const Ref<Iterator<NativeInt64>> early = first.iterator();

        auto& second = storage->getRoot().addCollection<NativeInt64>("c");
        // These are the items 4097 to 4099, added through another object of the collection. The
        // 4100 that first inserts next must land after them, not at the end that first last wrote
        // itself.
        second.insert(countingItems(3, 4097));
        first.insert(4100);
        first.remove();

        CPPUNIT_ASSERT(itemsOf(first.iterator()) == countingItems(4101));
        // An iterator keeps to the number of items at its making, 4097, although the collection
        // has since grown by 4. It can also be walked a second time.
        for (int walk = 0; walk < 2; ++walk)
            CPPUNIT_ASSERT(itemsOf(*early) == countingItems(4097));
    }

    void movesLongRunsInBulk()
    {
        const std::vector<NativeInt64> items = countingItems(700001);
        const Ref<Storage> storage = newStorage();
        auto& node = storage->getRoot().addCollection<NativeInt64>("c");
        node.insert(items.data(), 5);
        // The second run starts at item 5, in the middle of a chunk, and must join the first
        // without a gap.
        node.insert(items.data() + 5, items.size() - 5);

        std::vector<NativeInt64> read(items.size());
        NativeInt64* buffer = read.data();
        CPPUNIT_ASSERT(node.getItems(buffer) == read.data() && read == items);

        // The batch has one place more than there are items: get returns false because it cannot
        // fill it, and cuts it down to the 700001 items found.
        std::vector<NativeInt64> batch(items.size() + 1);
        CPPUNIT_ASSERT(!Ref<Iterator<NativeInt64>>(node.iterator())->get(batch) && batch == items);
    }

    void flushCompletesTheFile()
    {
        const Ref<Storage> storage = newStorage();
        auto& node = storage->getGroup("g").addCollection<NativeInt64>("c");
        node.insert(countingItems(5000));
        // Flushing the collection is enough for a copy of the still open file to be opened as a
        // storage. The property added later needs the flush of the storage before the second copy.
        node.flush();
        std::filesystem::copy_file("s.h5", "items.h5");
        storage->getRoot().addProperty("state", "done");
        storage->flush();
        std::filesystem::copy_file("s.h5", "all.h5");

        const Ref<Storage> items = StorageHDF5Factory::openReadOnly("items");
        CPPUNIT_ASSERT(itemsOf(items->getGroup("g").addCollection<NativeInt64>("c").iterator()) == countingItems(5000));
        CPPUNIT_ASSERT(Ref<Storage>(StorageHDF5Factory::openReadOnly("all"))->getRoot().getProperty("state") == "done");
    }

    void aReadOnlyFileRefusesWhatItLacks()
    {
        newStorage()->getGroup("g").addCollection<NativeInt64>("c").insert(countingItems(3));
        const std::string content = readFile("s.h5");

        const Ref<Storage> storage = StorageFactory(STORAGE_HDF5).create("s", false, false);
        Group& group = storage->getGroup("g");
        // On a writable file these calls would create what is missing. Here they must throw and
        // name the full path of the object.
        ASSERT_FAILS_WITH("group /h in file s.h5 (it is missing", storage->getGroup("h"));
        ASSERT_FAILS_WITH("collection /g/d in file s.h5 (it is missing", group.addCollection<NativeInt64>("d"));
        ASSERT_FAILS_WITH("group /g/p in file s.h5 (it is missing", group.addPartition<NativeInt64>("p", 1));
        ASSERT_FAILS_WITH("property 'key' of /g in file s.h5 (the file is read-only)", group.addProperty("key", "1"));
        ASSERT_FAILS_WITH("items of another type", group.addCollection<LargeInt<2>>("c"));
        // With nothing lost, a flush passes on a read-only file. The one after the refused insert
        // throws, because items were dropped.
        storage->flush();

        auto& node = group.addCollection<NativeInt64>("c");
        CPPUNIT_ASSERT(outputOf(stdout, [&] { ASSERT_FAILS_WITH("read-only", node.insert(3)); }) ==
                       "err H5Dset_extent\n");
        ASSERT_FAILS_WITH("read-only", storage->flush());
        CPPUNIT_ASSERT(itemsOf(node.iterator()) == countingItems(3) && readFile("s.h5") == content);

        // Items 0 to 2 exist, so reading 2 items from offset 2 goes one past the end. The cast
        // gives access to retrieveCache, which can be asked for such a range directly.
        auto& iterable = dynamic_cast<core::tools::storage::impl::IterableHDF5<NativeInt64>&>(*node.iterable());
        NativeInt64 buffer[2];
        const auto readPastTheEnd = [&]
        { ASSERT_FAILS_WITH("unable to read collection /g/c in file s.h5", iterable.retrieveCache(buffer, 2, 2)); };
        CPPUNIT_ASSERT(outputOf(stdout, readPastTheEnd) == "err H5Dread\n");
    }

    void refusesFilesThatAreNoStorage()
    {
        const auto open = []
        {
            ASSERT_FAILS_WITH("unable to open file s.h5 (unable to open file: No such file", reopenedStorage());
            // A failed open for reading must not create the file it looked for.
            CPPUNIT_ASSERT(filesHere().empty());

            newStorage()->getRoot().addCollection<NativeInt64>("c").insert(countingItems(10000));
            const std::string content = readFile("s.h5");
            // The damage ranges from an empty file to one that lacks its last byte, whose
            // signature is intact, so a look at the signature alone would not refuse it.
            for (const std::string& damaged : {std::string(), std::string(">read\nACGT\n"), content.substr(0, 20),
                                               content.substr(0, 1000), content.substr(0, content.size() - 1)})
            {
                writeFile("s.h5", damaged);
                ASSERT_FAILS_WITH("unable to open file s.h5 (", reopenedStorage());
            }

            // Opening a pipe for reading normally waits until something opens it for writing, so
            // the kind of file has to be found out first, or the test would hang.
            CPPUNIT_ASSERT(std::filesystem::remove("s.h5") && mkfifo("s.h5", S_IRWXU) == 0);
            ASSERT_FAILS_WITH("unable to read s.h5 (it is a pipe", reopenedStorage());
        };
        CPPUNIT_ASSERT_EQUAL(std::string(), outputOf(stderr, open));
    }

    void servesTheHolderOfTheLock()
    {
        const Ref<Storage> storage = newStorage();
        // This thread holds the global lock while it calls the storage. Calls that take the lock
        // must let its holder through; with a lock that is not recursive they would wait for their
        // own caller.
        const std::lock_guard guard(*StorageHDF5Factory::GlobalSynchro::singleton());
        storage->getRoot().addProperty("key", "value");
        CPPUNIT_ASSERT(storage->getRoot().getProperty("key") == "value");
    }

    void servesSeveralThreads()
    {
        const Ref<Storage> storage = newStorage();
        auto& node = storage->getRoot().addCollection<NativeInt64>("c");
        {
            // The threads are joined as the vector is destroyed at the end of the block, before
            // the items are read below.
            std::vector<std::jthread> threads;
            for (std::uint64_t t = 0; t < 4; ++t)
                threads.emplace_back(
                    [&node, t]
                    {
                        for (std::uint64_t i = 0; i < 20; ++i)
                        {
                            // Thread t in round i adds 100 items from (20 * t + i) * 100 on, so
                            // thread 1 begins at 2000. The ranges do not overlap and together
                            // cover 0 to 7999.
                            node.insert(countingItems(100, (20 * t + i) * 100));
                            node.flush();
                            itemsOf(node.iterator());
                        }
                    });
        }
        std::vector<NativeInt64> items = itemsOf(node.iterator());
        // The order among the threads is open, so the items are sorted; equality then rules out
        // lost and doubled ones.
        std::sort(items.begin(), items.end());
        CPPUNIT_ASSERT(items == countingItems(8000));
    }

    /// However a collection is reached again, each of its objects sees what another did to it.
    void objectsOfOneCollectionAgree()
    {
        {
            const Ref<Storage> storage = newStorage();
            Group& group = storage->getGroup("g");
            auto& first = group.addCollection<NativeInt64>("c");
            auto& second = group.addCollection<NativeInt64>("c");
            auto& partition = group.addPartition<NativeInt64>("p", 1);
            // Part 0 of a partition is the collection "0" in the group of the partition's name, so
            // both paths lead to the same items.
            auto& sameAsPart = group.getGroup("p").addCollection<NativeInt64>("0");

            first.insert(countingItems(100));
            partition[0].insert(countingItems(7));
            CPPUNIT_ASSERT(second.getNbItems() == 100 && itemsOf(second.iterator()) == countingItems(100));
            CPPUNIT_ASSERT(sameAsPart.getNbItems() == 7 && itemsOf(sameAsPart.iterator()) == countingItems(7));
        }

        // A cache swallows the failure of its last delivery, which the target's next flush throws.
        const Ref<Storage> storage = reopenedStorage();
        auto& first = storage->getGroup("g").addCollection<NativeInt64>("c");
        auto& second = storage->getGroup("g").addCollection<NativeInt64>("c");
        // The cache has room for 10 items and gets one, so the write happens in its destructor at
        // the end of the statement. The failure must show in second too, though first was the
        // target.
        outputOf(stdout, [&] { core::tools::collections::impl::BagCache<NativeInt64>(first.bag(), 10).insert(5); });
        ASSERT_FAILS_WITH("append to collection /g/c in file s.h5 (the file is read-only)", second.flush());
        CPPUNIT_ASSERT(second.getNbItems() == 100);
    }

    /// A child forked without exec shares the writer's opens of the file, and with them its marks; a writer that
    /// closes the file, done or not, must take them off, or the child would keep the file from being read again or
    /// replaced for as long as it lives.
    void forkedChildKeepsNoHold()
    {
        // Turns a core exception into its text, so that the child is killed and waited for before
        // the results are asserted.
        const auto failureOfAction = [](const std::function<void()>& action)
        {
            try
            {
                action();
            }
            catch (const core::system::Exception& exception)
            {
                return std::string(exception.getMessage());
            }
            return std::string();
        };
        for (const bool isDone : {false, true})
        {
            pid_t child = 0;
            {
                const Ref<Storage> writer = newStorage();
                writer->getRoot().addProperty("key", "first");
                // The child starts while the writer is open and then just waits, with its
                // inherited copies of the open file. Reading and replacing are tried while it is
                // still alive, after the block has closed the writer.
                child = startProcess([] { pause(); });
                if (isDone)
                    finishWriting(*writer);
            }
            const std::string reading =
                failureOfAction([] { CPPUNIT_ASSERT(reopenedStorage()->getRoot().getProperty("key") == "first"); });
            const std::string replacing = failureOfAction([] { newStorage()->getRoot().addProperty("key", "next"); });
            kill(child, SIGKILL);
            statusOf(child);
            const std::string context = isDone ? "done" : "not done";
            CPPUNIT_ASSERT_EQUAL_MESSAGE(context, std::string(), reading);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(context, std::string(), replacing);
        }
    }

private:
    // Adds two collections for a width, such as value3 and count3: a bare integer and a record
    // around it.
    template <std::size_t N>
    static void addWidth(Group& group)
    {
        group.addCollection<LargeInt<N>>("value" + std::to_string(N));
        group.addCollection<Count<LargeInt<N>>>("count" + std::to_string(N));
    }

    /// A native unsigned type as "uBITS", another integer as "intBITS:BYTES", a record as its size and its members.
    static std::string describe(hid_t type)
    {
        const std::string size = std::to_string(H5Tget_size(type));
        if (H5Tget_class(type) == H5T_INTEGER)
        {
            const std::string precision = std::to_string(H5Tget_precision(type));
            // Native types are tried first; another integer has to be signed, which its text does
            // not tell. H5Tequal returns a negative value on failure, hence the comparison with 0.
            for (const hid_t native : {H5T_NATIVE_UINT8, H5T_NATIVE_UINT16, H5T_NATIVE_UINT64})
            {
                if (H5Tequal(type, native) > 0)
                    return "u" + precision;
            }
            CPPUNIT_ASSERT(H5Tget_sign(type) == H5T_SGN_2);
            return "int" + precision + ":" + size;
        }

        std::string text = size;
        for (int i = 0; i < H5Tget_nmembers(type); ++i)
        {
            // HDF5 allocates the name, so H5free_memory has to free it.
            const std::unique_ptr<char, herr_t (*)(void*)> name(H5Tget_member_name(type, i), H5free_memory);
            text.append(" ").append(name.get()).append("@").append(std::to_string(H5Tget_member_offset(type, i)));
            // Members go through the same function, which gives a text such as "16 value@0=u64
            // abundance@8=u16".
            text.append("=").append(describe(IdentifierHDF5(H5Tget_member_type(type, i))));
        }
        return text;
    }
};

QUORL_REGISTER_SUITE(StorageHDF5Test);

} // namespace quorl::tests
