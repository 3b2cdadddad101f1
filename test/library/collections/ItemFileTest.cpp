/*
 * Checks collections that keep their items in raw, gzip or run-counted files, often by running one
 * scenario over each entry of formats(). Items go in through insert() and are in the file after
 * flush() or destruction; iterators then walk the file, and what they give is compared with the
 * items, or the bytes of the file are compared directly. Further cases cut, replace, remove or
 * damage files or refuse writes, and there a collection must report the loss instead of giving
 * back fewer items.
 */
#include <Support.hpp>

#include <quorl/tools/designpattern/impl/Dispatcher.hpp>
#include <quorl/tools/designpattern/impl/IteratorVariant.hpp>
#include <quorl/tools/math/LargeInt.hpp>
#include <quorl/tools/math/NativeInt.hpp>
#include <quorl/tools/misc/Abundance.hpp>
#include <quorl/tools/misc/IHistogram.hpp>
#include <quorl/tools/storage/impl/CollectionCountFile.hpp>
#include <quorl/tools/storage/impl/CollectionFile.hpp>
#include <quorl/tools/storage/impl/CollectionGzFile.hpp>

#include <algorithm>
#include <random>

namespace quorl::tests
{

using namespace core::tools::collections;
using namespace core::tools::collections::impl;
using namespace core::tools::math;
using namespace core::tools::storage::impl;
using namespace std::string_literals;
using core::Ref;
using core::tools::dp::Iterator;
using core::tools::dp::impl::Dispatcher;
using core::tools::dp::impl::IteratorVariant;
using core::tools::misc::Abundance;
using core::tools::misc::IHistogram;

namespace
{

template <std::size_t N>
using Count = Abundance<LargeInt<N>>;

/// A way to keep items in a file.
template <typename Item>
struct Format
{
    std::string name;
    Collection<Item>* (*make)(const std::string& path, std::size_t blockSize);

