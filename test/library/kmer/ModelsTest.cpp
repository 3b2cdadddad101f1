/*
 * Checks the k-mer models against plain string operations. Letters are packed into a Data buffer
 * in one of the encodings, a model turns them into integer values, and spell turns the values back
 * into letters for comparison with text cut from the same read. forEachSize drives the first three
 * tests over four spans, handing the span over as a type, and their expected results come from the
 * string helpers, not from the models. The remaining tests pin fixed examples, error messages and
 * the byte layout of count records.
 */
#include <Strings.hpp>
#include <Support.hpp>

#include <quorl/kmer/impl/Kmer.hpp>

#include <cstring>

namespace quorl::tests
{

using core::kmer::impl::Kmer;
using core::tools::misc::Data;

namespace
{

constexpr Data::Encoding_e ENCODINGS[] = {Data::ASCII, Data::INTEGER, Data::BINARY};

/// The letters in a buffer of just the right size, so that the address sanitizer sees any read past it.
Data encode(const std::string& letters, Data::Encoding_e encoding)
{
    std::string bytes(encoding == Data::BINARY ? (letters.size() + 3) / 4 : letters.size(), '\0');
    for (std::size_t i = 0; i < letters.size(); ++i)
    {
        // The index in LETTERS is the two-bit code. Binary data puts the first letter of a byte
        // into its top bits: the letter at index 5 goes into byte 1, shifted by 6 - 2 * 1 = 4.
        const std::size_t code = LETTERS.find(letters[i]);
        if (encoding == Data::BINARY)
            bytes[i / 4] |= static_cast<char>(code << (6 - 2 * (i % 4)));
        else
            bytes[i] = encoding == Data::ASCII ? letters[i] : static_cast<char>(code);
    }

    Data data;
    // The size is given in letters even for binary data, where 5 letters take just 2 bytes.
    data.assign(bytes.data(), letters.size(), encoding);
    return data;
}

/// Random letters, k-mers that equal their reverse complement, and the smallest and largest values.
std::string awkwardRead(std::size_t k)
{
    // Where a text meets its reverse complement, a k-mer of even size with half its letters on
    // either side equals its own reverse complement. The runs of k + 2 equal letters make the same
    // value come several times in a row.
    const std::string half = randomLetters(k + 20, k);
    return half + reverseComplement(half) + std::string(k + 2, 'G') + std::string(k + 2, 'A') + "CACACAC";
}

/// The letters of a value, which must have no bit set above them.
template <typename Model>
std::string spell(const Model& model, const typename Model::Type& value)
{
    CPPUNIT_ASSERT((value >> static_cast<int>(2 * model.getKmerSize())) == 0);
    return model.toString(value);
}

/// Calls `check(Kmer<span>(), k)` for the sizes at both ends of every span, and around its word boundaries.
template <typename Check>
void forEachSize(Check check)
{
    const auto inSpan = [&](auto types, std::initializer_list<std::size_t> sizes)
    {
        for (const std::size_t k : sizes)
            check(types, k);
    };
    // Sizes go up to the span less one, and 32 letters fill a 64-bit word. So 32 and 33 in
    // Kmer<64> complete the first word and begin the second, while small sizes in wide spans leave
    // the upper words at zero.
    inSpan(Kmer<32>(), {0, 1, 2, 4, 30, 31});
    inSpan(Kmer<64>(), {3, 32, 33, 62, 63});
    inSpan(Kmer<96>(), {0, 32, 64, 65, 95});
    inSpan(Kmer<128>(), {5, 64, 96, 97, 126, 127});
}

} // namespace

class ModelsTest : public FolderFixture
{
    QUORL_SUITE(ModelsTest);
    QUORL_CHECK(kmersAreTheSubstrings);
    QUORL_CHECK(neighboursComeInOrder);
    QUORL_CHECK(minimizersAreTheLeftmostSmallest);
    QUORL_CHECK(everyLetterHasACode);
    QUORL_CHECK(shortDataHasNoKmers);
    QUORL_CHECK(badArgumentsAreRefused);
    QUORL_CHECK(countsHoldNoLeftoverBytes);
    CPPUNIT_TEST_SUITE_END();

public:
    void kmersAreTheSubstrings()
    {
        forEachSize(
            []<typename Types>(Types, std::size_t k)
            {
                // Packed data starts and ends at every place in a byte.
                const std::string read = awkwardRead(k);
                // For k = 4 the lengths 4 to 7 hold one to four k-mers; for k = 0 the first read
                // is empty.
                for (const std::size_t length : {k, k + 1, k + 2, k + 3, read.size()})
                    for (const Data::Encoding_e encoding : ENCODINGS)
                        checkKmers<Types>(read.substr(0, length), k, encoding);
            });
    }

