#pragma once

#include <quorl/tools/collections/impl/Bloom.hpp>
#include <quorl/tools/collections/impl/RandomValues.hpp>

#include <algorithm>
#include <array>

namespace quorl::core::tools::collections::impl
{

/// The filter of the kind "cache". It hashes an item once, for its first bit, and puts the other bits in the 512 bytes
/// that follow, so that a query stays in one region of memory. Any number of threads may fill it at once.
template <typename Item>
class BloomCacheCoherent final : public Bloom<Item>
{
public:
    static constexpr std::size_t MAX_NB_HASH = 20;

    /// An empty filter, in which an item takes one bit even without any hash function. Throws Exception for a bit size
    /// of 0 and for more than MAX_NB_HASH hash functions.
    BloomCacheCoherent(std::uint64_t bitSize, std::size_t nbHash)
        : Bloom<Item>(bitSize, nbHash, MAX_NB_HASH, WINDOW_BITS / 8)
    {
    }

    bool contains(const Item& item) override
    {
        // Half of the bits are set, so a branch on each would be mispredicted more often than it saves a read.
        bool found = true;
        forEachPositionInWindow(item, [&](std::uint64_t bit) { found &= this->isSet(bit); });
        return found;
    }

    void containsEach(const Item* items, std::size_t length, bool* answers) override
    {
        const std::size_t nbBitsEach = std::max<std::size_t>(this->_nbHash, 1);
        std::array<std::uint64_t, NB_OVERLAPPED * MAX_NB_HASH> bits;
        for (std::size_t begin = 0; begin < length; begin += NB_OVERLAPPED)
        {
            const std::size_t end = std::min(begin + NB_OVERLAPPED, length);
            std::uint64_t* next = bits.data();
            for (std::size_t i = begin; i < end; ++i)
                forEachPositionInWindow(items[i], [&](std::uint64_t bit) { this->prefetch(*next++ = bit); });

            next = bits.data();
            for (std::size_t i = begin; i < end; ++i)
            {
                bool found = true;
                for (std::size_t j = 0; j < nbBitsEach; ++j)
                    found &= this->isSet(*next++);
                answers[i] = found;
            }
        }
    }

    using Bag<Item>::insert;

    void insert(const Item& item) override
    {
        forEachPositionInWindow(item, [this](std::uint64_t bit) { this->setAtomically(bit); });
    }

    void insert(const Item* items, std::size_t length) override
    {
        this->insertPrefetching(
            items, length, [this](const Item& item, auto visit) { this->forEachPositionInWindow(item, visit); },
            [this](std::uint64_t bit) { this->setAtomically(bit); });
    }

    std::string getName() const override { return "cache"; }

private:
    /// The bits of an item lie within this many from its first. The number belongs to the stored format.
    static constexpr std::size_t WINDOW_BITS = 4096;

    /// The items whose bytes are asked for together.
    static constexpr std::size_t NB_OVERLAPPED = 64;

    /// Calls `visit` with the item's first position, and with one more for each further hash function.
    template <typename Visitor>
    void forEachPositionInWindow(const Item& item, Visitor visit) const
    {
        const std::uint64_t first = this->position(item, 0);
        visit(first);

        std::uint64_t word = item.word(0);
        for (std::size_t i = 1; i < this->_nbHash; ++i)
        {
            word >>= 1;
            visit(first + (random_values[word & 0xff] ^ random_values[(word >> 8) & 0xff]) % WINDOW_BITS);
        }
    }
};

} // namespace quorl::core::tools::collections::impl
