#pragma once

#include <cstdint>

namespace quorl::core::debruijn::impl
{

/// The neighbours that a query asks for. It is a set of two bits.
enum Direction : std::int32_t
{
    DIR_OUTCOMING = 1, ///< The successors.
    DIR_INCOMING = 2,  ///< The predecessors.
    DIR_ALL = 3        ///< The successors, then the predecessors.
};

/// The way back: DIR_INCOMING for DIR_OUTCOMING, and DIR_OUTCOMING for anything else.
constexpr Direction opposite(Direction direction)
{
    return direction == DIR_OUTCOMING ? DIR_INCOMING : DIR_OUTCOMING;
}

} // namespace quorl::core::debruijn::impl
