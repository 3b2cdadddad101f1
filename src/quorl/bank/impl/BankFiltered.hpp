#pragma once

#include <quorl/bank/impl/BankDelegate.hpp>
#include <quorl/bank/impl/BankRegistery.hpp>
#include <quorl/tools/designpattern/impl/FilterIterator.hpp>

#include <string>
#include <utility>

namespace quorl::core::bank::impl
{

/// The sequences of another bank for which a functor answers true. Only the walk is filtered: counts, sizes and
/// estimates are those of the whole bank, and the sequences keep their indexes.
template <typename Filter>
class BankFiltered : public BankDelegate
{
public:
    BankFiltered(IBank* bank, Filter filter) : BankDelegate(bank), _filter(std::move(filter)) {}

    tools::dp::Iterator<Sequence>* iterator() override
    {
        return new tools::dp::impl::FilterIterator<Sequence, Filter>(BankDelegate::iterator(), _filter);
    }

private:
    Filter _filter;
};

/// Puts a default-made filter in front of each bank of a registered factory. It declines what that factory declines,
/// and everything while none has the name.
template <typename Filter>
class BankFilteredFactory : public IBankFactory
{
public:
    explicit BankFilteredFactory(std::string factoryName) : _factoryName(std::move(factoryName)) {}

    IBank* createBank(const std::string& uri) override
    {
        return filtered([&uri](IBankFactory& factory) { return factory.createBank(uri); });
    }

    IBank* createBankOfFile(const std::string& path) override
    {
        return filtered([&path](IBankFactory& factory) { return factory.createBankOfFile(path); });
    }

private:
    template <typename Create>
    IBank* filtered(Create create)
    {
        IBankFactory* const factory = BankRegistery::singleton().getFactory(_factoryName);
        const Ref<IBank> bank = factory != nullptr ? create(*factory) : nullptr;
        return bank ? new BankFiltered<Filter>(bank.get(), Filter()) : nullptr;
    }

    std::string _factoryName;
};

} // namespace quorl::core::bank::impl
