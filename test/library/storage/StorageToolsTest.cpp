/*
 * Saves Bloom filters and item sets into storages, loads them back through StorageTools and
 * compares the answers with those of the original. A filter is kept as a collection of bytes whose
 * properties type, size and nb_hash tell how to rebuild it, so loading has to check these against
 * the byte count. The remaining tests feed it contradictory properties, names already in use and
 * collections that don't exist.
 */
#include "Storages.hpp"

#include <quorl/tools/storage/impl/StorageTools.hpp>

namespace quorl::tests
{

using namespace core::tools::misc;
using core::tools::collections::Container;
using core::tools::collections::impl::BloomFactory;
using core::tools::collections::impl::IBloom;
using core::tools::storage::impl::StorageTools;

class StorageToolsTest : public FolderFixture
{
    QUORL_SUITE(StorageToolsTest);
    QUORL_CHECK(aSavedFilterAnswersAsBefore);
    QUORL_CHECK(refusesADamagedFilter);
    QUORL_CHECK(refusesFiltersThatCannotComeBack);
    QUORL_CHECK(loadsASet);
    CPPUNIT_TEST_SUITE_END();

    using Value = LargeInt<2>;

public:
    void aSavedFilterAnswersAsBefore()
    {
        // The byte counts pin the stored layout: a basic filter takes bitSize / 8 + 1 bytes, so
        // 1000 bits give 126 and 1024 give 129, one more than a plain rounding up. The cache kind
        // needs 512 bytes more than the basic one for the same 1000 bits.
        const struct
        {
            BloomKind kind;
            std::uint64_t bitSize;
            const char* type;
            std::int64_t nbBytes;
        } cases[] = {
            {BLOOM_BASIC, 1000, "basic", 126}, {BLOOM_BASIC, 1024, "basic", 129}, {BLOOM_CACHE, 1000, "cache", 638}};

        for (const auto& [kind, bitSize, type, nbBytes] : cases)
        {
            const Ref<IBloom<Value>> saved = BloomFactory::createBloom<Value>(kind, bitSize, 3);
            for (std::uint64_t i = 0; i < 200; ++i)
                saved->insert(Value(7 * i));
            // The temporary storage is gone at the end of this statement, so what follows reads
            // what was really stored.
            StorageTools().saveBloom(newStorage()->getGroup("g"), "bloom", saved.get());

            const Ref<Storage> storage = reopenedStorage();
            // On a reopened storage, addCollection gives access to the stored collection with its
            // items and properties.
            auto& stored = storage->getGroup("g").addCollection<NativeInt8>("bloom");
            CPPUNIT_ASSERT(stored.getNbItems() == nbBytes && stored.getProperty("type") == type);
            CPPUNIT_ASSERT(stored.getProperty("size") == std::to_string(bitSize) &&
                           stored.getProperty("nb_hash") == "3");

            const Ref<IBloom<Value>> loaded = StorageTools().loadBloom<Value>(storage->getGroup("g"), "bloom");
            // The keys go far beyond the inserted ones, which end at 1393, so false positives must
            // come back identically too.
            for (std::uint64_t i = 0; i < 10000; ++i)
                CPPUNIT_ASSERT(loaded->contains(Value(i)) == saved->contains(Value(i)));
        }
    }

