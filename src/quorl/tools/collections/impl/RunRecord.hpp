#pragma once

#include <quorl/tools/collections/impl/ItemRecord.hpp>

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>

namespace quorl::core::tools::collections::impl
{

/// The record of a count-compressed item file, in its stored form: a count, and right behind it the bytes of an item.
template <typename Item>
struct RunRecord
{
    static_assert(IS_OWN_RECORD<Item>);

    using Bytes = std::array<std::byte, sizeof(Item)>;

    static constexpr std::size_t MAX_COUNT = UINT8_MAX;

    static RunRecord of(const Item& item, std::size_t count)
    {
        return {static_cast<std::uint8_t>(count), std::bit_cast<Bytes>(item)};
    }

    Item getItem() const { return std::bit_cast<Item>(bytes); }

    std::uint8_t count; ///< How many copies of the item follow one another: 1 to MAX_COUNT.
    Bytes bytes;
};

} // namespace quorl::core::tools::collections::impl
