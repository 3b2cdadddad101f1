#pragma once

#include <quorl/tools/misc/Abundance.hpp>
#include <quorl/tools/storage/StoredType.hpp>

#include <cstddef>
#include <cstdint>

namespace quorl::core::kmer::impl
{

/// A k-mer `value` with its `abundance`: the stored record of solid k-mers and branching nodes. Equality looks at both
/// fields, the order at the value alone.
template <typename Type>
struct Count : tools::misc::Abundance<Type, std::uint16_t>
{
    using tools::misc::Abundance<Type, std::uint16_t>::Abundance;

    friend constexpr bool operator<(const Count& a, const Count& b) { return a.value < b.value; }
};

} // namespace quorl::core::kmer::impl

namespace quorl::core::tools::storage
{

template <std::size_t N>
struct StoredTypeOf<kmer::impl::Count<math::LargeInt<N>>>
{
    static StoredRecord describe()
    {
        using Count = kmer::impl::Count<math::LargeInt<N>>;
        // The stored format declares the two widest values with only 2 N bits. They are kept whole all the same.
        const StoredInteger value =
            N <= 2 ? StoredTypeOf<math::LargeInt<N>>::describe() : StoredInteger::signedOf(2 * N);
        return {sizeof(Count),
                {{"value", offsetof(Count, value), value},
                 {"abundance", offsetof(Count, abundance), StoredInteger::unsignedOf(16)}}};
    }
};

} // namespace quorl::core::tools::storage
