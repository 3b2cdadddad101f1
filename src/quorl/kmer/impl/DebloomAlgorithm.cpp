/*
 * Finds the k-mers next to solid ones that the Bloom filter accepts in error, and stores them so
 * that those errors can be told apart. execute_aux() tests the neighbours of the solid k-mers
 * against the filter, takes the solid k-mers out of those accepted and passes the rest to
 * createCFP(), which stores them as a plain set or as a cascade of three filters and a final set.
 * The passes hand their k-mers on through scratch files. At the end loadDebloomStructures() opens
 * the stored result, just as it does when an earlier run is reopened.
 */
#include <quorl/kmer/impl/DebloomAlgorithm.hpp>

#include <quorl/debruijn/impl/ContainerNode.hpp>
#include <quorl/debruijn/impl/ContainerNodeCascading.hpp>
#include <quorl/kmer/impl/BloomBuilder.hpp>
#include <quorl/kmer/impl/BloomSizing.hpp>
#include <quorl/kmer/impl/StepGroup.hpp>
#include <quorl/system/impl/System.hpp>
#include <quorl/tools/collections/impl/BagCache.hpp>
#include <quorl/tools/collections/impl/BagFile.hpp>
#include <quorl/tools/collections/impl/BloomFactory.hpp>
#include <quorl/tools/collections/impl/IteratorFile.hpp>
#include <quorl/tools/designpattern/impl/SubjectIterator.hpp>
#include <quorl/tools/misc/Range.hpp>
#include <quorl/tools/misc/impl/Properties.hpp>
#include <quorl/tools/storage/impl/CollectionFile.hpp>
#include <quorl/tools/storage/impl/LockHDF5.hpp>
#include <quorl/tools/storage/impl/StorageTools.hpp>

#include <algorithm>
#include <memory>
#include <mutex>
#include <span>

