#pragma once

#include <quorl/tools/math/LargeInt.hpp>
#include <quorl/tools/math/NativeInt.hpp>
#include <quorl/tools/misc/IHistogram.hpp>

#include <cstddef>
#include <variant>
#include <vector>

namespace quorl::core::tools::storage
{

/// How a file declares an integer: either unsigned, of 8, 16 or 64 bits, or signed, of any precision.
struct StoredInteger
{
    static constexpr StoredInteger unsignedOf(std::size_t nbBits) { return {nbBits, false}; }
    static constexpr StoredInteger signedOf(std::size_t nbBits) { return {nbBits, true}; }

    std::size_t nbBits;
    bool isSigned;
};

/// How a file declares a record. Records are moved whole, so the bytes that no member covers are kept too.
struct StoredRecord
{
    struct Member
    {
        const char* name;
        std::size_t offset;
        StoredInteger type;
    };

    std::size_t size;
    std::vector<Member> members;
};

/// The declaration of an item in a file that describes its content. It is part of the stored format.
using StoredType = std::variant<StoredInteger, StoredRecord>;

/// A type that is kept in a storage specialises this trait with a static `describe()`, which returns a StoredInteger or
/// a StoredRecord of the item's size in memory.
template <typename Item>
struct StoredTypeOf;

template <>
struct StoredTypeOf<math::NativeInt8>
{
    static StoredInteger describe() { return StoredInteger::unsignedOf(8); }
};

template <>
struct StoredTypeOf<math::NativeInt64>
{
    static StoredInteger describe() { return StoredInteger::unsignedOf(64); }
};

template <std::size_t N>
struct StoredTypeOf<math::LargeInt<N>>
{
    static StoredInteger describe() { return N == 1 ? StoredInteger::unsignedOf(64) : StoredInteger::signedOf(64 * N); }
};

template <>
struct StoredTypeOf<misc::IHistogram::Entry>
{
    static StoredRecord describe()
    {
        using Entry = misc::IHistogram::Entry;
        return {sizeof(Entry),
                {{"index", offsetof(Entry, index), StoredInteger::unsignedOf(16)},
                 {"abundance", offsetof(Entry, abundance), StoredInteger::unsignedOf(64)}}};
    }
};

} // namespace quorl::core::tools::storage
