#pragma once

#include <quorl/bank/impl/AbstractBank.hpp>

#include <string>
#include <vector>

namespace quorl::core::bank::impl
{

/// Several banks, read one after the other as one. Its count, size and name are computed once and then kept.
class BankComposite : public AbstractBank
{
public:
    /// Takes a reference on each bank.
    explicit BankComposite(const std::vector<IBank*>& banks) : _banks(banks.begin(), banks.end()) {}

    /// Each sequence keeps the index that its own bank gives it. A walk asks a bank for its iterator when it reaches
    /// the bank, and lets it go at the bank's end, so that one bank's files are open at a time.
    tools::dp::Iterator<Sequence>* iterator() override;

    /// -1 when any of the banks cannot tell.
    std::int64_t getNbItems() override;

    /// The names of the banks, joined by commas.
    std::string getId() override;

    std::uint64_t getSize() override;

    /// The sums of the banks' estimates, that of the largest lengths too.
    void estimate(std::uint64_t& number, std::uint64_t& totalSize, std::uint64_t& maxSize) override;

    bool readsFile(const std::string& path) override;

    /// Throws Exception.
    void insert(const Sequence& sequence) override;
    using AbstractBank::insert;

    void flush() override {}

protected:
    BankComposite() = default;

    void append(Ref<IBank> bank);

private:
    std::vector<Ref<IBank>> _banks;

    // 0 and the empty text stand for what is not computed yet.
    std::int64_t _nbItems = 0;
    std::uint64_t _size = 0;
    std::string _id;
};

} // namespace quorl::core::bank::impl
