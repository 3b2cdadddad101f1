#pragma once

#include <quorl/kmer/impl/Kmer.hpp>
#include <quorl/tools/collections/impl/IBloom.hpp>
#include <quorl/tools/designpattern/Iterator.hpp>
#include <quorl/tools/misc/IProperties.hpp>
#include <quorl/tools/misc/Kinds.hpp>

namespace quorl::core::kmer::impl
{

/// Fills a Bloom filter with counted k-mers on several threads.
template <std::size_t span>
class BloomBuilder
{
public:
    using Type = typename Kmer<span>::Type;
    using Count = typename Kmer<span>::Count;

    /// No cores stands for all of them. K-mers whose abundance is below the threshold are left out.
    BloomBuilder(std::uint64_t bitSize, std::size_t nbHash, std::size_t nbCores = 0, std::int32_t threshold = 0,
                 tools::misc::BloomKind kind = tools::misc::BLOOM_DEFAULT)
        : _bitSize(bitSize), _nbHash(nbHash), _nbCores(nbCores), _threshold(threshold), _kind(kind)
    {
    }

    /// A builder of the filter that spends so many bits on each of so many k-mers, and leaves none out.
    static BloomBuilder sizedFor(std::uint64_t nbKmers, float bitsPerKmer, std::size_t nbCores,
                                 tools::misc::BloomKind kind);

    /// A new filter, which the caller owns. A fresh iterator is deleted. The statistics, if any, receive the filter's
    /// size and number of hash functions.
    tools::collections::impl::IBloom<Type>* build(tools::dp::Iterator<Count>* kmers,
                                                  tools::misc::IProperties* stats = nullptr) const;

private:
    std::uint64_t _bitSize;
    std::size_t _nbHash;
    std::size_t _nbCores;
    std::int32_t _threshold;
    tools::misc::BloomKind _kind;
};

} // namespace quorl::core::kmer::impl
