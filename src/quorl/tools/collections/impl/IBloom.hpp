#pragma once

#include <quorl/tools/collections/Bag.hpp>
#include <quorl/tools/collections/Container.hpp>

#include <cstdint>
#include <string>

namespace quorl::core::tools::collections::impl
{

/// A Bloom filter: a set in a fixed array of bits, which finds every item inserted and, now and then, another one.
///
/// Its name, bit size, number of hash functions and bytes are all that it takes to rebuild it. Once the filling has
/// ended, any number of threads may query it.
template <typename Item>
class IBloom : public Container<Item>, public Bag<Item>, public system::SmartPointer
{
public:
    /// The `getSize` bytes of the filter, which it owns. A loader writes the stored ones through this pointer.
    virtual std::uint8_t*& getArray() = 0;

    /// The number of bytes of the array.
    virtual std::uint64_t getSize() = 0;

    /// The number of bits that the filter was made for.
    virtual std::uint64_t getBitSize() = 0;

    virtual std::size_t getNbHash() const = 0;

    /// The name of the filter's kind.
    virtual std::string getName() const = 0;
};

} // namespace quorl::core::tools::collections::impl
