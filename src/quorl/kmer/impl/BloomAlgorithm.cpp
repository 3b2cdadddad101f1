/*
 * Fills a Bloom filter with solid k-mers and saves it, or reopens a saved step for its
 * information. The execute method counts the k-mers, sizes the filter by that count, builds it,
 * and then writes the filter, its kind and the statistics. The reloading constructor reads the
 * kind and the information from the group named after the step; it has no k-mers, so execute
 * throws on such an object.
 */
#include <quorl/kmer/impl/BloomAlgorithm.hpp>

#include <quorl/kmer/impl/BloomBuilder.hpp>
#include <quorl/tools/storage/impl/LockHDF5.hpp>
#include <quorl/tools/storage/impl/StorageTools.hpp>

namespace quorl::core::kmer::impl
{

using tools::storage::impl::Group;
using tools::storage::impl::StorageTools;

template <std::size_t span>
BloomAlgorithm<span>::BloomAlgorithm(Storage& storage, tools::collections::Iterable<Count>* solidKmers,
                                     std::size_t /*kmerSize*/, float bitsPerKmer, std::size_t nbCores,
                                     tools::misc::BloomKind kind, tools::misc::IProperties* options)
    : Algorithm("bloom", static_cast<int>(nbCores), options), _storage(storage), _solidKmers(solidKmers),
      _bitsPerKmer(bitsPerKmer), _kind(kind)
{
}

template <std::size_t span>
BloomAlgorithm<span>::BloomAlgorithm(Storage& storage) : BloomAlgorithm(storage, nullptr, 0, 0)
{
    Group& group = storage.getGroup(getName());
    parse(group.getProperty("kind"), _kind);
    restoreInfo(group.getProperty("xml"));
}

template <std::size_t span>
void BloomAlgorithm<span>::execute()
{
    if (!_solidKmers)
        throw system::Exception("the Bloom step has no solid k-mers to read");
    tools::storage::impl::LockHDF5::refuseHolder("fill a Bloom filter");

    const std::uint64_t nbKmers = countItems(*_solidKmers);
    const auto kmers = withProgress(_solidKmers->iterator(), nbKmers, "Bloom: read solid kmers                ");
    const auto builder =
        BloomBuilder<span>::sizedFor(nbKmers, _bitsPerKmer, getDispatcher()->getExecutionUnitsNumber(), _kind);

    // Declared outside the block so that it outlives the timer, which must end before its time is
    // reported below.
    Ref<tools::collections::impl::IBloom<typename Kmer<span>::Type>> bloom;
    {
        const tools::misc::impl::TimeInfoScope timer(getTimeInfo(), "build_from_kmers");
        bloom = builder.build(kmers.get());
    }

    // The group is first touched once the filter is complete, so an exception during the build
    // leaves nothing of it there.
    Group& group = _storage.getGroup(getName());
    StorageTools::saveBloom(group, "bloom", bloom.get());
    group.addProperty("kind", toString(_kind));

    tools::misc::IProperties& info = *getInfo();
    info.add(1, "stats");
    info.add(2, "kind", toString(_kind));
    info.add(2, "bitsize", std::to_string(bloom->getBitSize()));
    info.add(2, "nb_hash", std::to_string(bloom->getNbHash()));
    info.add(2, "nbits_per_kmer", "%f", _bitsPerKmer);
    info.add(1, getTimeInfo().getProperties("time"));
}

// The member definitions are visible only in this source, so another span needs a line here or its
// users fail to link.
template class BloomAlgorithm<32>;
template class BloomAlgorithm<64>;
template class BloomAlgorithm<96>;
template class BloomAlgorithm<128>;

} // namespace quorl::core::kmer::impl
