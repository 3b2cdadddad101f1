#pragma once

#include <array>
#include <cstdint>

namespace quorl::core::tools::collections::impl
{

/// The hash functions of the Bloom filters: the item type's `hash1` under ten seeds.
template <typename Item>
class HashFunctors
{
public:
    static constexpr std::size_t NB_FUNCTIONS = 10;

    /// The full 64-bit hash of the item under one of the functions.
    std::uint64_t operator()(const Item& item, std::size_t function) const { return hash1(item, SEEDS[function]); }

private:
    /// These belong to the stored format: a saved filter is of no use under other seeds.
    static constexpr std::array<std::uint64_t, NB_FUNCTIONS> SEEDS = {
        0xffaa54ffe6e6e6e7, 0x1140aada557088a4, 0xd69a09ccb88f1ef6, 0xc813f13d4b430f07, 0x98a2bf9e22ea84de,
        0xcb85bf2bc310bf48, 0x00d2996cad32192d, 0xf82c5e3cfd610266, 0xbd713811c9bb56b0, 0x6480b0a5e33b8906};
};

} // namespace quorl::core::tools::collections::impl
