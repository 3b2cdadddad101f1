#pragma once

// What the tests of the banks share. Nucleotides are packed and unpacked here by code of the tests' own.

#include <Gzipped.hpp>
#include <Reads.hpp>
#include <Strings.hpp>
#include <Support.hpp>

#include <quorl/bank/impl/BankRegistery.hpp>
#include <quorl/bank/impl/BankStrings.hpp>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace quorl::tests
{

using core::Ref;
using Texts = std::vector<std::string>;
using Estimate = std::array<std::uint64_t, 3>;

/// The nucleotides of a sequence in any encoding, as letters.
inline std::string spell(const core::bank::Sequence& sequence)
{
    using core::tools::misc::Data;
    std::string letters(sequence.getDataSize(), ' ');
    const char* const bytes = sequence.getDataBuffer();
    for (std::size_t i = 0; i < letters.size(); ++i)
    {
        if (sequence.getDataEncoding() == Data::BINARY)
            letters[i] = LETTERS[bytes[i / 4] >> (6 - i % 4 * 2) & 3];
        else
            letters[i] = sequence.getDataEncoding() == Data::INTEGER ? LETTERS[bytes[i]] : bytes[i];
    }
    return letters;
}

/// Four of the letters A, C, T and G to a byte. The last byte is filled up with the code of `padding`.
inline std::string packed(std::string letters, char padding = 'A')
{
    letters.resize((letters.size() + 3) / 4 * 4, padding);
    std::string bytes(letters.size() / 4, '\0');
    for (std::size_t i = 0; i < letters.size(); ++i)
        bytes[i / 4] = static_cast<char>(bytes[i / 4] * 4 + LETTERS.find(letters[i]));
    return bytes;
}

/// A count as a binary bank stores it.
inline std::string countBytes(std::int32_t count)
{
    return {reinterpret_cast<const char*>(&count), sizeof(count)};
}

/// One block of a binary bank.
inline std::string blockOf(const Texts& pieces)
{
    std::string records;
    for (const std::string& piece : pieces)
        records += countBytes(static_cast<std::int32_t>(piece.size())) + packed(piece);
    return countBytes(static_cast<std::int32_t>(records.size())) + records;
}

inline Texts randomReads(std::size_t count, std::size_t length)
{
    const std::string letters = randomLetters(count * length, 1);
    Texts reads;
    for (std::size_t i = 0; i < count; ++i)
        reads.push_back(letters.substr(i * length, length));
    return reads;
}

/// The bank that the registry makes of a name.
inline core::Ref<core::bank::IBank> openBank(const std::string& uri)
{
    return core::bank::impl::BankRegistery::singleton().createBank(uri);
}

/// The letters of each sequence.
inline Texts readsOf(core::bank::IBank& bank)
{
    Texts reads;
    for (const core::bank::Sequence& sequence : itemsOf(bank.iterator()))
        reads.push_back(spell(sequence));
    return reads;
}

inline Estimate estimateOf(core::bank::IBank& bank)
{
    Estimate values = {7, 7, 7};
    bank.estimate(values[0], values[1], values[2]);
    return values;
}

inline void insertAll(core::bank::IBank& bank, const Texts& reads)
{
    for (const std::string& read : reads)
        bank.insert(core::bank::Sequence(read.c_str()));
}

} // namespace quorl::tests