    void neighboursComeInOrder()
    {
        forEachSize(
            []<typename Types>(Types, std::size_t k)
            {
                const typename Types::ModelCanonical model(k);
                for (const std::string& kmer : kmersOf(awkwardRead(k), k))
                {
                    std::vector<std::string> expected;
                    for (std::size_t i = 0; i < 4; ++i)
                    {
                        // For i = 0 and the k-mer CC, the successor is CCA without its first
                        // letter, CA, and the predecessor is TCC without its last, TC. TGAC is the
                        // complement of ACTG letter by letter, so a step backwards adds the same
                        // letter to the other strand.
                        expected.push_back(canonicalOf((kmer + "ACTG"[i]).substr(1)));
                        expected.push_back(canonicalOf(("TGAC"[i] + kmer).substr(0, k)));
                    }

                    std::vector<std::string> found;
                    // The walk starts from the forward value: from the other strand, the successor
                    // and predecessor of each pair would trade places.
                    model.iterateNeighbors(model.codeSeed(kmer.c_str(), Data::ASCII).forward(),
                                           [&](const auto& value) { found.push_back(spell(model, value)); });
                    CPPUNIT_ASSERT_MESSAGE(kmer, found == expected);
                }
            });
    }

    void minimizersAreTheLeftmostSmallest()
    {
        forEachSize(
            []<typename Types>(Types, std::size_t k)
            {
                // The filter drops sizes that make no minimizer. For k = 0, k - 1 wraps around to
                // the largest size_t, which m < k refuses; k = 1 leaves nothing to check.
                for (const std::size_t m : {std::size_t{1}, std::size_t{3}, k / 2, k - 1})
                    if (m > 0 && m < k)
                        checkMinimizers<Types>(awkwardRead(k), k, m);
            });
    }

    void everyLetterHasACode()
    {
        const Kmer<32>::ModelDirect model(8);
        // Lower case counts as upper case, U as T, and N is taken for G instead of being refused.
        CPPUNIT_ASSERT_EQUAL(std::string("ACGTGGTT"), model.toString(model.codeSeed("acgtNnUu", Data::ASCII).value()));
    }

    void shortDataHasNoKmers()
    {
        const Kmer<32>::ModelCanonical model(4);
        const Data enough("ACGTA");
        const Data tooShort("ACG");

        // ACGTA holds two 4-mers, ACGT and CGTA. On data that is too short, build returns false
        // and leaves the two items of the former call in the vector.
        std::vector<Kmer<32>::KmerCanonical> kmers;
        CPPUNIT_ASSERT(model.build(enough, kmers));
        CPPUNIT_ASSERT(!model.build(tooShort, kmers) && kmers.size() == 2);
        CPPUNIT_ASSERT(!model.iterate(tooShort, [](const auto&, std::size_t) { CPPUNIT_FAIL("called"); }));

        Kmer<32>::ModelCanonical::Iterator iterator(model);
        iterator.setData(enough);
        CPPUNIT_ASSERT(itemsOf(iterator).size() == 2);
        iterator.setData(tooShort);
        CPPUNIT_ASSERT(itemsOf(iterator).empty());

        ASSERT_FAILS_WITH("no kmer of size 4 at position 2 of 5", model.getKmer(enough, 2));
    }

    void badArgumentsAreRefused()
    {
        ASSERT_FAILS_WITH("Type 'LargeInt<1>' has too low precision (64 bits) for the required 32 kmer size",
                          Kmer<32>::ModelDirect(32));
        ASSERT_FAILS_WITH("Type 'LargeInt<4>' has too low precision (256 bits) for the required 128 kmer size",
                          Kmer<128>::ModelCanonical(128));
        // The minimizer size must fit the integer type as well, and 40 is refused for that before
        // it is compared with 31. Beyond that, 0 < m < k has to hold.
        ASSERT_FAILS_WITH("required 40 kmer size", Kmer<32>::ModelMinimizer<>(31, 40));
        ASSERT_FAILS_WITH("Bad values for kmer 9 and minimizer 9", Kmer<32>::ModelMinimizer<>(9, 9));
        ASSERT_FAILS_WITH("Bad values for kmer 31 and minimizer 0", Kmer<32>::ModelMinimizer<>(31, 0));

        // Even data too short for a k-mer has its encoding looked at.
        const Data unknown(2, static_cast<Data::Encoding_e>(3));
        const Kmer<32>::ModelDirect model(3);
        ASSERT_FAILS_WITH("BAD FORMAT IN 'execute'", model.iterate(unknown, [](const auto&, std::size_t) {}));
        // Two letters hold no 3-mer, yet the message names the format: the encoding is looked at
        // before the range.
        ASSERT_FAILS_WITH("BAD FORMAT IN 'execute'", model.getKmer(unknown, 0));
    }

