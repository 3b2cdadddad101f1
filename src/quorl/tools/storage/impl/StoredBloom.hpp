#pragma once

#include <quorl/tools/misc/Kinds.hpp>
#include <quorl/tools/storage/impl/Group.hpp>

namespace quorl::core::tools::storage::impl
{

/// The stored form of a Bloom filter of any width: a collection of its bytes with three properties.
class StoredBloom
{
public:
    /// What BloomFactory needs to make the filter again.
    struct Shape
    {
        misc::BloomKind kind;
        std::uint64_t bitSize;
        std::size_t nbHash;
    };

    /// Adds the collection to the group, which must outlive this object.
    StoredBloom(Group& group, const std::string& name);

    /// Throws Exception when the collection holds items or another filter, and when a write is refused.
    void save(const std::uint8_t* bytes, std::uint64_t nbBytes, const std::string& kind, std::uint64_t bitSize,
              std::size_t nbHash);

    /// Throws Exception when a property is missing or cannot be right.
    Shape getShape() const;

    /// Throws Exception, and writes nothing, unless exactly that many bytes are stored.
    void load(std::uint8_t* bytes, std::uint64_t nbBytes) const;

private:
    std::uint64_t getNumber(const char* key) const;
    [[noreturn]] void failAsDamaged(const std::string& cause) const;

    CollectionNode<math::NativeInt8>& _bytes;
};

} // namespace quorl::core::tools::storage::impl
