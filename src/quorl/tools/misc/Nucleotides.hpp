#pragma once

#include <quorl/system/Exception.hpp>
#include <quorl/tools/misc/Data.hpp>

#include <cstddef>
#include <cstdint>

namespace quorl::core::tools::misc
{

/// The letter of each nucleotide code.
inline constexpr char NUCLEOTIDE_LETTERS[] = "ACTG";

/// Reads the code of nucleotide `index` from letters. Case is ignored, and N reads as G.
struct ConvertASCII
{
    static constexpr std::uint8_t get(const char* buffer, std::size_t index)
    {
        return (static_cast<std::uint8_t>(buffer[index]) >> 1) & 3;
    }
};

/// Reads the code of nucleotide `index` from one code a byte.
struct ConvertInteger
{
    static constexpr std::uint8_t get(const char* buffer, std::size_t index) { return buffer[index] & 3; }
};

/// Reads the code of nucleotide `index` from four codes a byte.
struct ConvertBinary
{
    static constexpr std::uint8_t get(const char* buffer, std::size_t index)
    {
        return (static_cast<std::uint8_t>(buffer[index / 4]) >> (6 - 2 * (index % 4))) & 3;
    }
};

/// Calls the functor with the converter of an encoding, so that its loop over the nucleotides holds no test of the
/// encoding. Throws Exception for an unknown one.
template <typename Functor>
decltype(auto) withConverter(Data::Encoding_e encoding, Functor&& functor)
{
    switch (encoding)
    {
    case Data::ASCII:
        return functor(ConvertASCII());
    case Data::INTEGER:
        return functor(ConvertInteger());
    case Data::BINARY:
        return functor(ConvertBinary());
    }
    throw system::Exception("BAD FORMAT IN 'execute'");
}

} // namespace quorl::core::tools::misc
