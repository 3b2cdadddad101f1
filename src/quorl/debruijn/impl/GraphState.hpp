#pragma once

#include <cstdint>

namespace quorl::core::debruijn::impl
{

/// The steps whose results a graph has, as a set of the bits below. It is part of the stored format.
using GraphState = std::uint32_t;

inline constexpr GraphState STATE_INIT_DONE = 1;
inline constexpr GraphState STATE_BANKCONVERTER_DONE = 2;
inline constexpr GraphState STATE_SORTING_COUNT_DONE = 4;
inline constexpr GraphState STATE_BLOOM_DONE = 8;
inline constexpr GraphState STATE_DEBLOOM_DONE = 16;
inline constexpr GraphState STATE_BRANCHING_DONE = 32;

} // namespace quorl::core::debruijn::impl
