#pragma once

#include <quorl/bank/impl/GeneratedBank.hpp>

#include <string>

namespace quorl::core::bank::impl
{

/// A number of random sequences of one length.
class BankRandom : public GeneratedBank
{
public:
    /// Draws its letters with `rand`, which it seeds with the time in seconds when it is made.
    class Iterator : public CountedIterator
    {
    public:
        explicit Iterator(const BankRandom& bank);

    private:
        std::uint64_t getNbSequences() const override { return _nbSequences; }
        void generate(std::uint64_t position, tools::misc::Data& data) override;

        std::uint64_t _nbSequences;
        std::string _letters;
    };

    BankRandom(std::uint64_t nbSequences, std::uint64_t length) : _nbSequences(nbSequences), _length(length) {}

    tools::dp::Iterator<Sequence>* iterator() override { return new Iterator(*this); }

private:
    std::uint64_t _nbSequences;
    std::uint64_t _length;
};

} // namespace quorl::core::bank::impl
