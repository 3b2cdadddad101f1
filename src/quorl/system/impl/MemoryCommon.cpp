/*
 * Serves memory from the C library and turns every refusal into an Exception, so a caller of these
 * allocators never gets null. The three allocating methods raise a zero request to one byte and
 * pass the result through one check, which throws on null and asks the host layer for huge pages
 * on large blocks. The byte operations go straight to the C library.
 */
#include <quorl/system/impl/MemoryCommon.hpp>

#include <quorl/system/Exception.hpp>
#include <quorl/system/impl/Host.hpp>

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace quorl::core::system::impl
{

namespace
{

/// The C library may answer a request for nothing with null, which would pass for a refusal.
std::size_t atLeastOne(std::size_t size)
{
    return std::max<std::size_t>(size, 1);
}

/// From this size on a block holds at least one huge page, wherever it begins.
constexpr std::size_t LARGE_BLOCK = 4 * MBYTE;

// The null test must come first, since the host layer is to be given only a block that exists.
void* granted(void* block, std::size_t size, const char* operation)
{
    if (block == nullptr)
        throw Exception("no memory for %s", operation);
    if (size >= LARGE_BLOCK)
        host::preferHugePages(block, size);
    return block;
}

} // namespace

IMemoryAllocator& MemoryAllocatorStdlib::singleton()
{
    static auto* const instance = new MemoryAllocatorStdlib;
    return *instance;
}

void* MemoryAllocatorStdlib::malloc(std::size_t size)
{
    return granted(std::malloc(atLeastOne(size)), size, "malloc");
}

void* MemoryAllocatorStdlib::calloc(std::size_t count, std::size_t size)
{
    // When the product of count and size overflows, the C library returns null, so the wrapped
    // product given here is never used.
    return granted(std::calloc(atLeastOne(count), atLeastOne(size)), count * size, "calloc");
}

void* MemoryAllocatorStdlib::realloc(void* block, std::size_t size)
{
    // When this throws, the old block is untouched and still belongs to the caller. A size of 0
    // does not free the block but shrinks it to one byte.
    return granted(std::realloc(block, atLeastOne(size)), size, "realloc");
}

void MemoryAllocatorStdlib::free(void* block)
{
    std::free(block);
}

IMemoryOperations& MemoryOperationsCommon::singleton()
{
    static auto* const instance = new MemoryOperationsCommon;
    return *instance;
}

void* MemoryOperationsCommon::memset(void* block, int value, std::size_t length)
{
    return std::memset(block, value, length);
}

void* MemoryOperationsCommon::memcpy(void* target, const void* source, std::size_t length)
{
    return std::memcpy(target, source, length);
}

int MemoryOperationsCommon::memcmp(const void* first, const void* second, std::size_t length)
{
    return std::memcmp(first, second, length);
}

} // namespace quorl::core::system::impl