    Ref<Collection<Item>> create(const std::string& path, std::size_t blockSize = 10000) const
    {
        return make(path, blockSize);
    }
};

// Wraps a constructor in a plain function, so that different class templates fit the one pointer
// type in Format. A Kind must be constructible from a path and a block size.
template <template <typename> class Kind, typename Item>
Collection<Item>* newCollection(const std::string& path, std::size_t blockSize)
{
    return new Kind<Item>(path, blockSize);
}

template <typename Item>
std::vector<Format<Item>> formats()
{
    // A format added here takes part in each test that loops over formats().
    return {{"raw", newCollection<CollectionFile, Item>},
            {"gzip", newCollection<CollectionGzFile, Item>},
            {"count", newCollection<CollectionCountFile, Item>}};
}

template <typename Unsigned>
void randomize(NativeInt<Unsigned>& item, std::mt19937_64& random)
{
    item = static_cast<Unsigned>(random());
}

template <std::size_t N>
void randomize(LargeInt<N>& item, std::mt19937_64& random)
{
    typename LargeInt<N>::Words words;
    // std::ref is needed because generate takes its generator by value: a copy would leave random
    // where it was, and the next item would get the same words.
    std::ranges::generate(words, std::ref(random));
    item = LargeInt<N>::fromWords(words);
}

void randomize(IHistogram::Entry& item, std::mt19937_64& random)
{
    item = {static_cast<std::uint16_t>(random()), random()};
}

/// Half of the records differ from the one before only in their abundance.
template <typename Value>
void randomize(Abundance<Value>& item, std::mt19937_64& random)
{
    // The overloads for the values must stand above this template. Argument-dependent lookup does
    // not search this namespace for them, so one declared later would not be found.
    if (random() % 2 == 0)
        randomize(item.value, random);
    item.abundance = static_cast<std::uint16_t>(random());
}

/// Items that use all their bits; `longestRun` bounds how often one is repeated.
template <typename Item>
std::vector<Item> randomItems(std::size_t count, std::size_t longestRun = 1)
{
    // The count is the seed, so equal counts give equal items.
    std::mt19937_64 random(count);
    std::vector<Item> items;
    // item lives across the rounds because the overload for Abundance may keep the value it finds
    // there.
    for (Item item; items.size() < count;)
    {
        randomize(item, random);
        // About one item in fifty starts a run of 1 to longestRun copies. A bound of 600 allows
        // runs above 255, the most that one counted record can hold; a run that overshoots the
        // count is cut below.
        items.insert(items.end(), random() % 50 == 0 ? 1 + random() % longestRun : 1, item);
    }
    items.resize(count);
    return items;
}

template <typename Item>
void checkRoundTrip()
{
    static_assert(std::has_unique_object_representations_v<Item>, "unnamed padding would carry leftover memory");

    const std::vector<Item> items = randomItems<Item>(20'000, 600);
    for (const Format<Item>& format : formats<Item>())
        for (const std::size_t blockSize : {1, 100, 10000})
        {
            const std::string what =
                format.name + ", " + std::to_string(sizeof(Item)) + " bytes, blocks of " + std::to_string(blockSize);
            // Each round creates the file anew under the same name, and what the round before
            // wrote must be gone.
            const Ref<Collection<Item>> collection = format.create("items", blockSize);
            CPPUNIT_ASSERT_MESSAGE(what, itemsOf(collection->iterator()).empty());

            // The inserts use different overloads and lie end to end: items 0 to 2, item 3, 4 to
            // 999, then 1000 to the last. The flush and the empty vector in between must leave no
            // trace in what is read.
            collection->insert(items, 3);
            collection->insert(items[3]);
            collection->flush();
            collection->insert(std::vector<Item>());
            collection->insert(&items[4], 996);
            collection->insert(std::vector(items.begin() + 1000, items.end()));
            collection->flush();

            // A walk that was given up leaves nothing behind for the next.
            const Ref<Iterator<Item>> iterator = collection->iterator();
            iterator->first();
            CPPUNIT_ASSERT_MESSAGE(what, itemsOf(*iterator) == items);
            // The batches are smaller than, equal to and larger than the blocks, and 30'000 asks
            // for more than the 20,000 items there are.
            for (const std::size_t batchSize : {7, 100, 250, 30'000})
                CPPUNIT_ASSERT_MESSAGE(what, itemsInBatches(*iterator, batchSize) == items);
        }
}

void append(const std::string& path, const std::string& bytes)
{
    writeFile(path, readFile(path) + bytes);
}

} // namespace

class ItemFileTest : public FolderFixture
{
    QUORL_SUITE(ItemFileTest);
    QUORL_CHECK(everyFormatGivesBackEveryItemType);
    QUORL_CHECK(recordsAreMemoryImagesWithZeroPadding);
    QUORL_CHECK(runsAreFoldedWithinOneInsert);
    QUORL_CHECK(countsComeFromTheFileSize);
    QUORL_CHECK(partialRecordWaitsForItsRest);
    QUORL_CHECK(copiedReaderWalksOnItsOwn);
    QUORL_CHECK(variantWalksAFileOfEachWidth);
    QUORL_CHECK(stringsOutliveTheirOriginals);
    QUORL_CHECK(readersSurviveReplacementAndRemoval);
    QUORL_CHECK(aCollectionKeepsToTheFileThatItMade);
    QUORL_CHECK(aCollectionMissesWhatItFlushed);
    QUORL_CHECK(unreadableFilesThrow);
    QUORL_CHECK(damagedGzipFilesThrow);
    QUORL_CHECK(refusedWriteOnAWorkerReachesTheCaller);
    QUORL_CHECK(writeRefusedInADestructorIsThrownByTheNextFlush);
    CPPUNIT_TEST_SUITE_END();

    using Word = NativeInt64;
    using Pair = std::uint16_t; ///< An item whose record is easily written as two letters.

    // Both bytes are alike, so the record reads aa in either byte order, as the one below reads
    // bb.
    static constexpr Pair AA = 0x6161;
    static constexpr Pair BB = 0x6262;

public:
    void everyFormatGivesBackEveryItemType()
    {
        checkRoundTrip<NativeInt8>();
        checkRoundTrip<NativeInt64>();
        checkRoundTrip<IHistogram::Entry>();
        // Called at once with the sequence 1 to 4, so the two folds run the check for LargeInt and
        // for Count in each of these widths.
        []<std::size_t... N>(std::index_sequence<N...>)
        {
            (checkRoundTrip<LargeInt<N>>(), ...);
            (checkRoundTrip<Count<N>>(), ...);
        }
        (std::index_sequence<1, 2, 3, 4>());
    }

    void recordsAreMemoryImagesWithZeroPadding()
    {
        // Building the entry in memory filled with x shows whether its padding is cleared: a byte
        // that construction skipped would reach the file as x.
        alignas(IHistogram::Entry) char memory[sizeof(IHistogram::Entry)];
        std::ranges::fill(memory, 'x');
        const IHistogram::Entry& entry = *new (memory) IHistogram::Entry(0x0201, 0x0403);

        // Nobody flushes: destruction must write everything.
        for (const auto& format : formats<IHistogram::Entry>())
            format.create(format.name)->insert(entry);

        // 0x0201 is stored low byte first as 1 and 2 with six zeros behind, and 0x0403 follows in
        // eight bytes. The s suffix keeps the embedded zeros, the first of which would otherwise
        // end the string.
        const std::string record = "\1\2\0\0\0\0\0\0\3\4\0\0\0\0\0\0"s;
        CPPUNIT_ASSERT_EQUAL(record, readFile("raw"));
        CPPUNIT_ASSERT_EQUAL('\1' + record, readFile("count"));
        CPPUNIT_ASSERT(itemsOf(new IteratorGzFile<char>("gzip")) == std::vector(record.begin(), record.end()));
    }

    void runsAreFoldedWithinOneInsert()
    {
        using Inserts = std::vector<std::vector<Pair>>;
        const auto write = [](const Inserts& inserts)
        {
            BagCountCompressedFile<Pair> bag("items");
            for (const std::vector<Pair>& items : inserts)
                bag.insert(items);
        };
        // A record is one count byte and the item, so a count ends at 255, octal 377: 256 equal
        // items give records of 255 and 1, and 510 give two of 255. Equal items from two inserts
        // stay in two records.
        const std::pair<Inserts, std::string> cases[] = {{{{}}, ""},
                                                         {{{AA, AA, BB, AA}}, "\2aa\1bb\1aa"},
                                                         {{{AA}, {AA}}, "\1aa\1aa"},
                                                         {{std::vector(255, AA)}, "\377aa"},
                                                         {{std::vector(256, AA)}, "\377aa\1aa"},
                                                         {{std::vector(510, AA)}, "\377aa\377aa"}};
        for (const auto& [inserts, content] : cases)
        {
            write(inserts);
            CPPUNIT_ASSERT_EQUAL(content, readFile("items"));
        }

        // 1,275,000 items of 2 bytes are 2,550,000 bytes. In runs of 255 they make 5000 records of
        // 3 bytes, 15,000 in all, which is a ratio of 170.
        CPPUNIT_ASSERT_EQUAL("In 2550000 B  (2 MB ) Out 15000  B  (0 MB ) ratio  170.000000 \n"s,
                             outputOf(stdout, [&] { write({std::vector(255 * 5000, AA)}); }));
    }

    void countsComeFromTheFileSize()
    {
        using Counts = std::vector<std::int64_t>;
        const auto counts = []
        {
            Counts all;
            for (const Ref<Iterable<Word>> iterable : std::initializer_list<Iterable<Word>*>{
                     new IterableFile<Word>("items"), new IterableGzFile<Word>("items"),
                     new IterableCountCompressedFile<Word>("items")})
                all.insert(all.end(), {iterable->getNbItems(), iterable->estimateNbItems()});
            return all;
        };
        // Nothing has been written under this name yet. The gzip and count formats answer -1 for
        // the exact number and offer only an estimate beside it.
        CPPUNIT_ASSERT((counts() == Counts{0, 0, -1, 0, -1, 0}));
        writeFile("items", std::string(1001, 'x'));
        // 1001 bytes hold 125 whole items of 8 bytes, the odd byte being ignored. The estimates
        // are 3 times that for gzip and 2 times for counts; that the letters are no valid gzip
        // file does not matter, as only the size counts.
        CPPUNIT_ASSERT((counts() == Counts{125, 125, -1, 375, -1, 250}));
    }

    void partialRecordWaitsForItsRest()
    {
        const auto check = [](Iterator<Pair>&& iterator, const std::string& path, const std::string& rest)
        {
            // The half record at the end is left out without an error and does not become an item.
            CPPUNIT_ASSERT(itemsOf(iterator) == std::vector{AA});
            iterator.first();
            append(path, rest);
            // The reader stands on AA when the rest arrives, so next() has to find bytes that were
            // not there when the walk began.
            iterator.next();
            CPPUNIT_ASSERT(!iterator.isDone() && iterator.item() == BB);
        };
        writeFile("raw", "aab");
        check(IteratorFile<Pair>("raw"), "raw", "b");
        writeFile("count", "\1aa\1b");
        check(IteratorCountCompressedFile<Pair>("count"), "count", "b");

        BagGzFile<char>("gzip").insert("aab", 3);
        CPPUNIT_ASSERT(itemsOf(new IteratorGzFile<Pair>("gzip")) == std::vector{AA});
    }

    void copiedReaderWalksOnItsOwn()
    {
        writeFile("items", "aabb");
        IteratorFile<Pair> original("items", 1);
        original.first();

        // A copy does not take over the position: it starts as done, gives the whole file when it
        // is walked, and leaves the original where it was.
        IteratorFile<Pair> copy(original);
        IteratorFile<Pair> assigned;
        CPPUNIT_ASSERT(itemsOf(assigned).empty());
        assigned = original;
        for (IteratorFile<Pair>* reader : {&copy, &assigned})
        {
            CPPUNIT_ASSERT(reader->isDone());
            CPPUNIT_ASSERT((itemsOf(*reader) == std::vector{AA, BB}));
        }

        // Self-assignment is the exception and must keep the position, so the original still
        // stands on AA and goes on to BB.
        original = std::as_const(original);
        CPPUNIT_ASSERT_EQUAL(AA, original.item());
        original.next();
        CPPUNIT_ASSERT_EQUAL(BB, original.item());
    }

    void variantWalksAFileOfEachWidth()
    {
        using Variant = IteratorVariant<IteratorFile, Count<1>, Count<2>, Count<3>, Count<4>>;
        Variant variant;
        const auto check = [&]<typename Item>(const std::vector<Item>& items)
        {
            BagFile<Item>("items").insert(items);
            // The one variant takes a reader of another width in each call, after wider, narrower
            // and empty files, and must keep nothing of the last. Batches of 8 straddle the blocks
            // of 7.
            variant = IteratorFile<Item>("items", 7);

            const std::vector<Variant::Item> expected(items.begin(), items.end());
            CPPUNIT_ASSERT(itemsOf(variant) == expected);
            CPPUNIT_ASSERT(itemsInBatches(variant, 8) == expected);
        };
        check(randomItems<Count<4>>(20));
        check(randomItems<Count<1>>(20));
        check(randomItems<Count<2>>(0));
        check(randomItems<Count<3>>(20));
    }

    void stringsOutliveTheirOriginals()
    {
        // Each call makes a new vector, and the one passed to insert() is destroyed right
        // afterwards, so the collection must keep copies of its own. One string has a zero inside
        // and one occurs twice.
        const auto texts = [] { return std::vector<std::string>{"a", "", std::string(1000, 'x'), "a\0b"s, "a"}; };
        CollectionFile<std::string> collection("items", 2);
        collection.insert(texts());
        collection.flush();
        CPPUNIT_ASSERT_EQUAL(std::int64_t(5), collection.getNbItems());
        CPPUNIT_ASSERT(itemsOf(collection.iterator()) == texts());

        append("items", "stranger");
        ASSERT_FAILS_WITH("only by the process that wrote it", itemsOf(collection.iterator()));
    }

    void readersSurviveReplacementAndRemoval()
    {
        for (const auto& format : formats<Pair>())
        {
            Ref<Collection<Pair>> older = format.create("items");
            older->insert(AA);
            older->flush();
            const Ref<Iterator<Pair>> reader = older->iterator();
            older.reset();

            const Ref<Collection<Pair>> newer = format.create("items");
            // The new collection starts empty without emptying what the earlier reader still has
            // to read, as the last check of the loop shows.
            CPPUNIT_ASSERT_MESSAGE(format.name, readFile("items").empty());
            newer->remove();
            newer->remove();
            ASSERT_FAILS_WITH("cannot open items No such file", itemsOf(newer->iterator()));
            CPPUNIT_ASSERT_MESSAGE(format.name, itemsOf(*reader) == std::vector{AA});
        }
    }

    /// Neither a change of the working directory nor another file of its name leads a collection elsewhere.
    void aCollectionKeepsToTheFileThatItMade()
    {
        std::filesystem::create_directory("other");
        writeFile("other/items", "bbbb");
        for (const auto& format : formats<Pair>())
        {
            const Ref<Collection<Pair>> collection = format.create("items");
            collection->insert(std::vector{AA, AA});
            collection->flush();

            std::filesystem::current_path("other");
            // The collection was made with a relative path, which from this directory would lead
            // to other/items.
            collection->insert(std::vector{BB});
            collection->flush();
            const Ref<Iterator<Pair>> reader = collection->iterator();
            const std::vector expected{AA, AA, BB};
            CPPUNIT_ASSERT_MESSAGE(format.name, itemsOf(*reader) == expected);
            // Only the raw format has a reader of this type and an exact number of items. For the
            // others the cast gives null and the check is skipped.
            if (auto* const raw = dynamic_cast<IteratorFile<Pair>*>(reader.get()))
                CPPUNIT_ASSERT(collection->getNbItems() == 3 && itemsOf(new IteratorFile<Pair>(*raw)) == expected);
            std::filesystem::current_path("..");

            std::filesystem::remove("items");
            writeFile("items", "aaaa");
            // The name now belongs to a file that the collection did not make, so the collection
            // must neither read it nor, in the remove() below, delete it.
            ASSERT_FAILS_WITH("removed or replaced by another: items", itemsOf(collection->iterator()));
            collection->remove();
            CPPUNIT_ASSERT_MESSAGE(format.name, readFile("items") == "aaaa" && readFile("other/items") == "bbbb");
            std::filesystem::remove("items");
        }
    }

    void aCollectionMissesWhatItFlushed()
    {
        // Cut between two flushes, each file still reads as a sound one.
        for (const auto& format : formats<Word>())
        {
            const Ref<Collection<Word>> cut = format.create("items");
            cut->insert(randomItems<Word>(1000));
            cut->flush();
            const std::uintmax_t firstHalf = std::filesystem::file_size("items");
            cut->insert(randomItems<Word>(1000));
            cut->flush();
            std::filesystem::resize_file("items", firstHalf);

            const std::string lost = "file items holds 1000 of the 2000 that were written";
            ASSERT_FAILS_WITH(lost, itemsOf(cut->iterator()));
            // The batch has room for more than was written, so get() is bound to meet the early
            // end.
            std::vector<Word> batch(5000);
            ASSERT_FAILS_WITH(lost, Ref<Iterator<Word>>(cut->iterator())->get(batch));
            cut->remove();
        }

        CollectionFile<Word> collection("items");
        collection.insert(randomItems<Word>(100));
        collection.flush();
        const Ref<Iterator<Word>> reader = collection.iterator();

        // Further items must not fill the gap with zeros.
        std::filesystem::resize_file("items", 8 * 90);
        // 90 of the 100 items are left and 5 are added, so 95 are there. A writer that went on
        // from byte 800 would leave a gap from 720 to 800 that reads as zeros.
        collection.insert(randomItems<Word>(5));
        collection.flush();
        ASSERT_FAILS_WITH("file items holds 95", itemsOf(*reader));
        ASSERT_FAILS_WITH("file items holds 95", collection.getNbItems());

        std::filesystem::remove("items");
        ASSERT_FAILS_WITH("file items holds 0", collection.getNbItems());
        collection.remove();
        // After its own remove() the collection expects no items, so 0 is a proper answer here and
        // not a loss.
        CPPUNIT_ASSERT(collection.getNbItems() == 0);
    }

    void unreadableFilesThrow()
    {
        for (const auto& format : formats<Pair>())
        {
            ASSERT_FAILS_WITH("cannot open no/items No such file", format.create("no/items"));

            // What has taken the name of a removed collection's file is not the collection's.
            const Ref<Collection<Pair>> collection = format.create("items");
            collection->remove();
            std::filesystem::create_directory("items");
            ASSERT_FAILS_WITH("removed or replaced by another: items", itemsOf(collection->iterator()));
            std::filesystem::remove("items");
        }

        // A folder can be opened, but not read.
        std::filesystem::create_directory("folder");
        for (const Ref<Iterable<Pair>> iterable : std::initializer_list<Iterable<Pair>*>{
                 new IterableFile<Pair>("folder"), new IterableGzFile<Pair>("folder"),
                 new IterableCountCompressedFile<Pair>("folder")})
            outputOf(stderr, [&] { ASSERT_FAILS_WITH("folder (Is a directory)", itemsOf(iterable->iterator())); });

        // A record with a count of 0 stands for no item, so it is refused rather than skipped.
        writeFile("count", "\1aa\0bb"s);
        ASSERT_FAILS_WITH("count of 0", itemsOf(new IteratorCountCompressedFile<Pair>("count")));
    }

    void damagedGzipFilesThrow()
    {
        BagGzFile<Word>("items").insert(randomItems<Word>(1000));
        const std::string intact = readFile("items");

        // Half a file ends before its member does. A ? in front pushes the gzip signature off the
        // start, and the rest must not pass as plain content.
        for (const std::string& damaged : {intact.substr(0, intact.size() / 2), '?' + intact})
        {
            writeFile("items", damaged);
            IteratorGzFile<Word> iterator("items", 10);
            ASSERT_HOLDS(outputOf(stderr, [&] { ASSERT_FAILS_WITH("gzip file items", itemsOf(iterator)); }),
                         "gzread error: ");
            // A failed walk must count as ended, so that a caller who goes on does not stay in its
            // loop.
            CPPUNIT_ASSERT(iterator.isDone());
        }
    }

    void refusedWriteOnAWorkerReachesTheCaller()
    {
        for (const auto& format : formats<Word>())
        {
            const Ref<Collection<Word>> collection = format.create("items");
            // 100,000 items are far more than four caches of 100 can hold, so inserts spill on the
            // workers, and the failure has to travel from there to the caller.
            ASSERT_FAILS_WITH("File too large", copyOntoAFullDisk(*collection, 100'000));
            assertRemembersTheRefusal(*collection);
        }
    }

    void writeRefusedInADestructorIsThrownByTheNextFlush()
    {
        for (const auto& format : formats<Word>())
        {
            const Ref<Collection<Word>> collection = format.create("items");
            // With no more items than one cache holds, no insert finds a cache full, so only
            // destructors write. They do not pass the failure on: this call returns normally, and
            // the collection has to remember the refusal.
            copyOntoAFullDisk(*collection, CACHE_LENGTH);
            assertRemembersTheRefusal(*collection);
        }
    }

private:
    static constexpr std::size_t CACHE_LENGTH = 100;

    /// Four workers insert the items through a cache each, which only its destructor flushes.
    static void copyOntoAFullDisk(Collection<Word>& target, std::size_t nbItems)
    {
        struct Copier
        {
            void operator()(Word item) { cache.insert(item); }
            BagCache<Word> cache;
        };

        BagFile<Word>("source").insert(randomItems<Word>(nbItems));
        IteratorFile<Word> source("source");
        // The model that is copied for the workers: copies of a BagCache start empty and share the
        // synchronizer, which guards the target. It is const while its call operator is not, so
        // only copies can be called.
        const Copier copier{{target.bag(), CACHE_LENGTH, core::system::impl::System::thread().newSynchronizer()}};

        // Set only after the source is written, since 100 items of 8 bytes already pass 200 bytes.
        // The limit ends with this method, before the collection is flushed again.
        const ResourceLimit limit(RLIMIT_FSIZE, 200);
        Dispatcher(4).iterate(&source, copier, 10);
    }

    /// By now the disk has room again, but the file still lacks items.
    static void assertRemembersTheRefusal(Collection<Word>& collection)
    {
        const std::string message = failureOf([&] { collection.flush(); });
        ASSERT_HOLDS(message, "items");
        ASSERT_HOLDS(message, "File too large");
    }
};

QUORL_REGISTER_SUITE(ItemFileTest);

} // namespace quorl::tests
