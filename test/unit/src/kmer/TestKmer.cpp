/*
 * Checks k-mer values, their iteration and their minimizers against tables or a plain recount.
 * Letters have the codes A=0, C=1, T=2, G=3, and a k-mer is a number in base 4 with its first
 * letter on top. The basic checks run the same expectations for the spans 32, 64 and 96, so the
 * width of the integer must not change a value. Minimizers are tested in two ways: a functor
 * searches each k-mer anew, and a table follows one read step by step.
 */
#include <Test.hpp>

#include <quorl/bank/impl/BankRandom.hpp>
#include <quorl/bank/impl/BankRegistery.hpp>
#include <quorl/bank/impl/BankStrings.hpp>
#include <quorl/kmer/impl/Kmer.hpp>

namespace quorl::tests
{

using core::Ref;
using core::bank::IBank;
using core::bank::Sequence;
using core::bank::impl::BankRandom;
using core::bank::impl::BankRegistery;
using core::bank::impl::BankStrings;
using core::kmer::impl::ConvertASCII;
using core::kmer::impl::Kmer;
using core::tools::dp::Iterator;
using core::tools::misc::Data;

/// The k-mer models, on reads whose k-mers are known.
class TestKmer : public Test
{
    QUORL_SUITE(TestKmer);
    QUORL_CHECK(kmer_checkInfo);
    QUORL_CHECK(kmer_checkCompute);
    QUORL_CHECK(kmer_checkIterator);
    QUORL_CHECK(kmer_build);
    QUORL_CHECK(kmer_minimizer);
    QUORL_CHECK(kmer_minimizer2);
    CPPUNIT_TEST_SUITE_END();

    /// A read, with the direct and the canonical values of its 3-mers.
    static constexpr const char* READ = "CATTGATAGTGG";
    // CAT has the codes 1, 0, 2, thus 16 + 0 + 2 = 18. The canonical value is the smaller one of
    // the two strands: the reverse ATG gives 0 + 8 + 3 = 11, the first entry of CANONICAL.
    static constexpr std::int64_t DIRECT[] = {18, 10, 43, 44, 50, 8, 35, 14, 59, 47};
    static constexpr std::int64_t CANONICAL[] = {11, 2, 16, 36, 9, 8, 24, 6, 17, 20};

    template <std::size_t span>
    struct Check
    {
        using Type = typename Kmer<span>::Type;

        // A k of 27 fits all three spans. The memory size has to follow the integer type of the
        // span, not k.
        static void kmer_checkInfo()
        {
            const std::size_t aSpan = 27;
            const typename Kmer<span>::ModelCanonical model(aSpan);
            CPPUNIT_ASSERT(model.getKmerSize() == aSpan);
            CPPUNIT_ASSERT(model.getMemorySize() == sizeof(Type));
        }

        // Codes the first three letters from scratch, then adds one letter at a time. A step drops
        // the oldest letter and shifts the rest: 18 without its leading C is 2, and 2 * 4 + 2 for
        // the new T gives 10, the second entry. So read needs at least six letters and check four
        // values.
        template <typename Model>
        static void kmer_checkCompute_aux(const char* read, const std::int64_t* check)
        {
            const Model model(3);
            auto kmer = model.codeSeed(read, Data::ASCII);
            CPPUNIT_ASSERT(kmer.value() == check[0]);

            kmer = model.codeSeedNext(kmer, read[3]);
            CPPUNIT_ASSERT(kmer.value() == check[1]);

            kmer = model.codeSeedNext(kmer, read[4]);
            CPPUNIT_ASSERT(kmer.value() == check[2]);

            kmer = model.codeSeedNext(kmer, read[5]);
            CPPUNIT_ASSERT(kmer.value() == check[3]);
        }

        template <typename Model>
        static void kmer_checkIterator_aux(const char* read, const std::int64_t* kmersTable, std::size_t lenTable)
        {
            const Model model(3);
            typename Model::Iterator it(model);
            it.setData(Data(read));

            std::size_t idx = 0;
            for (it.first(); !it.isDone(); it.next())
                CPPUNIT_ASSERT(it->value() == kmersTable[idx++]);
            // The 12 letters of READ give 12 - 3 + 1 = 10 values. This line catches an iterator
            // that stops early, which the loop alone would accept.
            CPPUNIT_ASSERT(idx == lenTable);
        }
    };

    /// Compares the minimizer of each k-mer with the smallest of all its m-mers, and counts the k-mers.
    template <std::size_t span>
    struct kmer_minimizer_fct
    {
        using Type = typename Kmer<span>::Type;

        const typename Kmer<span>::template ModelMinimizer<>& model;
        // Refers to a counter of the caller, since the functor is passed as a temporary and a
        // count of its own would be lost with it.
        std::size_t& nbKmers;