    void refusesADamagedFilter()
    {
        const struct
        {
            std::size_t nbBytes;
            // Each failure is a part of the expected message. The size 99999999999999999999 does
            // not fit in 64 bits, and 4294967299 is 2^32 + 3, which would pass for 3 if it were
            // cut to 32 bits.
            const char *type, *size, *nbHash, *failure;
        } cases[] = {{125, "basic", "1000", "3", "125 bytes in place of 126"},
                     {5000, "basic", "1000", "3", "5000 bytes in place of 126"},
                     {126, "cache", "1000", "3", "126 bytes in place of 638"},
                     {126, "none", "1000", "3", "126 bytes in place of 0"},
                     {126, "basic", "99999999999999999999", "3", "too few bytes"},
                     {126, "basic", "-1000", "3", "size is '-1000'"},
                     {1, "basic", "0", "3", "0 bits"},
                     {126, "basic", "1000", "4294967299", "hash functions"},
                     {126, "basic", "1000", "", "nb_hash is ''"},
                     {126, "", "1000", "3", "bad Bloom kind ''"}};

        for (const auto& [nbBytes, type, size, nbHash, failure] : cases)
        {
            const Ref<Storage> storage = newStorage();
            auto& stored = storage->getRoot().addCollection<NativeInt8>("bloom");
            stored.insert(std::vector<NativeInt8>(nbBytes));
            stored.addProperty("type", std::string(type));
            stored.addProperty("size", std::string(size));
            stored.addProperty("nb_hash", std::string(nbHash));
            ASSERT_FAILS_WITH(failure, StorageTools::loadBloom<Value>(storage->getRoot(), "bloom"));
        }
    }

    void refusesFiltersThatCannotComeBack()
    {
        const Ref<IBloom<Value>> none = BloomFactory::createBloom<Value>(BLOOM_NONE, 0, 0);
        const Ref<IBloom<Value>> basic = BloomFactory::createBloom<Value>(BLOOM_BASIC, 1000, 3);

        const Ref<Storage> storage = newStorage();
        // Saving this kind succeeds; only loading refuses it, since the type that gets written is
        // not one it accepts.
        StorageTools::saveBloom(storage->getRoot(), "none", none.get());
        ASSERT_FAILS_WITH("bad Bloom kind 'BloomNull'", StorageTools::loadBloom<Value>(storage->getRoot(), "none"));
        StorageTools::saveBloom(storage->getRoot(), "twice", basic.get());
        // A filter that cannot be loaded still occupies its name.
        for (const char* name : {"twice", "none"})
            ASSERT_FAILS_WITH("the name is taken", StorageTools::saveBloom(storage->getRoot(), name, basic.get()));

        // An item file cannot be reopened: its collection still has it, and a new one starts anew.
        {
            const Ref<Storage> files = newStorage(STORAGE_FILE);
            StorageTools::saveBloom(files->getRoot(), "bloom", basic.get());
            ASSERT_FAILS_WITH("another collection of this process still uses: tmp.bloom",
                              StorageTools::loadBloom<Value>(files->getRoot(), "bloom"));
        }
        // The block above has released its collection, so tmp.bloom is free again and the failure
        // is now the missing type property.
        ASSERT_FAILS_WITH("bad Bloom kind ''",
                          StorageTools::loadBloom<Value>(newStorage(STORAGE_FILE)->getRoot(), "bloom"));
    }

    void loadsASet()
    {
        // The items are unsorted and 5 comes twice; the set must still hold exactly 1, 3 and 5
        // among 0 to 6.
        newStorage()->getRoot().addCollection<Value>("set").insert(std::vector<Value>{5, 1, 5, 3});
        const Ref<Container<Value>> set = StorageTools::loadContainer<Value>(reopenedStorage()->getRoot(), "set");
        for (std::uint64_t i = 0; i < 7; ++i)
            CPPUNIT_ASSERT_EQUAL(i % 2 == 1, set->contains(Value(i)));

        // A missing collection is an error in a reopened storage, whereas in a new one it loads as
        // an empty set.
        ASSERT_FAILS_WITH("it is missing", StorageTools::loadContainer<Value>(reopenedStorage()->getRoot(), "other"));
        const Ref<Container<Value>> empty = StorageTools::loadContainer<Value>(newStorage()->getRoot(), "other");
        CPPUNIT_ASSERT(!empty->contains(Value(0)));
    }
};

QUORL_REGISTER_SUITE(StorageToolsTest);

} // namespace quorl::tests
