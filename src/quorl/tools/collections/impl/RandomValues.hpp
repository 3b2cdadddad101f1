#pragma once

#include <cstdint>

/// One arbitrary number for each value of a byte, from which BloomCacheCoherent derives the positions of an item. The
/// table belongs to the stored format: a saved filter would miss its own items under any other.
extern const std::uint64_t random_values[256];
