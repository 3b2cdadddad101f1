/*
 * Turns items into bit positions and sets those bits in the array that the base class owns and
 * tests.
 */
#pragma once

#include <quorl/tools/collections/impl/BloomContainer.hpp>

namespace quorl::core::tools::collections::impl
{

/// The plain Bloom filter. One thread at a time may fill it.
template <typename Item>
class Bloom : public BloomContainer<Item>
{
public:
    using BloomContainer<Item>::BloomContainer;
    using Bag<Item>::insert;

    void insert(const Item& item) override
    {
        // Each set rewrites a whole byte, so concurrent calls could lose bits.
        this->forEachPosition(item, [this](std::uint64_t bit) { this->set(bit); });
    }

    void insert(const Item* items, std::size_t length) override
    {
        // With 4 hash functions, a full batch is 31 items, or 124 positions.
        this->insertPrefetching(
            items, length, [this](const Item& item, auto visit) { this->forEachPosition(item, visit); },
            [this](std::uint64_t bit) { this->set(bit); });
    }

    // Inserts leave nothing buffered.
    void flush() override {}

    std::string getName() const override { return "Bloom"; }
};

} // namespace quorl::core::tools::collections::impl
