#pragma once

#include <quorl/bank/impl/AbstractBank.hpp>
#include <quorl/kmer/impl/Kmer.hpp>

namespace quorl::core::kmer::impl
{

/// A read-only bank of all the 4^k k-mers of one size, in the order of their values. The k-mer of value i has the
/// comment "seq_i".
class BankKmers : public bank::impl::AbstractBank
{
public:
    /// Walks the bank, which must outlive it. Every item holds its letters in memory of its own.
    class Iterator : public tools::dp::Iterator<bank::Sequence>
    {
    public:
        explicit Iterator(const BankKmers& bank) : _bank(bank), _position(bank._nbItems) {}

        void first() override;
        void next() override;
        bool isDone() override { return _position >= _bank._nbItems; }
        bank::Sequence& item() override { return *_item; }

    private:
        void updateSequence();

        const BankKmers& _bank;
        std::uint64_t _position;
    };

    /// Throws Exception for a size of 32 or more.
    explicit BankKmers(std::size_t kmerSize);

    std::string getId() override;
    tools::dp::Iterator<bank::Sequence>* iterator() override;
    std::int64_t getNbItems() override;

    /// The number of letters.
    std::uint64_t getSize() override;

    /// Gives exact values.
    void estimate(std::uint64_t& number, std::uint64_t& totalSize, std::uint64_t& maxSize) override;

    /// Both throw Exception.
    void insert(const bank::Sequence& sequence) override;
    void flush() override;
    using AbstractBank::insert;

private:
    Kmer<32>::ModelCanonical _model;
    std::uint64_t _nbItems;
};

} // namespace quorl::core::kmer::impl
