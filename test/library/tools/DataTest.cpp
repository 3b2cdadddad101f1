/*
 * Checks who owns the memory behind Data and Vector as they are copied, turned into views and
 * pointed at other parents. A view shares the items of its parent and keeps it alive, while a copy
 * has memory of its own. The helpers turn contents into plain strings and vectors, so that each
 * check can compare values after the original was changed or released.
 */
#include <Support.hpp>

#include <quorl/tools/misc/Data.hpp>
#include <quorl/tools/misc/Nucleotides.hpp>

#include <cstring>

namespace quorl::tests
{

using core::Ref;
using namespace core::tools::misc;

/// A read past a buffer, a use of freed memory and a leak show when these checks run under AddressSanitizer.
class DataTest : public FolderFixture
{
    QUORL_SUITE(DataTest);
    QUORL_CHECK(aCopyKeepsItsEncodingInBytesOfItsOwn);
    QUORL_CHECK(aTextIsSharedButNeverWritten);
    QUORL_CHECK(aVectorMovesBetweenOwningAndViewing);
    QUORL_CHECK(aVectorTakesItemsFromItself);
    CPPUNIT_TEST_SUITE_END();

    // The converter matching the encoding reads each nucleotide, so the same sequence gives the
    // same letters in all three encodings.
    static std::string lettersOf(const Data& data)
    {
        std::string letters;
        const auto decode = [&](auto converter)
        {
            for (std::size_t i = 0; i < data.size(); ++i)
                letters += NUCLEOTIDE_LETTERS[converter.get(data.getBuffer(), i)];
        };
        withConverter(data.getEncoding(), decode);
        return letters;
    }

    static std::vector<int> valuesOf(const Vector<int>& vector)
    {
        // Two pointers cannot be items of a vector of int, so the braces select the constructor
        // that takes a range.
        return {vector.getBuffer(), vector.getBuffer() + vector.size()};
    }

    // The new vector has no holder yet: the caller must give it to a Ref or make it the parent of
    // a view.
    static Vector<int>* newVector(const std::vector<int>& values)
    {
        auto* const vector = new Vector<int>;
        vector->copyFrom(values.data(), values.size());
        return vector;
    }

    void aCopyKeepsItsEncodingInBytesOfItsOwn()
    {
        // Each block holds one byte to skip and then, up to its very end, the nucleotides.
        const std::pair<Data::Encoding_e, std::string> blocks[] = {
            {Data::ASCII, "-GATTACACG"},
            {Data::INTEGER, {'-', 3, 0, 2, 2, 0, 1, 0, 1, 3}},
            {Data::BINARY, "-\xCA\x11\xC0"},
        };

        Data assigned;
        for (const auto& [encoding, bytes] : blocks)
        {
            Data* const block = new Data(bytes.size(), encoding);
            std::memcpy(block->getBuffer(), bytes.data(), bytes.size());
            Data view;
            // The offset counts bytes and the length counts nucleotides, so in the binary block
            // the 9 nucleotides take up the three bytes after the first.
            view.setView(block, 1, 9);
            CPPUNIT_ASSERT(view.getEncoding() == encoding && lettersOf(view) == "GATTACACG");

            assigned = view;
            Data constructed = view;
            // Clearing the block would show in a copy that still shared its bytes.
            std::memset(block->getBuffer(), 0, bytes.size());
            for (const Data* copy : {&assigned, &constructed})
                CPPUNIT_ASSERT(copy->getEncoding() == encoding && lettersOf(*copy) == "GATTACACG");
        }

        // The size of a block counts its bytes, whatever the encoding.
        Data block(400, Data::BINARY);
        // Taking these 400 for nucleotides, four to a byte, would copy just 100 bytes.
        std::memset(block.getBuffer(), 'x', block.size());
        assigned = Data(block);
        CPPUNIT_ASSERT(std::string(assigned.getBuffer(), assigned.size()) == std::string(400, 'x'));

        // Assigning an empty object also replaces the binary encoding left by the line above.
        assigned = Data();
        CPPUNIT_ASSERT(assigned.size() == 0 && assigned.getEncoding() == Data::ASCII);
    }

    void aTextIsSharedButNeverWritten()
    {
        const std::string text = "ACTACGATCGATGTA";
        Data data(text.c_str());
        // The equal addresses show that the text is not copied; the size leaves out the
        // terminating zero.
        CPPUNIT_ASSERT(data.getBuffer() == text.c_str() && data.size() == 15 && data.getEncoding() == Data::ASCII);

        // The new letters must not be written into the buffer in use, since that one belongs to
        // text.
        data = Data("GG");
        CPPUNIT_ASSERT(lettersOf(data) == "GG");
        CPPUNIT_ASSERT(text == "ACTACGATCGATGTA");
    }

    void aVectorMovesBetweenOwningAndViewing()
    {
        const Ref<Vector<int>> parent = newVector({1, 2, 3, 5, 8});
        const int others[] = {10, 20, 30};

        Vector<int> vector(100);
        // Gives up the 100 items of its own for items 1 to 3 of the parent, so the write on the
        // next line shows through the view.
        vector.setView(parent.get(), 1, 3);
        (*parent)[2] = 4;
        CPPUNIT_ASSERT(valuesOf(vector) == std::vector({2, 4, 5}));

        // Copying into a view gives it memory of its own, which is why the parent still has all
        // its values at the end.
        vector.copyFrom(others, 2);
        CPPUNIT_ASSERT(valuesOf(vector) == std::vector({10, 20}));
        vector.copyFrom(others, 3);
        CPPUNIT_ASSERT(valuesOf(vector) == std::vector({10, 20, 30}));
        CPPUNIT_ASSERT(valuesOf(*parent) == std::vector({1, 2, 4, 5, 8}));
    }

    void aVectorTakesItemsFromItself()
    {
        Vector<int>* const root = newVector({1, 2, 3, 5, 8});
        auto* const middle = new Vector<int>;
        middle->setView(root, 1, 4);

        // Nothing but the old parent, which goes, holds the new one.
        Vector<int> vector;
        vector.setView(middle, 1, 2);
        // The vector lets go of middle, which alone holds root. The new parent must be taken hold
        // of before the old one is released, or root would be freed while it is being viewed.
        vector.setView(root, 1, 4);
        CPPUNIT_ASSERT(valuesOf(vector) == std::vector({2, 3, 5, 8}));

        // First out of the parent's memory, then within its own.
        vector.copyFrom(vector.getBuffer() + 1, 3);
        vector.copyFrom(vector.getBuffer() + 1, 2);
        CPPUNIT_ASSERT(valuesOf(vector) == std::vector({5, 8}));

        const Ref<Vector<int>> owner = newVector({1, 2, 3, 5, 8});
        // Viewing itself must not make the vector free the very items it goes on showing.
        owner->setView(owner.get(), 1, 4);
        CPPUNIT_ASSERT(valuesOf(*owner) == std::vector({2, 3, 5, 8}));

        const Ref<Vector<int>> view = new Vector<int>;
        view->setView(owner.get(), 1, 3);
        // The owner now takes its items from its own view. It narrows to {5, 8}, while the view
        // must keep showing {3, 5, 8}.
        owner->setView(view.get(), 1, 2);
        CPPUNIT_ASSERT(valuesOf(*owner) == std::vector({5, 8}) && valuesOf(*view) == std::vector({3, 5, 8}));
    }
};

QUORL_REGISTER_SUITE(DataTest);

} // namespace quorl::tests
