#pragma once

#include <quorl/tools/math/WordHash.hpp>

#include <cstdint>

namespace quorl::core::tools::math
{

/// An unsigned integer as an item of collections and filters. It compares and computes as the integer that it holds.
template <typename Unsigned>
class NativeInt
{
public:
    constexpr NativeInt(Unsigned value = 0) : _value(value) {}

    constexpr operator Unsigned() const { return _value; }

private:
    Unsigned _value;
};

using NativeInt8 = NativeInt<std::uint8_t>;
using NativeInt64 = NativeInt<std::uint64_t>;
using NativeInt128 = NativeInt<__uint128_t>;

// A NativeInt64 is hashed as the word that it converts to.

/// The XOR of the seeded hashes of the two halves.
constexpr std::uint64_t hash1(NativeInt128 value, std::uint64_t seed)
{
    return hash1(static_cast<std::uint64_t>(value), seed) ^ hash1(static_cast<std::uint64_t>(value >> 64), seed);
}

/// The XOR of the unseeded hashes of the two halves.
constexpr std::uint64_t oahash(NativeInt128 value)
{
    return oahash(static_cast<std::uint64_t>(value)) ^ oahash(static_cast<std::uint64_t>(value >> 64));
}

} // namespace quorl::core::tools::math
