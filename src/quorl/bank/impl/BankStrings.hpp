#pragma once

#include <quorl/bank/impl/AbstractBank.hpp>
#include <quorl/bank/impl/SequenceTally.hpp>

#include <vector>

namespace quorl::core::bank::impl
{

/// Sequences in memory. The one made of text i has the index i and the comment "seq_" followed by i.
class BankStrings : public AbstractBank
{
public:
    /// Copies a list of texts that ends with a null pointer.
    explicit BankStrings(const char* first, ...);

    /// Copies an array of texts.
    BankStrings(const char* const texts[], std::size_t nbTexts);

    /// It does not see what is inserted after it was made.
    tools::dp::Iterator<Sequence>* iterator() override;

    std::int64_t getNbItems() override { return static_cast<std::int64_t>(_sequences.size()); }
    std::string getId() override { return "dummy"; }

    /// The number of letters.
    std::uint64_t getSize() override { return _tally.totalSize; }

    /// The exact values.
    void estimate(std::uint64_t& number, std::uint64_t& totalSize, std::uint64_t& maxSize) override;

    /// Stores a copy, with its comment, quality and index, and its nucleotides as letters.
    void insert(const Sequence& sequence) override;
    using AbstractBank::insert;

    void flush() override {}

private:
    void addText(const char* text);

    std::vector<Sequence> _sequences;
    SequenceTally _tally;
};

} // namespace quorl::core::bank::impl
