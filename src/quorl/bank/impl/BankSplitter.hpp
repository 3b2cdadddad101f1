#pragma once

#include <quorl/bank/impl/GeneratedBank.hpp>

namespace quorl::core::bank::impl
{

/// Simulated reads: the first sequence of a reference bank, cut into overlapping pieces of one length. The last piece
/// may be shorter, and the list of pieces is given `coverage` times over.
class BankSplitter : public GeneratedBank
{
public:
    /// Gives views of its own copy of the reference, in letters.
    class Iterator : public CountedIterator
    {
    public:
        /// Throws Exception when the reference has no sequence, or the pieces are no longer than their overlap.
        explicit Iterator(const BankSplitter& bank);

    private:
        std::uint64_t getNbSequences() const override { return _nbPieces * _bank._coverage; }
        void generate(std::uint64_t position, tools::misc::Data& data) override;

        const BankSplitter& _bank;
        Ref<tools::misc::Data> _letters;
        std::uint64_t _nbPieces = 1;
    };

    /// Takes a reference on the bank.
    BankSplitter(IBank* reference, std::uint64_t readMeanSize, std::uint64_t overlap, std::uint8_t coverage)
        : _reference(reference), _readMeanSize(readMeanSize), _overlap(overlap), _coverage(coverage)
    {
    }

    tools::dp::Iterator<Sequence>* iterator() override { return new Iterator(*this); }
    bool readsFile(const std::string& path) override { return _reference->readsFile(path); }

private:
    /// How far each piece starts after the one before.
    std::uint64_t getStep() const { return _readMeanSize - _overlap; }

    Ref<IBank> _reference;
    std::uint64_t _readMeanSize;
    std::uint64_t _overlap;
    std::uint8_t _coverage;
};

} // namespace quorl::core::bank::impl
