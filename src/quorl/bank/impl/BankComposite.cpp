#include <quorl/bank/impl/BankComposite.hpp>

#include <quorl/system/Exception.hpp>
#include <quorl/tools/designpattern/impl/CompositeIterator.hpp>

#include <algorithm>

namespace quorl::core::bank::impl
{

using tools::dp::Iterator;

Iterator<Sequence>* BankComposite::iterator()
{
    // The first iterators must not be lost when a later bank cannot be opened.
    std::vector<Ref<Iterator<Sequence>>> held;
    std::vector<Iterator<Sequence>*> iterators;
    for (const auto& bank : _banks)
        iterators.push_back(held.emplace_back(bank->iterator()).get());
    return new tools::dp::impl::CompositeIterator<Sequence>(iterators);
}

std::int64_t BankComposite::getNbItems()
{
    if (_nbItems == 0)
    {
        std::int64_t sum = 0;
        for (const auto& bank : _banks)
        {
            const std::int64_t count = bank->getNbItems();
            if (count < 0)
                return -1;
            sum += count;
        }
        _nbItems = sum;
    }
    return _nbItems;
}

std::string BankComposite::getId()
{
    if (_id.empty())
    {
        for (std::size_t i = 0; i < _banks.size(); ++i)
            _id.append(i == 0 ? "" : ",").append(_banks[i]->getId());
    }
    return _id;
}

std::uint64_t BankComposite::getSize()
{
    if (_size == 0)
    {
        for (const auto& bank : _banks)
            _size += bank->getSize();
    }
    return _size;
}

void BankComposite::estimate(std::uint64_t& number, std::uint64_t& totalSize, std::uint64_t& maxSize)
{
    number = totalSize = maxSize = 0;
    for (const auto& bank : _banks)
    {
        std::uint64_t bankNumber = 0, bankTotalSize = 0, bankMaxSize = 0;
        bank->estimate(bankNumber, bankTotalSize, bankMaxSize);
        number += bankNumber;
        totalSize += bankTotalSize;
        maxSize += bankMaxSize;
    }
}

bool BankComposite::readsFile(const std::string& path)
{
    return std::ranges::any_of(_banks, [&path](const auto& bank) { return bank->readsFile(path); });
}

void BankComposite::insert(const Sequence& /*sequence*/)
{
    throw system::Exception("Can't insert sequence in a composite bank.");
}

void BankComposite::append(Ref<IBank> bank)
{
    _banks.push_back(std::move(bank));
    _nbItems = 0;
    _size = 0;
    _id.clear();
}

} // namespace quorl::core::bank::impl
