#pragma once

#include <quorl/tools/collections/Collection.hpp>

namespace quorl::core::tools::collections::impl
{

/// A collection that forwards to a bag and an iterable, both of which it holds. It keeps no properties.
template <typename Item>
class CollectionAbstract : public Collection<Item>
{
public:
    CollectionAbstract(Ref<Bag<Item>> bag, Ref<Iterable<Item>> iterable)
        : _iterable(std::move(iterable)), _bag(std::move(bag))
    {
    }

    Bag<Item>* bag() override { return _bag.get(); }
    Iterable<Item>* iterable() override { return _iterable.get(); }

    void insert(const Item& item) override { _bag->insert(item); }
    void insert(const std::vector<Item>& items, std::size_t length = 0) override { _bag->insert(items, length); }
    void insert(const Item* items, std::size_t length) override { _bag->insert(items, length); }
    void flush() override { _bag->flush(); }

    dp::Iterator<Item>* iterator() override { return _iterable->iterator(); }
    std::int64_t getNbItems() override { return _iterable->getNbItems(); }
    std::int64_t estimateNbItems() override { return _iterable->estimateNbItems(); }
    Item* getItems(Item*& buffer) override { return _iterable->getItems(buffer); }

    void addProperty(const std::string&, std::string) override {}

    QUORL_PRINTF(3, 4) void addProperty(const std::string& key, const char* format, ...) override
    {
        std::string value;
        QUORL_FORMAT_ARGUMENTS(value, format, system::NO_LIMIT);
        addProperty(key, std::move(value));
    }

    std::string getProperty(const std::string&) override { return ""; }

private:
    // The bag goes first, so that a cache delivers its last items while the iterable still exists.
    Ref<Iterable<Item>> _iterable;
    Ref<Bag<Item>> _bag;
};

} // namespace quorl::core::tools::collections::impl
