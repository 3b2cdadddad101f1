#pragma once

#include <quorl/system/Exception.hpp>
#include <quorl/tools/collections/impl/BloomCacheCoherent.hpp>
#include <quorl/tools/collections/impl/BloomNull.hpp>
#include <quorl/tools/collections/impl/BloomSynchronized.hpp>
#include <quorl/tools/misc/Kinds.hpp>

namespace quorl::core::tools::collections::impl
{

/// Makes Bloom filters by kind. Any number of threads may fill one of them at once.
class BloomFactory
{
public:
    /// A new, empty filter, which the caller owns. Throws Exception for an unknown kind, and for a bit size or a number
    /// of hash functions that the kind does not allow.
    template <typename Item>
    static IBloom<Item>* createBloom(misc::BloomKind kind, std::uint64_t bitSize, std::size_t nbHash)
    {
        switch (kind)
        {
        case misc::BLOOM_NONE:
            return new BloomNull<Item>;
        case misc::BLOOM_BASIC:
            return new BloomSynchronized<Item>(bitSize, nbHash);
        case misc::BLOOM_CACHE:
        case misc::BLOOM_DEFAULT:
            return new BloomCacheCoherent<Item>(bitSize, nbHash);
        }
        throw system::Exception("bad Bloom kind %d in createBloom", static_cast<int>(kind));
    }
};

} // namespace quorl::core::tools::collections::impl
