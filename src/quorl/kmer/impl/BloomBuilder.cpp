/*
 * Makes a Bloom filter and inserts counted k-mers into it batch by batch. build() has a dispatcher
 * cut the iterator into batches, and each batch drops the k-mers of too low abundance and inserts
 * the remaining values in one call. The threads fill the same filter, so its insertion has to bear
 * concurrent calls.
 */
#include <quorl/kmer/impl/BloomBuilder.hpp>

#include <quorl/kmer/impl/BloomSizing.hpp>
#include <quorl/tools/collections/impl/BloomFactory.hpp>
#include <quorl/tools/designpattern/impl/Dispatcher.hpp>

#include <span>
#include <vector>

namespace quorl::core::kmer::impl
{

using tools::collections::impl::BloomFactory;
using tools::collections::impl::IBloom;

namespace
{

/// The bits of a filter that the sizing would leave without any.
constexpr std::uint64_t FALLBACK_BIT_SIZE = 1000;

template <typename Type>
struct BuildKmerBloom
{
    void operator()(std::span<const Count<Type>> kmers) const
    {
        std::vector<Type> values;
        values.reserve(kmers.size());
        for (const Count<Type>& kmer : kmers)
        {
            if (kmer.abundance >= threshold)
                values.push_back(kmer.value);
        }
        bloom.insert(values);
    }

    IBloom<Type>& bloom;
    std::int32_t threshold;
};

} // namespace

template <std::size_t span>
BloomBuilder<span> BloomBuilder<span>::sizedFor(std::uint64_t nbKmers, float bitsPerKmer, std::size_t nbCores,
                                                tools::misc::BloomKind kind)
{
    const std::uint64_t bitSize = bloomBitSize(nbKmers, bitsPerKmer);
    // The threshold of 0 lets each k-mer in, as abundances are unsigned. A million k-mers at 10
    // bits get 10,000,000 bits and 7 hash functions, while no k-mers at all get 1000 bits.
    return BloomBuilder(bitSize != 0 ? bitSize : FALLBACK_BIT_SIZE, bloomNbHash(bitsPerKmer), nbCores, 0, kind);
}

template <std::size_t span>
IBloom<typename Kmer<span>::Type>* BloomBuilder<span>::build(tools::dp::Iterator<Count>* kmers,
                                                             tools::misc::IProperties* stats) const
{
    const Ref<tools::dp::Iterator<Count>> held = kmers;
    // Owned here until release(), so that a throwing iteration does not leak the filter.
    std::unique_ptr<IBloom<Type>> bloom(BloomFactory::createBloom<Type>(_kind, _bitSize, _nbHash));
    tools::dp::impl::Dispatcher(_nbCores).iterateBatches(kmers, BuildKmerBloom<Type>{*bloom, _threshold});

    if (stats != nullptr)
    {
        stats->add(0, "size", std::to_string(_bitSize));
        stats->add(0, "nb_hash", std::to_string(_nbHash));
    }
    return bloom.release();
}

template class BloomBuilder<32>;
template class BloomBuilder<64>;
template class BloomBuilder<96>;
template class BloomBuilder<128>;

} // namespace quorl::core::kmer::impl
