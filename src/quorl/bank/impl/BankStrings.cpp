/*
 * Keeps sequences in a vector and tallies their letters as they arrive. Both constructors turn
 * each text into a numbered sequence and pass it to the same insertion that callers use. The
 * vector and the tally therefore grow together, and an estimate needs no scan.
 */
#include <quorl/bank/impl/BankStrings.hpp>

#include <quorl/bank/impl/Packing.hpp>
#include <quorl/tools/designpattern/impl/VectorIterator2.hpp>

#include <cstdarg>

namespace quorl::core::bank::impl
{

BankStrings::BankStrings(const char* first, ...)
{
    std::va_list others;
    va_start(others, first);
    for (const char* text = first; text != nullptr; text = va_arg(others, const char*))
        addText(text);
    va_end(others);
}

BankStrings::BankStrings(const char* const texts[], std::size_t nbTexts)
{
    _sequences.reserve(nbTexts);
    for (const char* text : std::span(texts, nbTexts))
        addText(text);
}

tools::dp::Iterator<Sequence>* BankStrings::iterator()
{
    return new tools::dp::impl::VectorIterator2<Sequence>(_sequences);
}

void BankStrings::estimate(std::uint64_t& number, std::uint64_t& totalSize, std::uint64_t& maxSize)
{
    _tally.report(number, totalSize, maxSize);
}

void BankStrings::insert(const Sequence& sequence)
{
    std::string decoded;
    const std::string_view letters = lettersOf(sequence.getData(), decoded);
    _sequences.emplace_back(sequence).getData().assign(letters.data(), letters.size(), tools::misc::Data::ASCII);
    _tally.add(letters.size());
}

void BankStrings::addText(const char* text)
{
    Sequence sequence(text);
    // The index and the comment both use the size before the insertion, so the third text gets
    // index 2 and "seq_2".
    sequence.setIndex(_sequences.size());
    sequence.setComment("seq_" + std::to_string(_sequences.size()));
    // The qualified name binds the call to this class, which suits a helper that runs inside the
    // constructors.
    BankStrings::insert(sequence);
}

} // namespace quorl::core::bank::impl
