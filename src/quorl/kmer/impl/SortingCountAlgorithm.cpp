/*
 * Counts k-mers in passes, each of which writes its share of them to partition files and then
 * counts those files in groups of commands. execute() keeps a fixed order: check the
 * preconditions, plan, count, store the histogram, record the statistics and mark the group as
 * finished. The steps hand their results on through _state, which holds the plan, the current
 * partitions, the histogram and the number of distinct k-mers. The commands of a group share one
 * lock and divide the memory budget among them.
 */
#include <quorl/kmer/impl/SortingCountAlgorithm.hpp>

#include <quorl/kmer/impl/FillPartitions.hpp>
#include <quorl/kmer/impl/PartitionsCommand.hpp>
#include <quorl/kmer/impl/StepGroup.hpp>
#include <quorl/system/impl/Host.hpp>
#include <quorl/system/impl/ScratchFolder.hpp>
#include <quorl/system/impl/System.hpp>
#include <quorl/tools/math/NativeInt.hpp>
#include <quorl/tools/misc/impl/Histogram.hpp>
#include <quorl/tools/storage/impl/LockHDF5.hpp>

#include <algorithm>

namespace quorl::core::kmer::impl
{

using bank::IBank;
using bank::Sequence;
using system::MBYTE;
using system::impl::System;
using tools::dp::ICommand;
using tools::dp::Iterator;
using tools::misc::IHistogram;
using tools::misc::IProperties;
using tools::misc::impl::TimeInfoScope;
using tools::storage::impl::Group;

namespace
{

/// The algorithm's name, which is also that of its storage group.
constexpr char NAME[] = "zrk";
// isFinished() takes a non-empty "kmer_size" as the sign of a finished run, so this property has
// to be written after all other results.
constexpr StepGroup STORED = {.name = NAME, .collection = "solid", .lastProperty = "kmer_size"};

constexpr std::uint64_t HISTOGRAM_LENGTH = 10000;
constexpr std::size_t SEQUENCES_PER_BATCH = 15000;

/// The budget in MB of a machine that claims to have no free memory.
constexpr std::uint64_t FALLBACK_MEMORY = 1000;

// The number becomes a collection with a single item.
void storeNumber(Group& group, const std::string& name, std::uint64_t number)
{
    auto& collection = group.addCollection<tools::math::NativeInt64>(name);
    collection.insert(number);
    collection.flush();
}

} // namespace

// Only notes the demand; the plan waits for configure(). The collection of solid k-mers is added
// here, before execute() looks for an earlier result, so refuseSecondRun() has to test for items
// and not just for the collection.
template <std::size_t span>
SortingCountAlgorithm<span>::SortingCountAlgorithm(Storage* storage, IBank* bank, std::size_t kmerSize,
                                                   std::size_t abundance, std::uint32_t maxMemory,
                                                   std::uint64_t maxDiskSpace, std::size_t nbCores,
                                                   std::size_t partitionType, const std::string& /*prefix*/,
                                                   const std::string& /*histogramUri*/, IProperties* options)
    : Algorithm(NAME, static_cast<int>(nbCores), options)
{
    setBank(bank);
    _state.storage = storage;
    _state.threshold = abundance;
    _state.demand = {.kmerSize = kmerSize,
                     .valueSize = sizeof(Type),
                     .recordSize = sizeof(Count),
                     .maxMemory = maxMemory,
                     .maxDiskSpace = maxDiskSpace,
                     .partitionType = partitionType};

    Group& group = storage->getGroup(NAME);
    setSolidKmers(&group.addCollection<Count>(STORED.collection));
    _state.histogramEntries = group.addCollection<IHistogram::Entry>("histogram").bag();
    // The histogram gets the bag of its entries now, but they are written only when
    // saveHistogram() calls save().
    setHistogram(new tools::misc::impl::Histogram(HISTOGRAM_LENGTH, _state.histogramEntries));
}

// Sets neither a bank nor _state.storage, so execute() refuses to run on a reopened counting.
template <std::size_t span>
SortingCountAlgorithm<span>::SortingCountAlgorithm(Storage& storage) : SortingCountAlgorithm()
{
    Group& group = STORED.reopen(storage);
    setSolidKmers(&group.addCollection<Count>(STORED.collection));
    restoreInfo(group.getProperty("xml"));
}

template <std::size_t span>
SortingCountAlgorithm<span>::SortingCountAlgorithm() : Algorithm(NAME, 0)
{
}

template <std::size_t span>
SortingCountAlgorithm<span>& SortingCountAlgorithm<span>::operator=(const SortingCountAlgorithm& other)
{
    // hasCounted is copied too: the copy of an algorithm that has run cannot be executed either.
    _state = other._state;
    return *this;
}

template <std::size_t span>
void SortingCountAlgorithm<span>::execute()
{
    // This check comes first because an algorithm without a bank may have a null storage as well,
    // which is dereferenced further down.
    if (!_state.bank)
        throw system::Exception("the k-mer counting has no bank to read");
    tools::storage::impl::LockHDF5::refuseHolder("count k-mers");
    // A count in a hash table stops at the maximum, so a higher threshold could be met by a sorted
    // partition but never by a hashed one.
    if (_state.threshold > PartitionsCommand<span>::MAX_THRESHOLD)
        throw system::Exception("an abundance threshold of %llu is above %llu, the largest count of a k-mer",
                                static_cast<unsigned long long>(_state.threshold),
                                static_cast<unsigned long long>(PartitionsCommand<span>::MAX_THRESHOLD));
    STORED.refuseSecondRun<Count>(*_state.storage);
    // Catches what the storage does not show: a run that failed, or that found no solid k-mer, may
    // already have added to the histogram and to the number of distinct k-mers.
    if (_state.hasCounted)
        throw system::Exception("a k-mer counting can be executed only once");

    configure(_state.bank.get());
    runPasses();
    // The next step has the same budget, and would get it on top of what the threads of this one have freed.
    system::impl::host::releaseFreedMemory();
    saveHistogram();
    recordStatistics();
    // If an earlier step throws, this property stays unset and reopen() refuses the group.
    _state.storage->getGroup(NAME).addProperty(STORED.lastProperty, std::to_string(_state.demand.kmerSize));
}

template <std::size_t span>
void SortingCountAlgorithm<span>::configure(IBank* bank)
{
    CountingDemand& demand = _state.demand;
    std::uint64_t longestSequence = 0;
    bank->estimate(demand.nbSequences, demand.nbNucleotides, longestSequence);
    // In KB, whereas the memory and disk budgets are in MB.
    demand.freeDiskSpace = System::file().getAvailableSpace(System::file().getCurrentDirectory()) / system::KBYTE;
    demand.maxOpenFiles = System::file().getMaxFilesNumber();
    // The number comes from the dispatcher and not from the constructor's argument, which may be
    // 0.
    demand.nbCores = getDispatcher()->getExecutionUnitsNumber();
    // A budget of 0 is replaced by the system's proposal, and if that is 0 too, by
    // FALLBACK_MEMORY. The plan must not be made before this is settled.
    if (demand.maxMemory == 0)
        demand.maxMemory = System::info().getMemoryProject();
    if (demand.maxMemory == 0)
        demand.maxMemory = FALLBACK_MEMORY;

    // The reference is bound to _state.plan, the result of the assignment, and not to the
    // temporary on the right.
    const CountingPlan& plan = _state.plan = CountingPlan(demand);

    // Volumes are whole MB, rounded down, so a bank of 1500000 nucleotides is recorded as 1 and a
    // very small one as 0.
    const std::pair<const char*, std::uint64_t> entries[] = {
        {"kmer_size", demand.kmerSize},
        {"abundance", _state.threshold},
        {"available_space", demand.freeDiskSpace},
        {"bank_size", demand.nbNucleotides / MBYTE},
        {"sequence_number", demand.nbSequences},
        {"sequence_volume", demand.nbNucleotides / MBYTE},
        {"kmers_number", plan.nbKmers},
        {"kmers_volume", plan.kmersVolume},
        {"max_disk_space", plan.maxDiskSpace},
        {"max_memory", demand.maxMemory},
        {"nb_passes", plan.nbPasses},
        {"nb_partitions", plan.nbPartitions},
        {"nb_bits_per_kmer", Type::NB_BITS},
        {"nb_cores", demand.nbCores},
        {"partition_type", demand.partitionType},
    };
    getInfo()->add(1, "config");
    for (const auto& [key, value] : entries)
        getInfo()->add(2, key, std::to_string(value));
}

template <std::size_t span>
void SortingCountAlgorithm<span>::runPasses()
{
    const Ref<Iterator<Sequence>> sequences = _state.bank->iterator();

    // Every k-mer is reported twice, once by each step.
    setProgress(createIteratorListener(2 * _state.plan.kmersVolume * MBYTE / sizeof(Type), "counting kmers"));
    _state.progress->init();

    // Declared outside the try block so that the folder outlives the partition files: both ways
    // out call dropPartitions() before it is destroyed.
    const system::impl::ScratchFolder scratch;
    _state.scratchPath = scratch.getPath();
    // Set before the first pass, so that a run which fails halfway cannot be repeated on top of
    // its partial counts.
    _state.hasCounted = true;
    try
    {
        // The pass is kept in _state because fillSolidKmers() reads it for its progress message.
        for (_state.pass = 0; _state.pass < _state.plan.nbPasses; ++_state.pass)
        {
            fillPartitions(_state.pass, sequences.get());
            fillSolidKmers(_state.solidKmers->bag());
        }
    }
    catch (...)
    {
        // A deleted file takes its space for as long as it is open.
        dropPartitions();
        throw;
    }
    // fillPartitions() drops the files of the pass before it, so only those of the last pass are
    // left here.
    dropPartitions();
    _state.progress->finish();
}

template <std::size_t span>
void SortingCountAlgorithm<span>::fillPartitions(std::size_t pass, Iterator<Sequence>* sequences)
{
    const TimeInfoScope timer(getTimeInfo(), "fill_partitions");
    const typename Kmer<span>::ModelCanonical model(_state.demand.kmerSize);
    const std::size_t nbPasses = _state.plan.nbPasses;

    // The old files go before new ones are created, so the disk never has to hold the partitions
    // of two passes.
    dropPartitions();
    setPartitionsStorage(new Storage(tools::storage::impl::STORAGE_FILE, "partitions", false, _state.scratchPath));
    setPartitions(&_state.partitionsStorage->getRoot().template addPartition<Type>("parts", _state.plan.nbPartitions));

    _state.progress->setMessage("ZRK: Pass %zu/%zu, Step 1: partitioning    ", pass + 1, nbPasses);
    getDispatcher()->iterate(sequences,
                             FillPartitions<span>(model, nbPasses, pass, *_state.partitions, _state.progress.get(),
                                                  _state.plan.bufferLength),
                             SEQUENCES_PER_BATCH);
    // Step 2 reads the partitions back, so no k-mer may still wait in a buffer.
    _state.partitions->flush();
}

template <std::size_t span>
void SortingCountAlgorithm<span>::fillSolidKmers(tools::collections::Bag<Count>* solidKmers)
{
    const TimeInfoScope timer(getTimeInfo(), "fill_solid_kmers");
    _state.progress->setMessage("ZRK: Pass %zu/%zu, Step 2: counting kmers  ", _state.pass + 1,
                                static_cast<std::size_t>(_state.plan.nbPasses));

    // Runs on across the groups. Their sizes add up to the number of partitions, so each partition
    // is counted exactly once per pass.
    std::size_t nextPartition = 0;
    for (const std::size_t groupSize : getNbCoresList())
    {
        // The groups run one after the other, so only the members of one group divide the budget:
        // with 8000 MB, each of 4 commands gets 2000 MB.
        const std::uint64_t memoryShare = _state.demand.maxMemory * MBYTE / groupSize;
        const Ref<system::ISynchronizer> lock = System::thread().newSynchronizer();

        // A group smaller than the number of cores lends the cores that it leaves to the sorts.
        const std::size_t nbThreadsEach = std::max<std::size_t>(_state.demand.nbCores / groupSize, 1);

        // Owned here until all exist, since only the dispatcher releases fresh commands.
        std::vector<std::unique_ptr<ICommand>> made;
        while (made.size() < groupSize)
            made.push_back(
                makeCommand(solidKmers, (*_state.partitions)[nextPartition++], lock.get(), memoryShare, nbThreadsEach));

        // Allocated while `made` still owns the commands. If this throws they are freed, and the
        // release below cannot throw.
        std::vector<ICommand*> commands(groupSize);
        std::ranges::transform(made, commands.begin(), [](auto& command) { return command.release(); });
        getDispatcher()->dispatchCommands(commands);

        // The commands delivered their last k-mers while they were destroyed, where nothing can be thrown.
        solidKmers->flush();
    }
}

template <std::size_t span>
std::unique_ptr<ICommand> SortingCountAlgorithm<span>::makeCommand(tools::collections::Bag<Count>* solidKmers,
                                                                   tools::collections::Iterable<Type>& partition,
                                                                   system::ISynchronizer* lock,
                                                                   std::uint64_t memoryShare, std::size_t nbThreads)
{
    // Sorting needs room for every occurrence, a table only for the distinct values. With items of
    // 16 bytes, 100 million of them take 1600 MB: they are sorted within a share of 2000 MB and
    // hashed within one of 1000 MB.
    if (countItems(partition) * sizeof(Type) < memoryShare)
        return std::make_unique<PartitionsByVectorCommand<span>>(solidKmers, partition, _state.histogram.get(), lock,
                                                                 _state.nbDistinctKmers, _state.threshold,
                                                                 _state.progress.get(), nbThreads);
    // The whole share becomes the table. The lent threads are not used here, as only the sort can
    // employ them.
    return std::make_unique<PartitionsByHashCommand<span>>(solidKmers, partition, _state.histogram.get(), lock,
                                                           _state.nbDistinctKmers, _state.threshold,
                                                           _state.progress.get(), memoryShare);
}

// With 10 partitions and 4 cores the sizes are 4, 4 and 2; each command of the last group then
// gets twice the memory and two threads. The number of cores must be at least 1, or the loop would
// not advance.
template <std::size_t span>
std::vector<std::size_t> SortingCountAlgorithm<span>::getNbCoresList() const
{
    std::vector<std::size_t> sizes;
    for (std::uint64_t left = _state.plan.nbPartitions; left > 0; left -= sizes.back())
        sizes.push_back(std::min(left, _state.demand.nbCores));
    return sizes;
}

template <std::size_t span>
void SortingCountAlgorithm<span>::dropPartitions() noexcept
{
    // There is no storage before the first pass or after an earlier call, so calling this again
    // does no harm. The files are removed while the storage object still exists.
    if (_state.partitionsStorage)
        system::impl::cleanUp([this] { _state.partitionsStorage->remove(); });
    // The partitions are let go before the storage that they were made from.
    setPartitions(nullptr);
    setPartitionsStorage(nullptr);
}

template <std::size_t span>
void SortingCountAlgorithm<span>::saveHistogram()
{
    IHistogram& histogram = *_state.histogram;
    histogram.save();
    _state.histogramEntries->flush();

    // Must precede the two getters below. The cutoff is only a suggestion stored beside the
    // result: the solid k-mers were already chosen by _state.threshold.
    histogram.compute_threshold();
    Group& group = _state.storage->getGroup(NAME);
    storeNumber(group, "cutoff", histogram.get_solid_cutoff());
    storeNumber(group, "nbsolidsforcutoff", histogram.get_nbsolids_auto());
}

template <std::size_t span>
void SortingCountAlgorithm<span>::recordStatistics()
{
    // Complete only now, since the commands add their numbers to it as they finish.
    const std::uint64_t nbDistinct = _state.nbDistinctKmers;
    const std::uint64_t nbSolid = countItems(*_state.solidKmers->iterable());

    IProperties& info = *getInfo();
    info.add(1, "stats");
    info.add(2, "kmers_nb_valid", std::to_string(nbDistinct));
    info.add(2, "kmers_nb_solid", std::to_string(nbSolid));
    info.add(2, "kmers_nb_weak", std::to_string(nbDistinct - nbSolid));
    // Without any k-mer the share would be 0 divided by 0, so the entry is left out. With 1000
    // distinct and 250 solid k-mers it is 75.0.
    if (nbDistinct != 0)
        info.add(2, "kmers_percent_weak", "%.1f", 100.0 - 100.0 * nbSolid / nbDistinct);
    info.add(1, getTimeInfo().getProperties("time"));
}

// The members are defined here and not in the header, so another span needs a line of its own.
template class SortingCountAlgorithm<32>;
template class SortingCountAlgorithm<64>;
template class SortingCountAlgorithm<96>;
template class SortingCountAlgorithm<128>;

} // namespace quorl::core::kmer::impl