        void operator()(const typename Kmer<span>::KmerMinimizer& kmers, std::size_t /*position*/) const
        {
            const std::size_t k = model.getKmerSize();
            const std::size_t m = model.getMinimizerModel().getKmerSize();
            const std::string letters = model.toString(kmers.value());

            // A value with 64 bits set is above every m-mer tested: the longest has 11 letters and
            // needs 22 bits. The first m-mer therefore always replaces it.
            Type currentMini = ~std::uint64_t{0};
            for (std::size_t i = 0; i < k - m + 1; ++i)
            {
                std::uint64_t mmer = 0;
                // Bits 1 and 2 of an ASCII letter are its code: A is 65, which gives 0, and G is
                // 71, which gives 3. The value is built from the printed letters, without help
                // from the minimizer model.
                for (std::size_t j = i; j < i + m; ++j)
                    mmer = 4 * mmer + ((letters[j] >> 1) & 3);
                if (mmer < currentMini)
                    currentMini = mmer;
            }
            CPPUNIT_ASSERT(currentMini == kmers.minimizer().value());
            ++nbKmers;
        }
    };

public:
    void kmer_checkInfo()
    {
        Check<32>::kmer_checkInfo();
        Check<64>::kmer_checkInfo();
        Check<96>::kmer_checkInfo();
    }

    void kmer_checkCompute()
    {
        Check<32>::kmer_checkCompute_aux<Kmer<32>::ModelDirect>(READ, DIRECT);
        Check<64>::kmer_checkCompute_aux<Kmer<64>::ModelDirect>(READ, DIRECT);
        Check<96>::kmer_checkCompute_aux<Kmer<96>::ModelDirect>(READ, DIRECT);
    }

    void kmer_checkIterator()
    {
        Check<32>::kmer_checkIterator_aux<Kmer<32>::ModelDirect>(READ, DIRECT, ARRAY_SIZE(DIRECT));
        Check<32>::kmer_checkIterator_aux<Kmer<32>::ModelCanonical>(READ, CANONICAL, ARRAY_SIZE(CANONICAL));
        Check<64>::kmer_checkIterator_aux<Kmer<64>::ModelDirect>(READ, DIRECT, ARRAY_SIZE(DIRECT));
        Check<64>::kmer_checkIterator_aux<Kmer<64>::ModelCanonical>(READ, CANONICAL, ARRAY_SIZE(CANONICAL));
        Check<96>::kmer_checkIterator_aux<Kmer<96>::ModelDirect>(READ, DIRECT, ARRAY_SIZE(DIRECT));
        Check<96>::kmer_checkIterator_aux<Kmer<96>::ModelCanonical>(READ, CANONICAL, ARRAY_SIZE(CANONICAL));
    }

    void kmer_build()
    {
        const char* const buf = "ACTACGATCGATGTA";
        // ACTAC has the codes 0, 1, 2, 0, 1, thus 64 + 32 + 1 = 97. The value 457 stands twice in
        // a row because CGATC and the next k-mer GATCG are reverse complements and share one
        // canonical value.
        const std::uint64_t check[] = {97, 391, 540, 114, 457, 457, 156, 156, 295, 73, 184};

        Sequence s1(buf);
        const Kmer<32>::ModelCanonical model(5);
        std::vector<Kmer<32>::KmerCanonical> kmers;
        model.build(s1.getData(), kmers);
        CPPUNIT_ASSERT(kmers.size() == 11);

        std::size_t i = 0;
        for (; i < kmers.size(); ++i)
            CPPUNIT_ASSERT(kmers[i].value() == check[i]);
        CPPUNIT_ASSERT(i == ARRAY_SIZE(check));

        // Picks single k-mers by index, which must agree with the list built in one go. The loop
        // after it does the same on data made from plain text instead of a sequence.
        for (i = 0; i < kmers.size(); ++i)
            CPPUNIT_ASSERT(model.getKmer(s1.getData(), i).value() == check[i]);
        CPPUNIT_ASSERT(i == ARRAY_SIZE(check));

        for (i = 0; i < kmers.size(); ++i)
            CPPUNIT_ASSERT(model.getKmer(Data(buf), i).value() == check[i]);
        CPPUNIT_ASSERT(i == ARRAY_SIZE(check));

        const Data data(buf);
        const Kmer<32>::KmerCanonical kmer = model.getKmer(data, 0);
        CPPUNIT_ASSERT(kmer.value() == check[0]);
    }

