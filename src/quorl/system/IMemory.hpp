#pragma once

#include <cstddef>
#include <cstdint>

namespace quorl::core::system
{

inline constexpr std::uint64_t KBYTE = 1ULL << 10;
inline constexpr std::uint64_t MBYTE = 1ULL << 20;
inline constexpr std::uint64_t GBYTE = 1ULL << 30;

/// Hands out blocks of memory. It never returns null: a refused request throws Exception.
class IMemoryAllocator
{
public:
    virtual ~IMemoryAllocator() = default;

    virtual void* malloc(std::size_t size) = 0;
    virtual void* calloc(std::size_t count, std::size_t size) = 0;
    virtual void* realloc(void* block, std::size_t size) = 0;
    virtual void free(void* block) = 0;
};

/// The byte operations of the C library.
class IMemoryOperations
{
public:
    virtual ~IMemoryOperations() = default;

    virtual void* memset(void* block, int value, std::size_t length) = 0;
    virtual void* memcpy(void* target, const void* source, std::size_t length) = 0;
    virtual int memcmp(const void* first, const void* second, std::size_t length) = 0;
};

/// The memory service.
class IMemory : public IMemoryAllocator, public IMemoryOperations
{
public:
    /// Usage figures; 0 from a service that keeps no accounts.
    virtual std::size_t getNbBlocks() = 0;
    virtual std::uint64_t getCurrentUsage() = 0;
    virtual std::uint64_t getMaximumUsage() = 0;
};

} // namespace quorl::core::system
