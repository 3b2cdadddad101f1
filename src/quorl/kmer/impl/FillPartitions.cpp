#include <quorl/kmer/impl/FillPartitions.hpp>

#include <quorl/system/impl/System.hpp>

namespace quorl::core::kmer::impl
{

namespace
{

constexpr std::size_t SELECTION_SIZE = 512;
constexpr std::uint64_t PROGRESS_STEP = 500000;

} // namespace

template <std::size_t span>
FillPartitions<span>::FillPartitions(const Model& model, std::size_t nbPasses, std::size_t pass,
                                     tools::storage::impl::Partition<Type>& partition,
                                     tools::dp::IteratorListener* progress, std::size_t bufferLength)
    : _model(model), _pass(pass), _nbPasses(nbPasses), _nbPartitions(partition.size()), _selected(SELECTION_SIZE),
      _cache(partition, bufferLength), _progress(progress, system::impl::System::thread().newSynchronizer())
{
}

template <std::size_t span>
void FillPartitions<span>::operator()(bank::Sequence& sequence)
{
    if (sequence.getDataSize() < _model.getKmerSize())
        return;

    // Whether a k-mer belongs to the pass is a toss of a coin, on which a branch would be mispredicted all the time.
    // So every k-mer is written, and those of other passes are overwritten by the next.
    Selected* end = _selected.data();
    const Selected* const limit = end + SELECTION_SIZE;
    _model.iterate(sequence.getData(),
                   [&, nbPasses = _nbPasses, pass = _pass](const auto& kmer, std::size_t)
                   {
                       // The k-mer is of the pass when its hash less the pass is a multiple of the number of
                       // passes, and the quotient is then what is left of the hash once the pass is divided out.
                       const std::uint64_t hash = oahash(kmer.value());
                       const std::uint64_t hashRest = nbPasses.quotientOfMultiple(hash - pass);
                       *end = {kmer.value(), hashRest};
                       end += (hashRest <= nbPasses.largestQuotient()) & (hash >= pass);
                       if (end == limit) [[unlikely]]
                       {
                           distribute(end);
                           end = _selected.data();
                       }
                   });
    distribute(end);

    if (_unreported > PROGRESS_STEP)
    {
        _progress.inc(_unreported);
        _unreported = 0;
    }
}

template <std::size_t span>
void FillPartitions<span>::distribute(const Selected* end)
{
    // Dividing the pass out first keeps the partition independent of it.
    for (const Selected* kmer = _selected.data(); kmer != end; ++kmer)
        _cache[kmer->hashRest % _nbPartitions].insert(kmer->value);
    _unreported += static_cast<std::uint64_t>(end - _selected.data());
}

template class FillPartitions<32>;
template class FillPartitions<64>;
template class FillPartitions<96>;
template class FillPartitions<128>;

} // namespace quorl::core::kmer::impl
