/*
 * Cuts the first sequence of a reference into overlapping pieces. The constructor checks the
 * sizes, loads the letters once and counts the pieces. After that, `generate` needs only a
 * position.
 */
#include <quorl/bank/impl/BankSplitter.hpp>

#include <quorl/bank/impl/Packing.hpp>
#include <quorl/system/Exception.hpp>

#include <algorithm>

namespace quorl::core::bank::impl
{

using system::Exception;
using tools::misc::Data;

BankSplitter::Iterator::Iterator(const BankSplitter& bank) : _bank(bank), _letters(new Data)
{
    if (bank._readMeanSize == 0)
        throw Exception("unable to split into empty pieces (needed: bank._readMeanSize > 0)");
    // Keeps the step above zero, since the piece count divides by it.
    if (bank._readMeanSize <= bank._overlap)
        throw Exception("unable to split with so long an overlap (needed: bank._readMeanSize > bank._overlap)");

    const Ref<tools::dp::Iterator<Sequence>> reference = bank._reference->iterator();
    reference->first();
    if (reference->isDone())
        throw Exception("unable to split the bank %s, which has no sequence", bank._reference->getId().c_str());

    std::string decoded;
    const std::string_view letters = lettersOf(reference->item().getData(), decoded);
    // `letters` may point into `decoded` or the reference's item, which do not outlive the
    // constructor.
    _letters->assign(letters.data(), letters.size(), Data::ASCII);

    // Each further piece reaches one step beyond the first, until the end is covered.
    if (letters.size() > bank._readMeanSize)
        _nbPieces += (letters.size() - bank._readMeanSize + bank.getStep() - 1) / bank.getStep();
}

void BankSplitter::Iterator::generate(std::uint64_t position, Data& data)
{
    // With 11 letters, pieces of 4 and an overlap of 1, the step is 3 and there are 4 pieces:
    // position 5 wraps to piece 1 at offset 3, and piece 3, at offset 9, has 2 letters.
    const std::uint64_t offset = position % _nbPieces * _bank.getStep();
    data.setView(_letters.get(), offset, std::min<std::uint64_t>(_bank._readMeanSize, _letters->size() - offset));
}

} // namespace quorl::core::bank::impl
