/*
 * Inserts arrays of four item types into a collection kept in a file, then compares the item count
 * and the items read back with the source array. The flush comes before both, as items may still
 * be buffered.
 */
#include <Test.hpp>

#include <quorl/tools/math/LargeInt.hpp>
#include <quorl/tools/math/NativeInt.hpp>
#include <quorl/tools/storage/impl/CollectionFile.hpp>

#include <iterator>

namespace quorl::tests
{

using core::Ref;
using core::tools::collections::Collection;
using core::tools::dp::Iterator;
using core::tools::math::LargeInt;
using core::tools::math::NativeInt64;
using core::tools::storage::impl::CollectionFile;

/// A collection in a raw item file gives back its items in order, whatever their type.
class TestCollection : public Test
{
    QUORL_SUITE(TestCollection);
    QUORL_CHECK(collection_check1);
    CPPUNIT_TEST_SUITE_END();

public:
    void collection_check1()
    {
        const int integers[] = {1, 2, 3, 5, 8, 13, 21, 34};
        collection_check1_aux(integers, std::size(integers));

        // Strings of one to four characters show that the items need not all have the same length.
        const std::string strings[] = {"a", "bc", "def", "ghij"};
        collection_check1_aux(strings, std::size(strings));

        const NativeInt64 words[] = {12354684684, 6876436549, 87654351, 6843516877, 68435434874};
        collection_check1_aux(words, std::size(words));

        const LargeInt<3> largeIntegers[] = {413434, 987654123, 123, 1};
        collection_check1_aux(largeIntegers, std::size(largeIntegers));
    }

private:
    template <typename T>
    static void collection_check1_aux(const T* table, std::uint64_t nb)
    {
        // Each call uses this name again, so a new collection must not keep old items: after the
        // eight integers, the strings must count as exactly four.
        const Ref<Collection<T>> collection = new CollectionFile<T>("foo", 10000);
        for (std::uint64_t i = 0; i < nb; ++i)
            collection->insert(table[i]);
        collection->flush();
        CPPUNIT_ASSERT(collection->getNbItems() == static_cast<std::int64_t>(nb));

        const Ref<Iterator<T>> it = collection->iterator();
        std::size_t i = 0;
        for (it->first(); !it->isDone(); it->next())
            CPPUNIT_ASSERT(it->item() == table[i++]);
    }
};

QUORL_REGISTER_SUITE(TestCollection);

} // namespace quorl::tests
