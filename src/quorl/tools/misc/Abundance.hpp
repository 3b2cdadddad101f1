#pragma once

#include <array>
#include <cstdint>

namespace quorl::core::tools::misc
{

/// An item with the number of times that it was seen.
template <typename Item, typename Number = std::uint16_t>
struct Abundance
{
    static_assert(sizeof(Number) < alignof(Item), "the record is laid out for a count narrower than the item");

    constexpr Abundance() = default;
    constexpr Abundance(const Item& item, Number count) : value(item), abundance(count) {}

    friend constexpr bool operator==(const Abundance& a, const Abundance& b)
    {
        return a.value == b.value && a.abundance == b.abundance;
    }

    Item value{};
    Number abundance = 0;

    /// Records go to files as they lie in memory. As a member, the gap up to the item's alignment is zeroed and copied.
    std::array<std::uint8_t, alignof(Item) - sizeof(Number)> padding{};
};

} // namespace quorl::core::tools::misc
