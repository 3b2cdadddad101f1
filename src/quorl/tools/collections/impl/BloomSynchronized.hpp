#pragma once

#include <quorl/tools/collections/impl/Bloom.hpp>

namespace quorl::core::tools::collections::impl
{

/// The filter of the kind "basic": it has the bits of Bloom, and any number of threads may fill it at once.
template <typename Item>
class BloomSynchronized final : public Bloom<Item>
{
public:
    using Bloom<Item>::Bloom;
    using Bag<Item>::insert;

    void insert(const Item& item) override
    {
        this->forEachPosition(item, [this](std::uint64_t bit) { this->setAtomically(bit); });
    }

    void insert(const Item* items, std::size_t length) override
    {
        this->insertPrefetching(
            items, length, [this](const Item& item, auto visit) { this->forEachPosition(item, visit); },
            [this](std::uint64_t bit) { this->setAtomically(bit); });
    }

    std::string getName() const override { return "basic"; }
};

} // namespace quorl::core::tools::collections::impl