    void countsHoldNoLeftoverBytes()
    {
        // A record is the value in span / 4 bytes, 2 bytes of abundance, and zeros up to the size:
        // 8 + 2 + 6 = 16 for span 32, and 16 + 2 + 14 = 32 for span 64.
        checkCountRecord<32>(16);
        checkCountRecord<64>(32);
        checkCountRecord<96>(32);
        checkCountRecord<128>(40);

        using Count = Kmer<32>::Count;
        // Equality looks at both members, but the order goes by the value alone.
        CPPUNIT_ASSERT(Count(7, 3) != Count(7, 4) && !(Count(7, 3) < Count(7, 4)) && Count(6, 4) < Count(7, 3));
    }

private:
    template <typename Types>
    static void checkKmers(const std::string& read, std::size_t k, Data::Encoding_e encoding)
    {
        const std::vector<std::string> expected = kmersOf(read, k);
        const Data data = encode(read, encoding);
        const typename Types::ModelDirect direct(k);
        const typename Types::ModelCanonical canonical(k);

        std::vector<typename Types::KmerDirect> plain;
        std::vector<typename Types::KmerCanonical> both;
        CPPUNIT_ASSERT(direct.build(data, plain) && canonical.build(data, both));
        CPPUNIT_ASSERT(plain.size() == expected.size() && both.size() == expected.size());

        for (std::size_t i = 0; i < expected.size(); ++i)
        {
            CPPUNIT_ASSERT_EQUAL(expected[i], spell(direct, plain[i].value()));
            CPPUNIT_ASSERT_EQUAL(expected[i], spell(canonical, both[i].forward()));
            CPPUNIT_ASSERT_EQUAL(reverseComplement(expected[i]), spell(canonical, both[i].revcomp()));
            CPPUNIT_ASSERT_EQUAL(canonicalOf(expected[i]), spell(canonical, both[i].value()));
            // getKmer reads one position on its own and must agree with what build found on its
            // way through the data.
            CPPUNIT_ASSERT_EQUAL(plain[i].value(), direct.getKmer(data, i).value());
            CPPUNIT_ASSERT_EQUAL(both[i].value(), canonical.getKmer(data, i).value());
        }
    }

    template <typename Types>
    static void checkMinimizers(const std::string& read, std::size_t k, std::size_t m)
    {
        const auto describe = [](const std::string& kmer, const std::string& mmer, std::size_t position, bool changed)
        { return kmer + " " + mmer + " at " + std::to_string(position) + (changed ? " changed" : ""); };

        std::vector<std::string> expected;
        std::string before;
        for (const std::string& kmer : kmersOf(read, k))
        {
            const std::vector<std::string> mmers = kmersOf(kmer, m);
            // min_element returns the first of equal minima, which is the leftmost.
            const auto smallest = std::ranges::min_element(mmers, comesBefore);
            // Changed means other letters than in the k-mer before, not another position: an m-mer
            // that slides from position 2 to 1 is unchanged. The first k-mer counts as changed,
            // because before starts out empty.
            expected.push_back(describe(kmer, *smallest, smallest - mmers.begin(), *smallest != before));
            before = *smallest;
        }

        const typename Types::template ModelMinimizer<> model(k, m);
        for (const Data::Encoding_e encoding : ENCODINGS)
        {
            std::size_t count = 0;
            const auto compare = [&](const typename Types::KmerMinimizer& kmer, std::size_t position)
            {
                const std::string mmer = spell(model.getMinimizerModel(), kmer.minimizer().value());
                // Positions must come as 0, 1, 2 without gaps; the total checked after the walk
                // finds k-mers missing at the end.
                CPPUNIT_ASSERT_EQUAL(count++, position);
                CPPUNIT_ASSERT_EQUAL(expected.at(position),
                                     describe(spell(model, kmer.value()), mmer, kmer.position(), kmer.hasChanged()));
            };
            model.iterate(encode(read, encoding), compare);
            CPPUNIT_ASSERT_EQUAL(expected.size(), count);
        }
    }

    template <std::size_t span>
    static void checkCountRecord(std::size_t size)
    {
        using Count = typename Kmer<span>::Count;
        static_assert(std::has_unique_object_representations_v<Count>, "every byte must belong to a member");

        const std::uint16_t abundance = 0x0102;
        // The value ~Type(0) gives span / 4 bytes of 0xFF, and whatever follows the abundance must
        // be zero. As this text has size bytes, the comparison also pins sizeof(Count).
        std::string expected = std::string(span / 4, '\xFF') + std::string(size - span / 4, '\0');
        std::memcpy(&expected[span / 4], &abundance, sizeof(abundance));

        const Count count(~typename Kmer<span>::Type(0), abundance);
        CPPUNIT_ASSERT(expected == std::string(reinterpret_cast<const char*>(&count), sizeof(count)));
    }
};

QUORL_REGISTER_SUITE(ModelsTest);

} // namespace quorl::tests
