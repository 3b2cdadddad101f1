#pragma once

#include <quorl/system/Format.hpp>
#include <quorl/tools/collections/Bag.hpp>
#include <quorl/tools/collections/Iterable.hpp>

#include <string>

namespace quorl::core::tools::collections
{

/// A bag and an iterable over the same items, with text properties.
template <typename Item>
class Collection : public Bag<Item>, public Iterable<Item>
{
public:
    /// The objects that carry the writes and the reads. The collection holds them; no reference is taken for the
    /// caller.
    virtual Bag<Item>* bag() = 0;
    virtual Iterable<Item>* iterable() = 0;

    /// Deletes the stored items, where the store can.
    virtual void remove() = 0;

    /// Attaches a property, where the store keeps any.
    virtual void addProperty(const std::string& key, std::string value) = 0;
    virtual void addProperty(const std::string& key, const char* format, ...) QUORL_PRINTF(3, 4) = 0;

    /// A property's value; empty when there is none.
    virtual std::string getProperty(const std::string& key) = 0;
};

} // namespace quorl::core::tools::collections
