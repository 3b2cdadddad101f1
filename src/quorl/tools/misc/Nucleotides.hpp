#pragma once

#include <quorl/system/Exception.hpp>
#include <quorl/tools/misc/Data.hpp>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <type_traits>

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

/// Calls the functor with the code of each nucleotide from `begin` up to `end`, in order.
template <typename Convert, typename Functor>
[[gnu::always_inline]] inline void forEachCode(const char* buffer, std::size_t begin, std::size_t end,
                                               Functor&& functor)
{
    std::size_t index = begin;
    if constexpr (std::is_same_v<Convert, ConvertBinary>)
    {
        // Each byte is read once. The functor is called in one place only, so that even a large one is inlined.
        while (index < end)
        {
            unsigned codes = static_cast<std::uint8_t>(buffer[index / 4]) << (2 * (index % 4));
            for (const std::size_t stop = std::min(end, (index | 3) + 1); index < stop; ++index, codes <<= 2)
                functor(static_cast<std::uint8_t>((codes >> 6) & 3));
        }
    }
    else
    {
        for (; index < end; ++index)
            functor(Convert::get(buffer, index));
    }
}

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
