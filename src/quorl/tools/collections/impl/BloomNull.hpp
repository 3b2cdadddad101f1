#pragma once

#include <quorl/tools/collections/impl/IBloom.hpp>

namespace quorl::core::tools::collections::impl
{

/// The filter of the kind "none": it has no bits, keeps nothing and contains nothing.
template <typename Item>
class BloomNull final : public IBloom<Item>
{
public:
    bool contains(const Item& /*item*/) override { return false; }

    using Bag<Item>::insert;
    void insert(const Item& /*item*/) override {}
    void flush() override {}

    std::uint8_t*& getArray() override { return _array; }
    std::uint64_t getSize() override { return 0; }
    std::uint64_t getBitSize() override { return 0; }
    std::size_t getNbHash() const override { return 0; }
    std::string getName() const override { return "BloomNull"; }

private:
    std::uint8_t* _array = nullptr;
};

} // namespace quorl::core::tools::collections::impl
