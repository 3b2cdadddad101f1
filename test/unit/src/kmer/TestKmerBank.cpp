/*
 * Checks that sequences give the same k-mers after a copy to a binary bank, and that the bank of
 * all k-mers has the right size. The first test copies a FASTA file, then reads both banks side by
 * side, sequence by sequence and k-mer by k-mer. Each pair of sequences has to be set in the two
 * k-mer iterators before the inner loop starts.
 */
#include <Test.hpp>

#include <quorl/bank/impl/BankBinary.hpp>
#include <quorl/bank/impl/BankFasta.hpp>
#include <quorl/kmer/impl/BankKmers.hpp>
#include <quorl/kmer/impl/Kmer.hpp>
#include <quorl/system/impl/System.hpp>
#include <quorl/tools/designpattern/impl/PairedIterator.hpp>

#include <sys/types.h>

namespace quorl::tests
{

using core::Ref;
using core::bank::Sequence;
using core::bank::impl::BankBinary;
using core::bank::impl::BankFasta;
using core::kmer::impl::BankKmers;
using core::kmer::impl::Kmer;
using core::system::impl::System;
using core::tools::dp::Iterator;
using core::tools::dp::impl::PairedIterator;

/// The k-mers of banks.
class TestKmerBank : public Test
{
    QUORL_SUITE(TestKmerBank);
    QUORL_CHECK(kmerbank_checkKmersFromBankAndBankBinary);
    QUORL_CHECK(kmers_bankiterate);
    CPPUNIT_TEST_SUITE_END();

public:
    void kmerbank_checkKmersFromBankAndBankBinary()
    {
        for (const char* name : {"reads1.fa", "reads1.fa.gz", "reads2.fa"})
            for (const std::size_t kmerSize : {2, 3, 5, 8, 13, 21})
            {
                kmerbank_checkKmersFromBankAndBankBinary_aux<Kmer<32>::ModelDirect>(name, kmerSize);
                kmerbank_checkKmersFromBankAndBankBinary_aux<Kmer<32>::ModelCanonical>(name, kmerSize);
            }
    }

    void kmers_bankiterate()
    {
        for (std::size_t i = 0; i <= 11; ++i)
        {
            BankKmers bank(i);
            const Ref<Iterator<Sequence>> it = bank.iterator();

            std::uint64_t nbKmers = 0;
            for (it->first(); !it->isDone(); it->next())
                ++nbKmers;
            // Four letters at each of i places make 4^i k-mers, written as a shift by 2 * i: 1 for
            // i = 0 and 4194304 for i = 11. The cast makes the shift 64 bits wide.
            CPPUNIT_ASSERT(nbKmers == ((u_int64_t)1 << (2 * i)));
        }
    }

private:
    template <typename Model>
    void kmerbank_checkKmersFromBankAndBankBinary_aux(const std::string& name, std::size_t kmerSize)
    {
        const std::string filename = DBPATH(name);
        CPPUNIT_ASSERT(System::file().doesExist(filename) == true);

        const Model model(kmerSize);
        BankFasta fasta(filename);
        // The copy is named after the bare file name, without the path that DBPATH adds, so
        // reads1.fa gives reads1.fa.bin.
        BankBinary binary(name + ".bin", 0);

        BankFasta::Iterator fastaSequences(fasta, BankFasta::Iterator::COMMENTS_FULL);
        for (fastaSequences.first(); !fastaSequences.isDone(); fastaSequences.next())
            binary.insert(fastaSequences.item());
        // Comes before the binary bank is read, so that the last inserted sequences are written
        // out too.
        binary.flush();

        BankBinary::Iterator binarySequences(binary);
        typename Model::Iterator fastaKmers(model);
        typename Model::Iterator binaryKmers(model);
        // Works on the iterators themselves, by address. The copy loop has already run
        // fastaSequences to its end, and sequences.first() starts it again.
        PairedIterator<Iterator, Sequence> sequences(&fastaSequences, &binarySequences);
        PairedIterator<Iterator, typename Model::KmerType> itKmer(&fastaKmers, &binaryKmers);

        for (sequences.first(); !sequences.isDone(); sequences.next())
        {
            fastaKmers.setData(sequences->first.getData());
            binaryKmers.setData(sequences->second.getData());
            for (itKmer.first(); !itKmer.isDone(); itKmer.next())
                CPPUNIT_ASSERT(itKmer->first.value() == itKmer->second.value());
        }
    }
};

QUORL_REGISTER_SUITE(TestKmerBank);

} // namespace quorl::tests
