#pragma once

#include <quorl/system/Exception.hpp>
#include <quorl/system/impl/MemoryBlock.hpp>
#include <quorl/tools/collections/impl/HashFunctors.hpp>
#include <quorl/tools/collections/impl/IBloom.hpp>
#include <quorl/tools/math/Divisor.hpp>

#include <array>
#include <atomic>

namespace quorl::core::tools::collections::impl
{

/// Bit p of a filter is `bit_mask[p % 8]` in byte p / 8. This order belongs to the stored format.
inline constexpr std::array<std::uint8_t, 8> bit_mask = {1, 2, 4, 8, 16, 32, 64, 128};

/// What the Bloom filters share: the bit array, the hash functions and the test of one bit for each function.
template <typename Item>
class BloomContainer : public IBloom<Item>
{
public:
    /// An empty filter. Throws Exception for a bit size of 0 and for more than ten hash functions.
    BloomContainer(std::uint64_t bitSize, std::size_t nbHash)
        : BloomContainer(bitSize, nbHash, HashFunctors<Item>::NB_FUNCTIONS, 0)
    {
    }

    bool contains(const Item& item) override
    {
        for (std::size_t i = 0; i < _nbHash; ++i)
            if (!isSet(position(item, i)))
                return false;
        return true;
    }

    std::uint8_t*& getArray() override { return _array; }
    std::uint64_t getSize() override { return _nbBytes; }
    std::uint64_t getBitSize() override { return _bitSize.value(); }
    std::size_t getNbHash() const override { return _nbHash; }

protected:
    /// For a filter that derives positions of its own: they may reach `extraBytes` past the bit size.
    BloomContainer(std::uint64_t bitSize, std::size_t nbHash, std::size_t maxNbHash, std::size_t extraBytes)
        : _nbHash(checkedNbHash(nbHash, maxNbHash)), _bitSize(checkedBitSize(bitSize)),
          _nbBytes(bitSize / 8 + extraBytes + 1), _block(system::impl::zeroedBlock<std::uint8_t>(_nbBytes)),
          _array(_block.get())
    {
    }

    /// The bit that a hash function gives to the item.
    std::uint64_t position(const Item& item, std::size_t function) const { return _hash(item, function) % _bitSize; }

    /// Calls `visit` with the position of the item under each hash function.
    template <typename Visitor>
    void forEachPosition(const Item& item, Visitor visit) const
    {
        for (std::size_t i = 0; i < _nbHash; ++i)
            visit(position(item, i));
    }

    bool isSet(std::uint64_t bit) const { return (_array[bit / 8] >> bit % 8) & 1; }

    void prefetch(std::uint64_t bit) const { __builtin_prefetch(_array + bit / 8); }

    void set(std::uint64_t bit) { _array[bit / 8] |= bit_mask[bit % 8]; }

    /// Sets a bit while other threads do the same.
    void setAtomically(std::uint64_t bit)
    {
        // Bits are never cleared, so one that is seen set can do without the costly locked write.
        const std::atomic_ref<std::uint8_t> byte(_array[bit / 8]);
        if ((byte.load(std::memory_order_relaxed) & bit_mask[bit % 8]) == 0)
            byte.fetch_or(bit_mask[bit % 8], std::memory_order_relaxed);
    }

    /// Inserts an array a few items at a time: the bytes of all their positions are asked for first and written
    /// afterwards, so that the waits for memory overlap. `positionsOf(item, visit)` lists the positions of an item.
    template <typename Positions, typename Setter>
    void insertPrefetching(const Item* items, std::size_t length, Positions positionsOf, Setter setBit)
    {
        std::array<std::uint64_t, 128> pending;
        for (std::size_t next = 0; next < length;)
        {
            std::size_t nbPending = 0;
            for (; next < length && nbPending + _nbHash < pending.size(); ++next)
                positionsOf(items[next],
                            [&](std::uint64_t bit)
                            {
                                __builtin_prefetch(_array + bit / 8, 1);
                                pending[nbPending++] = bit;
                            });
            for (std::size_t i = 0; i < nbPending; ++i)
                setBit(pending[i]);
        }
    }

    const std::size_t _nbHash;

private:
    static std::size_t checkedNbHash(std::size_t nbHash, std::size_t maxNbHash)
    {
        if (nbHash > maxNbHash)
            throw system::Exception("Bloom filter with %zu hash functions, but at most %zu are offered", nbHash,
                                    maxNbHash);
        return nbHash;
    }

    static std::uint64_t checkedBitSize(std::uint64_t bitSize)
    {
        if (bitSize == 0)
            throw system::Exception("Bloom filter with a size of 0 bits");
        return bitSize;
    }

    [[no_unique_address]] HashFunctors<Item> _hash;
    math::Divisor _bitSize;
    std::uint64_t _nbBytes;
    system::impl::MemoryBlock<std::uint8_t> _block;

    /// The address of the block, in a variable of its own because `getArray` lends a reference to it.
    std::uint8_t* _array;
};

} // namespace quorl::core::tools::collections::impl
