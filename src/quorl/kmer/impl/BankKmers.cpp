/*
 * Generates its sequences on the fly: the iterator counts through the k-mer values, and the model
 * turns each into letters. All sizes follow from k alone. Iterators read the model and the item
 * count from the bank.
 */
#include <quorl/kmer/impl/BankKmers.hpp>

#include <quorl/system/Exception.hpp>

namespace quorl::core::kmer::impl
{

using bank::Sequence;
using system::Exception;

// A letter takes two bits, so k = 5 gives 1 << 10 = 1024 items. The model is initialised first and
// refuses a size whose shift would overflow.
BankKmers::BankKmers(std::size_t kmerSize) : _model(kmerSize), _nbItems(std::uint64_t{1} << (2 * kmerSize)) {}

std::string BankKmers::getId()
{
    return "Kmers" + std::to_string(_model.getKmerSize());
}

tools::dp::Iterator<Sequence>* BankKmers::iterator()
{
    return new Iterator(*this);
}

std::int64_t BankKmers::getNbItems()
{
    return static_cast<std::int64_t>(_nbItems);
}

std::uint64_t BankKmers::getSize()
{
    return _model.getKmerSize() * _nbItems;
}

void BankKmers::estimate(std::uint64_t& number, std::uint64_t& totalSize, std::uint64_t& maxSize)
{
    number = _nbItems;
    totalSize = getSize();
    maxSize = _model.getKmerSize();
}

void BankKmers::insert(const Sequence& /*sequence*/)
{
    throw Exception("Can't insert sequence to BankKmers");
}

void BankKmers::flush()
{
    throw Exception("Can't flush BankKmers");
}

void BankKmers::Iterator::first()
{
    _position = 0;
    updateSequence();
}

void BankKmers::Iterator::next()
{
    ++_position;
    // Past the end the item keeps the last k-mer.
    if (!isDone())
        updateSequence();
}

void BankKmers::Iterator::updateSequence()
{
    const std::string letters = _bank._model.toString(_position);
    _item->getData().assign(letters.data(), letters.size(), Sequence::Data::ASCII);
    _item->clearTexts();
    _item->setComment("seq_" + std::to_string(_position));
    _item->setIndex(0);
}

} // namespace quorl::core::kmer::impl