    void kmer_minimizer()
    {
        const char* const read = "ACCATGTATAATTATAAGTAGGTACCTATTTTTTTATTTTAAACTGAAATTCAATATTATATAGGCAAAGAT"
                                 "TCCCCAGGCCCCTACACCCAATGTGGAACCGGGGTCCCGAATGAAAATGCTGCTGTTCCCTGGAGGTGTTCT";
        try
        {
            // The fixed read has 144 letters, so even k = 95 leaves 144 - 95 + 1 = 50 k-mers to
            // check.
            const Ref<IBank> banks[] = {new BankStrings(read, nullptr),
                                        BankRegistery::singleton().createBank(DBPATH("reads1.fa")),
                                        new BankRandom(500, 200)};
            for (const Ref<IBank>& bank : banks)
                for (const std::size_t k : {12, 31, 33, 63, 65, 95})
                    for (const std::size_t m : {5, 9, 11})
                    {
                        // The span must be larger than k, so 12 and 31 go to 32, 33 and 63 to 64,
                        // and 65 and 95 to 96. The sizes lie close to these limits on both sides,
                        // where a wrong choice of width would show.
                        if (k < 32)
                            kmer_minimizer_aux2<32, Kmer<32>::ModelDirect>(*bank, k, m);
                        else if (k < 64)
                            kmer_minimizer_aux2<64, Kmer<64>::ModelDirect>(*bank, k, m);
                        else
                            kmer_minimizer_aux2<96, Kmer<96>::ModelDirect>(*bank, k, m);
                    }
        }
        catch (const core::system::Exception& exception)
        {
            // An exception of the library becomes a test failure that carries its message.
            CPPUNIT_FAIL(exception.getMessage());
        }
    }

    void kmer_minimizer2()
    {
        // A row is one step along the read: the 15-mer, its smallest 7-mer, the place of that
        // 7-mer within the 15-mer, and whether it is a new one. The position falls by one while
        // the minimizer stays, as the window moves on. In the ninth row AACATTG enters at 15 - 7 =
        // 8, the last possible place, just as AAGTGAC drops out.
        const struct
        {
            const char* kmer;
            const char* minimizer;
            std::uint64_t position;
            bool changed;
        } table[] = {
            {"ATGTCTGAAGTGACC", "AAGTGAC", 7, true},  {"TGTCTGAAGTGACCT", "AAGTGAC", 6, false},
            {"GTCTGAAGTGACCTA", "AAGTGAC", 5, false}, {"TCTGAAGTGACCTAA", "AAGTGAC", 4, false},
            {"CTGAAGTGACCTAAC", "AAGTGAC", 3, false}, {"TGAAGTGACCTAACA", "AAGTGAC", 2, false},
            {"GAAGTGACCTAACAT", "AAGTGAC", 1, false}, {"AAGTGACCTAACATT", "AAGTGAC", 0, false},
            {"AGTGACCTAACATTG", "AACATTG", 8, true},  {"GTGACCTAACATTGC", "AACATTG", 7, false},
            {"TGACCTAACATTGCA", "AACATTG", 6, false},
        };

        const char* const read = "ATGTCTGAAGTGACCTAACATTGCA";
        const Kmer<32>::ModelMinimizer<Kmer<32>::ModelDirect> model(15, 7);
        const Kmer<32>::ModelDirect& modelMini = model.getMinimizerModel();

        Kmer<32>::KmerMinimizer kmer;
        for (std::size_t idx = 0; idx < ARRAY_SIZE(table); ++idx)
        {
            // The first call codes 15 letters at once. The others continue from the state that the
            // step before left in kmer, so the rows must be taken in order. Row 1 adds the letter
            // at index 15 - 1 + 1 = 15, the first one behind the starting window.
            if (idx == 0)
                model.first<ConvertASCII>(read, kmer);
            else
                model.next<ConvertASCII>(ConvertASCII::get(read, model.getKmerSize() - 1 + idx), kmer);

            CPPUNIT_ASSERT(model.toString(kmer.value()) == table[idx].kmer &&
                           modelMini.toString(kmer.minimizer().value()) == table[idx].minimizer &&
                           kmer.position() == table[idx].position && kmer.hasChanged() == table[idx].changed);
        }
    }

private:
    template <std::size_t span, typename Model>
    void kmer_minimizer_aux2(IBank& bank, std::size_t kmerSize, std::size_t minimizerSize)
    {
        const typename Kmer<span>::template ModelMinimizer<Model> model(kmerSize, minimizerSize);
        std::size_t nbKmers = 0;

        const Ref<Iterator<Sequence>> sequences = bank.iterator();
        for (sequences->first(); !sequences->isDone(); sequences->next())
            model.iterate(sequences->item().getData(), kmer_minimizer_fct<span>{model, nbKmers});
        // A sequence shorter than k has no k-mer, so a bank of such sequences would pass without a
        // single comparison. The count rules this out.
        CPPUNIT_ASSERT(nbKmers > 0);
    }
};

QUORL_REGISTER_SUITE(TestKmer);

} // namespace quorl::tests