namespace quorl::core::kmer::impl
{

using namespace tools::collections;
using namespace tools::collections::impl;
using namespace tools::misc;
using system::impl::ScratchFolder;
using system::impl::System;
using tools::dp::IDispatcher;
using tools::dp::Iterator;
using tools::misc::impl::TimeInfoScope;
using tools::storage::impl::CollectionFile;
using tools::storage::impl::StorageTools;

namespace
{

constexpr char NAME[] = "debloom";
// loadDebloomStructures() opens the collection by the literal "cfp", so the two names must change
// together.
constexpr StepGroup STORED = {.name = NAME, .collection = "cfp", .lastProperty = "kind"};

constexpr std::size_t BATCH_SIZE = 8192;
// One for each of the four nucleotides on either side. extendSolidKmers() sizes its buffer by this
// and writes to it unchecked, so no k-mer may yield more.
constexpr std::size_t NB_NEIGHBORS = 8;
// Matches the four calls of progress.next() in storeCascade().
constexpr int NB_CASCADE_STEPS = 4;

/// Calls `select(batch)` for every batch of items, on all threads, and writes the k-mers that it returns into the
/// target.
template <typename Item, typename Type, typename Select>
void collect(IDispatcher& dispatcher, Iterator<Item>* items, Bag<Type>& target, Select select)
{
    std::mutex lock;
    dispatcher.iterateBatches(items,
                              [&](std::span<const Item> batch)
                              {
                                  // The selection runs outside the lock, so threads wait for each
                                  // other only to write. The order of the batches in the target
                                  // therefore varies from run to run.
                                  const std::vector<Type> selected = select(batch);
                                  const std::lock_guard guard(lock);
                                  target.insert(selected);
                              });
    target.flush();
}

/// Those of the k-mers for which a filter or a table gives this answer.
template <typename Type, typename Set>
std::vector<Type> answered(bool answer, Set& set, std::span<const Type> kmers)
{
    // A std::vector<bool> packs its bits and has no bool* to hand out, hence the plain array.
    const auto answers = std::make_unique<bool[]>(kmers.size());
    set.containsEach(kmers.data(), kmers.size(), answers.get());

    // A branch on the answer would often be mispredicted, so the other k-mers are written too, and overwritten.
    std::vector<Type> kept(kmers.size());
    // nbKept never exceeds i, which keeps the write in range. With k-mers A, B, C and the answers
    // yes, no, yes, a search for yes writes A to slot 0, B to slot 1, then C over B, and cuts the
    // result to A, C.
    std::size_t nbKept = 0;
    for (std::size_t i = 0; i < kmers.size(); ++i)
    {
        kept[nbKept] = kmers[i];
        nbKept += answers[i] == answer;
    }
    kept.resize(nbKept);
    return kept;
}

template <typename Type>
std::vector<Type> valuesOf(std::span<const Count<Type>> kmers)
{
    std::vector<Type> values(kmers.size());
    std::ranges::transform(kmers, values.begin(), &Count<Type>::value);
    return values;
}

template <typename Type>
void copyItems(Iterable<Type>& source, Bag<Type>& target)
{
    const Ref<Iterator<Type>> items = source.iterator();
    std::vector<Type> batch(BATCH_SIZE);
    for (bool more = true; more;)
    {
        // The batch is inserted even when get() reports the end, since that last call may still
        // have delivered items.
        more = items->get(batch);
        target.insert(batch);
    }
    target.flush();
}

} // namespace

// A memory budget of 0 is replaced by the project's memory, at least 1. The default kind is turned
// into the cascade at once, so the later steps need not know of it.
template <std::size_t span>
DebloomAlgorithm<span>::DebloomAlgorithm(Storage& storage, Iterable<Count>* solidKmers, std::size_t kmerSize,
                                         std::size_t maxMemory, std::size_t nbCores, BloomKind bloomKind,
                                         DebloomKind debloomKind, const std::string& /*name*/, IProperties* options)
    : Algorithm(NAME, static_cast<int>(nbCores), options), _storage(storage), _bloomGroup(storage.getGroup("bloom")),
      _debloomGroup(storage.getGroup(NAME)), _solidKmers(solidKmers), _kmerSize(kmerSize),
      _maxMemory(maxMemory != 0 ? maxMemory : std::max<std::uint64_t>(System::info().getMemoryProject(), 1)),
      _bloomKind(bloomKind), _debloomKind(debloomKind == DEBLOOM_DEFAULT ? DEBLOOM_CASCADING : debloomKind)
{
}

template <std::size_t span>
DebloomAlgorithm<span>::DebloomAlgorithm(Storage& storage)
    : Algorithm(NAME, 0), _storage(storage), _bloomGroup(storage.getGroup("bloom")),
      _debloomGroup(storage.getGroup(NAME))
{
    // The kind has to be known first, because loadDebloomStructures() chooses by it what to open.
    parse(_debloomGroup.getProperty(STORED.lastProperty), _debloomKind);
    loadDebloomStructures(storage);
    restoreInfo(_debloomGroup.getProperty("xml"));
}

template <std::size_t span>
void DebloomAlgorithm<span>::execute()
{
    if (!_solidKmers)
        throw system::Exception("the debloom step has no solid k-mers to read");
    tools::storage::impl::LockHDF5::refuseHolder("run the debloom step");
    STORED.refuseSecondRun<Type>(_storage);

    const Ref<IProperties> criticalStats = new tools::misc::impl::Properties;
    std::uint64_t bloomBits = 0;
    std::uint64_t criticalBits = 0;
    if (_debloomKind != DEBLOOM_NONE)
        execute_aux(criticalStats.get(), bloomBits, criticalBits);
    // This must follow execute_aux(), which writes the pieces opened here and may change the kind.
    // With DEBLOOM_NONE nothing was written, and the first filter is enough.
    loadDebloomStructures(_storage);

    const std::uint64_t bits = bloomBits + criticalBits;
    const std::uint64_t nbSolid = countItems(*_solidKmers);
    IProperties& info = *getInfo();
    info.add(1, "stats");
    info.add(2, "kind", toString(_debloomKind));
    info.add(2, "size", std::to_string(bits));
    // Without solid k-mers the ratio is given as 0 instead of dividing by zero. 12,000 bits for
    // 1000 solid k-mers give 12.
    info.add(2, "nbits_per_kmer", "%f", nbSolid != 0 ? static_cast<float>(bits) / static_cast<float>(nbSolid) : 0.0f);
    info.add(2, criticalStats.get());
    info.add(1, getTimeInfo().getProperties("time"));

    // Stored after all else, and with the kind that createCFP() settled on, since the reopening
    // constructor relies on it to find the right pieces.
    _debloomGroup.addProperty(STORED.lastProperty, toString(_debloomKind));
}

template <std::size_t span>
Collection<typename Kmer<span>::Type>* DebloomAlgorithm<span>::getCriticalKmers()
{
    return &_debloomGroup.addCollection<Type>(STORED.collection);
}

template <std::size_t span>
float DebloomAlgorithm<span>::getNbBitsPerKmer(std::size_t kmerSize, DebloomKind kind)
{
    return bloomBitsPerKmer(kmerSize, kind);
}

template <std::size_t span>
IBloom<typename Kmer<span>::Type>* DebloomAlgorithm<span>::createBloom(Iterable<Count>* solidKmers, IProperties* stats,
                                                                       std::uint64_t& bitSize)
{
    const TimeInfoScope timer(getTimeInfo(), "create_bloom_from_kmers");
    const std::uint64_t nbKmers = countItems(*solidKmers);
    const float bitsPerKmer = getNbBitsPerKmer(_kmerSize, _debloomKind);
    const auto kmers = withProgress(solidKmers->iterator(), nbKmers, "Debloom: read solid kmers              ");
    const auto builder =
        BloomBuilder<span>::sizedFor(nbKmers, bitsPerKmer, getDispatcher()->getExecutionUnitsNumber(), _bloomKind);

    // The smart pointer frees the filter if adding a statistic throws. The caller owns it after
    // release().
    std::unique_ptr<IBloom<Type>> bloom(builder.build(kmers.get(), stats));
    if (stats != nullptr)
        stats->add(0, "nbits_per_kmer", "%f", bitsPerKmer);
    // Taken from the filter itself, which has the last word on its size, and not from the size
    // that was asked for.
    bitSize = bloom->getBitSize();
    return bloom.release();
}

template <std::size_t span>
void DebloomAlgorithm<span>::loadDebloomStructures(Storage& /*storage*/)
{
    using namespace debruijn::impl;
    using Piece = Ref<Container<Type>>;

    // Each piece is held by a Ref while the others load, so a failing load frees those already
    // opened.
    const Piece bloom = StorageTools::loadBloom<Type>(_bloomGroup, "bloom");
    if (_debloomKind == DEBLOOM_NONE)
        return setDebloomStructures(new ContainerNodeNoCFP<Type>(bloom.get()));

    if (_debloomKind == DEBLOOM_ORIGINAL)
    {
        const Piece falsePositives = StorageTools::loadContainer<Type>(_debloomGroup, "cfp");
        return setDebloomStructures(new ContainerNode<Type>(bloom.get(), falsePositives.get()));
    }

    // These names are the ones under which storeCascade() saves its levels, and the order of the
    // levels is that of the constructor's arguments.
    const Piece level2 = StorageTools::loadBloom<Type>(_debloomGroup, "bloom2");
    const Piece level3 = StorageTools::loadBloom<Type>(_debloomGroup, "bloom3");
    const Piece level4 = StorageTools::loadBloom<Type>(_debloomGroup, "bloom4");
    const Piece finalSet = StorageTools::loadContainer<Type>(_debloomGroup, "cfp");
    setDebloomStructures(
        new ContainerNodeCascading<Type>(bloom.get(), level2.get(), level3.get(), level4.get(), finalSet.get()));
}

template <std::size_t span>
void DebloomAlgorithm<span>::execute_aux(IProperties* stats, std::uint64_t& bloomBits, std::uint64_t& criticalBits)
{
    // Declared before the files in it, so that it is destroyed after them.
    const ScratchFolder scratch;
    CollectionFile<Type> falsePositives(scratch / "cfp");
    Ref<Collection<Type>> candidates = new CollectionFile<Type>(scratch / "debloom");
    {
        // The filter is gone before the table of the subtraction takes its memory.
        const Ref<IBloom<Type>> bloom = StorageTools::loadBloom<Type>(_bloomGroup, "bloom");
        bloomBits = bloom->getBitSize();
        extendSolidKmers(*bloom, candidates->bag());
    }
    // The reference is moved, not shared, so that the subtraction can let go of the candidates as
    // soon as it has replaced them.
    subtractSolidKmers(std::move(candidates), scratch, falsePositives.bag());

    const TimeInfoScope timer(getTimeInfo(), "cascading");
    createCFP(&falsePositives, stats, criticalBits);
}

template <std::size_t span>
void DebloomAlgorithm<span>::extendSolidKmers(Container<Type>& bloom, Bag<Type>* output)
{
    const TimeInfoScope timer(getTimeInfo(), "fill_debloom_file");
    const typename Kmer<span>::ModelCanonical model(_kmerSize);

    collect(*getDispatcher(), readSolidKmers("Debloom: build extension               ").get(), *output,
            [&](std::span<const Count> kmers)
            {
                // A batch of 1000 k-mers gets 8000 slots. A neighbour shared by several solid
                // k-mers is written once for each of them, and nothing here removes the repeats.
                std::vector<Type> neighbors(NB_NEIGHBORS * kmers.size());
                Type* next = neighbors.data();
                for (const Count& kmer : kmers)
                    model.iterateNeighbors(kmer.value, [&](const Type& neighbor) { *next++ = neighbor; });
                // A Bloom filter never rejects what was inserted, so the accepted neighbours
                // include the solid ones, which subtractSolidKmers() takes out again.
                return answered<Type>(true, bloom, neighbors);
            });
}

// Removes the solid k-mers from the candidates in as many rounds as the table needs to hold them
// all in turn. Each full table filters the candidates into a new file, which is the input of the
// next round. With 2500 solid k-mers and room for 1000, two rounds write the files debloom2 and
// debloom3, and the last 500 k-mers filter debloom3 into the result.
template <std::size_t span>
void DebloomAlgorithm<span>::subtractSolidKmers(Ref<Collection<Type>> candidates, const ScratchFolder& scratch,
                                                Bag<Type>* rest)
{
    const TimeInfoScope timer(getTimeInfo(), "finalize_debloom_file");
    Hash16<Type> table(_maxMemory, countItems(*_solidKmers));

    // Starts at 1 because execute_aux() has made the first file, named without a number.
    std::size_t nbFiles = 1;
    const auto kmers = readSolidKmers("Debloom: finalization                  ");
    std::vector<Count> batch;
    for (bool more = true; more;)
    {
        // The batch is cut to the room left, so the table can reach its limit but not pass it.
        batch.resize(std::min<std::uint64_t>(BATCH_SIZE, table.getMaxNbKeys() - table.getNbKeys()));
        more = kmers->get(batch);
        table.insertDistinct(valuesOf<Type>(batch));
        if (table.getNbKeys() >= table.getMaxNbKeys())
        {
            const Ref<Collection<Type>> fewer =
                new CollectionFile<Type>(scratch / ("debloom" + std::to_string(++nbFiles)));
            end_debloom_partition(table, candidates->iterator(), fewer->bag());
            // The old file is removed only after the round has read it to its end. Dropping it
            // here keeps the scratch space to about two generations of candidates.
            const Ref<Collection<Type>> done = std::exchange(candidates, fewer);
            system::impl::cleanUp([&] { done->remove(); });
        }
    }
    // This round also runs when the table is empty, as after a number of solid k-mers that fills
    // it exactly. It then just copies the remaining candidates into the result.
    end_debloom_partition(table, candidates->iterator(), rest);
    system::impl::cleanUp([&] { candidates->remove(); });
}

template <std::size_t span>
void DebloomAlgorithm<span>::end_debloom_partition(Hash16<Type>& table, Iterator<Type>* input, Bag<Type>* output)
{
    // Keeps the bag alive until collect() has flushed it, even if the caller holds no reference.
    const Ref<Bag<Type>> held = output;
    // The threads only read the table here. A candidate that it does not hold stays in for the
    // next round.
    collect(*getDispatcher(), input, *output,
            [&](std::span<const Type> candidates) { return answered(false, table, candidates); });
    // Makes room for the next solid k-mers, as the caller sizes its batches by the keys still in
    // the table.
    table.clear();
}

template <std::size_t span>
void DebloomAlgorithm<span>::createCFP(Collection<Type>* falsePositives, IProperties* stats, std::uint64_t& bits)
{
    tools::dp::impl::SubjectIterator<int> progress(
        new Range<int>::Iterator({1, NB_CASCADE_STEPS}), 1,
        createIteratorListener(NB_CASCADE_STEPS, "Debloom: cascading                     "));
    progress.first();

    const std::uint64_t nbFalsePositives = countItems(*falsePositives);
    // A cascade over nothing would be of no use, so an empty plain set is stored. The change of
    // the member also reaches execute(), which loads and records this kind.
    if (nbFalsePositives == 0)
        _debloomKind = DEBLOOM_ORIGINAL;

    if (_debloomKind == DEBLOOM_CASCADING)
    {
        bits = storeCascade(*falsePositives, *stats, progress);
        return;
    }
    copyItems<Type>(*falsePositives, *getCriticalKmers());
    // The plain set is counted at the full width of its values: 1000 of them at 64 bits would be
    // 64,000 bits.
    bits = nbFalsePositives * Type::NB_BITS;
    stats->add(1, "size", std::to_string(bits));
}

// Stores the false positives as three filters and an exact set. Level 2 takes the false positives,
// level 3 the solid k-mers that level 2 accepts, level 4 the false positives that level 3 accepts,
// and the set the solid k-mers of level 3 that level 4 accepts. Each pass needs the level before
// it complete: a solid k-mer tested against a half-filled level 2 could be missing from level 3
// although the finished level 2 accepts it.
template <std::size_t span>
std::uint64_t DebloomAlgorithm<span>::storeCascade(Iterable<Type>& falsePositives, IProperties& stats,
                                                   Iterator<int>& progress)
{
    // The smallest k-mers have no bits of their own, yet a level needs one to be a filter.
    const float bitsPerKmer = getNbBitsPerKmer(_kmerSize, DEBLOOM_CASCADING);
    const auto newLevel = [&](std::uint64_t nbItems) -> Ref<IBloom<Type>>
    {
        // A level for no items is sized for one, so that it can still be made, saved and asked.
        const std::uint64_t bitSize = bloomBitSize(std::max<std::uint64_t>(nbItems, 1), bitsPerKmer);
        return BloomFactory::createBloom<Type>(_bloomKind, std::max<std::uint64_t>(bitSize, 1),
                                               std::max<std::size_t>(bloomNbHash(bitsPerKmer), 1));
    };

    // Each level holds what the one before accepts in error: false positives and solid k-mers in turns.
    const std::uint64_t nbFalsePositives = countItems(falsePositives);
    // Levels 3 and 4 are sized by the expected number of errors, as the real one is known only
    // once they are filled. For k-mers of size 31, with 1000 false positives and 10,000 solid
    // k-mers, the levels are made for 1000, 559 and 56 items, with 6034, 3373 and 337 bits asked
    // for.
    const auto level2 = newLevel(nbFalsePositives);
    const auto level3 = newLevel(bloomFalsePositives(countItems(*_solidKmers), bitsPerKmer));
    const auto level4 = newLevel(bloomFalsePositives(nbFalsePositives, bitsPerKmer));

    getDispatcher()->iterateBatches(falsePositives.iterator(),
                                    [&](std::span<const Type> kmers) { level2->insert(kmers.data(), kmers.size()); });
    progress.next();

    const ScratchFolder scratch;
    CollectionFile<Type> level3Kmers(scratch / "t2_kmers");
    // The accepted k-mers go both into level 3 and into a file, because a filter cannot list what
    // it holds and the last pass has to go through them again.
    collect(*getDispatcher(), _solidKmers->iterator(), level3Kmers,
            [&](std::span<const Count> kmers)
            {
                std::vector<Type> accepted = answered<Type>(true, *level2, valuesOf(kmers));
                level3->insert(accepted);
                return accepted;
            });
    progress.next();

    getDispatcher()->iterateBatches(falsePositives.iterator(), [&](std::span<const Type> kmers)
                                    { level4->insert(answered(true, *level3, kmers)); });
    progress.next();

    // What level 4 accepts here is in error, since it was filled with false positives only. The
    // set is exact, so it ends the chain without further errors.
    std::vector<Type> finalSet;
    const Ref<Iterator<Type>> kmers = level3Kmers.iterator();
    for (kmers->first(); !kmers->isDone(); kmers->next())
    {
        if (level4->contains(kmers->item()))
            finalSet.push_back(kmers->item());
    }
    // The threads wrote the file in no fixed order, and sorting gives the stored set one that does
    // not depend on them.
    std::sort(finalSet.begin(), finalSet.end());
    Collection<Type>& stored = *getCriticalKmers();
    stored.insert(finalSet);
    stored.flush();
    progress.next();

    // The listener hears of the end when it is asked for.
    progress.isDone();

    const std::uint64_t setBits = finalSet.size() * Type::NB_BITS;
    const std::uint64_t bits = level2->getBitSize() + level3->getBitSize() + level4->getBitSize() + setBits;
    stats.add(0, "cfp", std::to_string(bits));
    // The first pair is spelled out to give the list its type, which the braced ones then follow.
    for (const auto& [name, level] : {std::pair("bloom2", level2), {"bloom3", level3}, {"bloom4", level4}})
    {
        StorageTools::saveBloom(_debloomGroup, name, level.get());
        stats.add(1, name, std::to_string(level->getBitSize()));
    }
    stats.add(1, "set", std::to_string(setBits));
    return bits;
}

// Each call starts a new pass over the solid k-mers, so the extension and the subtraction both see
// them from the beginning.
template <std::size_t span>
Ref<Iterator<typename Kmer<span>::Count>> DebloomAlgorithm<span>::readSolidKmers(const char* message)
{
    const std::uint64_t nbKmers = countItems(*_solidKmers);
    return withProgress(_solidKmers->iterator(), nbKmers, message);
}

// The members are defined in this source file, so a further span needs its own line here before
// others can link to it.
template class DebloomAlgorithm<32>;
template class DebloomAlgorithm<64>;
template class DebloomAlgorithm<96>;
template class DebloomAlgorithm<128>;

} // namespace quorl::core::kmer::impl
