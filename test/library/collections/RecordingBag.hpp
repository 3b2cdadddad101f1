/*
 * Stores the items of each insert as a vector of their own, so that a test can see how a caller
 * grouped them and how often it flushed.
 */
#pragma once

#include <quorl/system/Exception.hpp>
#include <quorl/tools/collections/Bag.hpp>

#include <vector>

namespace quorl::tests
{

/// A bag that keeps the items of each call apart.
template <typename Item>
struct RecordingBag : core::tools::collections::Bag<Item>, core::system::SmartPointer
{
    using Calls = std::vector<std::vector<Item>>;

    void insert(const Item& item) override { insert(&item, 1); }

    void insert(const Item* items, std::size_t length) override
    {
        // A refused call throws before anything is recorded; single items pass through here too.
        if (refusing)
            throw core::system::Exception("refused");
        inserts.emplace_back(items, items + length);
    }

    void flush() override { ++nbFlushes; }

    Calls inserts;
    int nbFlushes = 0;
    bool refusing = false;
};

} // namespace quorl::tests
