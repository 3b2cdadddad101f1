#pragma once

#include <quorl/system/impl/System.hpp>

#include <cstdint>
#include <memory>
#include <type_traits>

namespace quorl::core::system::impl
{

struct MemoryReleaser
{
    void operator()(void* block) const { System::memory().free(block); }
};

/// Owns an array from the memory service. No constructor or destructor is run on its items.
template <typename T>
using MemoryBlock = std::unique_ptr<T[], MemoryReleaser>;

/// An array whose bytes are all zero. The pages of a large one cost nothing until they are first written.
template <typename T>
MemoryBlock<T> zeroedBlock(std::size_t count)
{
    static_assert(std::is_trivially_destructible_v<T>);
    return MemoryBlock<T>(static_cast<T*>(System::memory().calloc(count, sizeof(T))));
}

/// An array whose content is undefined.
template <typename T>
MemoryBlock<T> uninitializedBlock(std::size_t count)
{
    static_assert(std::is_trivially_destructible_v<T>);
    // A size that overflows is asked for as one that no allocator grants.
    const std::size_t bytes = count <= PTRDIFF_MAX / sizeof(T) ? count * sizeof(T) : PTRDIFF_MAX;
    return MemoryBlock<T>(static_cast<T*>(System::memory().malloc(bytes)));
}

} // namespace quorl::core::system::impl
