#include <quorl/bank/impl/BankRandom.hpp>

#include <quorl/tools/misc/Nucleotides.hpp>

#include <cstdlib>
#include <ctime>

namespace quorl::core::bank::impl
{

using tools::misc::Data;

BankRandom::Iterator::Iterator(const BankRandom& bank) : _nbSequences(bank._nbSequences), _letters(bank._length, '\0')
{
    std::srand(static_cast<unsigned>(std::time(nullptr)));
}

void BankRandom::Iterator::generate(std::uint64_t /*position*/, Data& data)
{
    for (char& letter : _letters)
        letter = tools::misc::NUCLEOTIDE_LETTERS[std::rand() & 3];
    // A copy, since the items of a batch are in use at the same time.
    data.assign(_letters.data(), _letters.size(), Data::ASCII);
}

} // namespace quorl::core::bank::impl
