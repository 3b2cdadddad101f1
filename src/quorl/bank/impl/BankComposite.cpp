#include <quorl/bank/impl/BankComposite.hpp>

#include <quorl/system/Exception.hpp>

#include <algorithm>

namespace quorl::core::bank::impl
{

using tools::dp::Iterator;

namespace
{

/// Yields the sequences of several banks, one bank after the other. It makes the iterator of a bank when the walk
/// reaches the bank and lets it go at the bank's end, so that a walk holds the files of one bank open at a time,
/// however many banks there are.
class BankByBankIterator : public Iterator<Sequence>
{
public:
    explicit BankByBankIterator(std::vector<Ref<IBank>> banks) : _banks(std::move(banks)), _index(_banks.size()) {}

    BankByBankIterator(const BankByBankIterator&) = delete;
    BankByBankIterator& operator=(const BankByBankIterator&) = delete;

    void first() override { startAt(0); }

    void next() override
    {
        _current->next();
        if (_current->isDone())
            startAt(_index + 1);
    }

    bool isDone() override { return !_current; }
    Sequence& item() override { return _current ? _current->item() : *_item; }

    void setItem(Sequence& target) override
    {
        Iterator::setItem(target);
        if (_current)
            _current->setItem(target);
    }

    void reset() override
    {
        Iterator::reset();
        _current = nullptr;
        _index = _banks.size();
    }

private:
    /// Starts the first bank from `index` on that has a sequence.
    void startAt(std::size_t index)
    {
        // The files of the bank before are closed first.
        _current = nullptr;
        for (_index = index; _index < _banks.size(); ++_index)
        {
            Ref<Iterator<Sequence>> iterator = _banks[_index]->iterator();
            if (hasTarget())
                iterator->setItem(*_item);
            iterator->first();
            if (!iterator->isDone())
            {
                _current = std::move(iterator);
                return;
            }
        }
    }

    std::vector<Ref<IBank>> _banks;
    std::size_t _index;
    Ref<Iterator<Sequence>> _current; ///< Null when the walk is done.
};

} // namespace

Iterator<Sequence>* BankComposite::iterator()
{
    return new BankByBankIterator(_banks);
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
