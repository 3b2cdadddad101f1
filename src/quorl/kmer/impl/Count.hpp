#pragma once

#include <quorl/tools/misc/Abundance.hpp>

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
