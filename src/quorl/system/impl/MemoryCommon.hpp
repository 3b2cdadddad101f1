/*
 * Splits the memory service into two replaceable parts, one that hands out blocks and one that
 * works on bytes, and joins them behind a single interface. The joining class holds references to
 * both parts and forwards each call unchanged, so failures, limits and the treatment of empty
 * requests are those of the part that was passed in.
 */
#pragma once

#include <quorl/system/IMemory.hpp>

namespace quorl::core::system::impl
{

/// The allocator of the C library.
class MemoryAllocatorStdlib : public IMemoryAllocator
{
public:
    // The instance is shared and is never deleted, so callers may keep the reference until the
    // process ends.
    static IMemoryAllocator& singleton();

    void* malloc(std::size_t size) override;
    void* calloc(std::size_t count, std::size_t size) override;
    // The returned pointer replaces the old one, which must not be used again after a success.
    void* realloc(void* block, std::size_t size) override;
    void free(void* block) override;
};

/// The byte operations of the C library.
class MemoryOperationsCommon : public IMemoryOperations
{
public:
    static IMemoryOperations& singleton();

    void* memset(void* block, int value, std::size_t length) override;
    void* memcpy(void* target, const void* source, std::size_t length) override;
    int memcmp(const void* first, const void* second, std::size_t length) override;
};

/// A memory service made of an allocator and byte operations, which must outlive it. It keeps no accounts.
class MemoryCommon : public IMemory
{
public:
    MemoryCommon(IMemoryAllocator& allocator, IMemoryOperations& operations)
        : _allocator(allocator), _operations(operations)
    {
    }

    void* malloc(std::size_t size) override { return _allocator.malloc(size); }
    void* calloc(std::size_t count, std::size_t size) override { return _allocator.calloc(count, size); }
    void* realloc(void* block, std::size_t size) override { return _allocator.realloc(block, size); }
    // A block must go back to the allocator it came from, which holds here because the reference
    // to the allocator cannot be changed after construction.
    void free(void* block) override { _allocator.free(block); }

    void* memset(void* block, int value, std::size_t length) override
    {
        return _operations.memset(block, value, length);
    }

    void* memcpy(void* target, const void* source, std::size_t length) override
    {
        return _operations.memcpy(target, source, length);
    }

    int memcmp(const void* first, const void* second, std::size_t length) override
    {
        return _operations.memcmp(first, second, length);
    }

    // These three answer 0 however much is allocated, so a zero says nothing about leaks.
    std::size_t getNbBlocks() override { return 0; }
    std::uint64_t getCurrentUsage() override { return 0; }
    std::uint64_t getMaximumUsage() override { return 0; }

private:
    IMemoryAllocator& _allocator;
    IMemoryOperations& _operations;
};

} // namespace quorl::core::system::impl
