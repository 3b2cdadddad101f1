#pragma once

#include <quorl/bank/impl/AbstractBank.hpp>

namespace quorl::core::bank::impl
{

/// Passes every operation on to another bank: the base of a bank that changes one aspect of that one.
class BankDelegate : public AbstractBank
{
public:
    /// Takes a reference on the bank.
    explicit BankDelegate(IBank* bank) : _bank(bank) {}

    tools::dp::Iterator<Sequence>* iterator() override { return _bank->iterator(); }
    std::int64_t getNbItems() override { return _bank->getNbItems(); }
    std::string getId() override { return _bank->getId(); }
    std::uint64_t getSize() override { return _bank->getSize(); }
    bool readsFile(const std::string& path) override { return _bank->readsFile(path); }

    void estimate(std::uint64_t& number, std::uint64_t& totalSize, std::uint64_t& maxSize) override
    {
        _bank->estimate(number, totalSize, maxSize);
    }

    std::int64_t estimateNbItems() override { return _bank->estimateNbItems(); }
    std::uint64_t estimateSequencesSize() override { return _bank->estimateSequencesSize(); }
    std::uint64_t getEstimateThreshold() override { return _bank->getEstimateThreshold(); }
    void setEstimateThreshold(std::uint64_t threshold) override { _bank->setEstimateThreshold(threshold); }

    void insert(const Sequence& sequence) override { _bank->insert(sequence); }
    using AbstractBank::insert;

    void flush() override { _bank->flush(); }

private:
    Ref<IBank> _bank;
};

} // namespace quorl::core::bank::impl
