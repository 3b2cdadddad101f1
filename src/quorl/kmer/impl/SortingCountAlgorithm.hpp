#pragma once

#include <quorl/bank/IBank.hpp>
#include <quorl/kmer/impl/CountingPlan.hpp>
#include <quorl/kmer/impl/Kmer.hpp>
#include <quorl/tools/misc/IHistogram.hpp>
#include <quorl/tools/misc/impl/Algorithm.hpp>
#include <quorl/tools/storage/impl/Storage.hpp>

namespace quorl::core::kmer::impl
{

/// Counts the canonical k-mers of a bank on disk, within a memory and a disk budget.
///
/// Each pass over the bank spreads its share of the k-mers over partition files in a scratch folder, which are then
/// counted in memory. The storage group "zrk" receives the solid k-mers (those seen at least as often as the
/// threshold), the histogram of all abundances and the cutoff that it suggests. The storage must outlive the algorithm.
template <std::size_t span>
class SortingCountAlgorithm : public tools::misc::impl::Algorithm
{
public:
    using Type = typename Kmer<span>::Type;
    using Count = typename Kmer<span>::Count;
    using Storage = tools::storage::impl::Storage;

    /// A counting to be executed once, which holds the bank. The budgets are in MB; they and the number of cores are
    /// chosen from the machine when 0. The prefix and the histogram's name have no effect.
    SortingCountAlgorithm(Storage* storage, bank::IBank* bank, std::size_t kmerSize, std::size_t abundance,
                          std::uint32_t maxMemory = 0, std::uint64_t maxDiskSpace = 0, std::size_t nbCores = 0,
                          std::size_t partitionType = 0, const std::string& prefix = "tmp.",
                          const std::string& histogramUri = "histogram", tools::misc::IProperties* options = nullptr);

    /// Reopens the solid k-mers and the information of an earlier counting. Throws Exception unless the storage holds a
    /// finished one, which item files never do.
    explicit SortingCountAlgorithm(Storage& storage);

    /// An algorithm that is of use only once another is assigned to it.
    SortingCountAlgorithm();

    /// Takes over the other's parameters and results, but keeps its own properties and dispatcher.
    SortingCountAlgorithm& operator=(const SortingCountAlgorithm& other);

    /// Returns only when every k-mer is counted and stored; any failure throws Exception. No scratch file remains.
    /// A storage that holds the result of another counting is refused before anything is written.
    void execute() override;

    /// The solid k-mers with their abundances, in no particular order. The storage holds the collection.
    tools::collections::Collection<Count>* getSolidKmers() { return _state.solidKmers; }

protected:
    /// Settles the budgets, the passes and the partitions, and records them.
    void configure(bank::IBank* bank);

    /// The two steps of a pass.
    void fillPartitions(std::size_t pass, tools::dp::Iterator<bank::Sequence>* sequences);
    void fillSolidKmers(tools::collections::Bag<Count>* solidKmers);

    /// The sizes of the consecutive groups of partitions that are counted together.
    std::vector<std::size_t> getNbCoresList() const;

    void setBank(bank::IBank* bank) { _state.bank = bank; }
    void setProgress(tools::dp::IteratorListener* progress) { _state.progress = progress; }
    void setHistogram(tools::misc::IHistogram* histogram) { _state.histogram = histogram; }
    void setPartitionsStorage(Storage* storage) { _state.partitionsStorage = storage; }
    void setPartitions(tools::storage::impl::Partition<Type>* partitions) { _state.partitions = partitions; }
    void setSolidKmers(tools::storage::impl::CollectionNode<Count>* solidKmers) { _state.solidKmers = solidKmers; }

private:
    void runPasses();

    /// A command that sorts the partition if it fits into that many bytes, else one that hashes it.
    std::unique_ptr<tools::dp::ICommand> makeCommand(tools::collections::Bag<Count>* solidKmers,
                                                     tools::collections::Iterable<Type>& partition,
                                                     system::ISynchronizer* lock, std::uint64_t memoryShare,
                                                     std::size_t nbThreads);

    /// Removes the partition files and lets them go. A file that stays is told, not thrown: the counting is done or
    /// has failed for another reason by then.
    void dropPartitions() noexcept;
    void saveHistogram();
    void recordStatistics();

    /// All that assignment copies.
    struct State
    {
        Storage* storage = nullptr;
        Ref<bank::IBank> bank;
        std::uint64_t threshold = 0;
        CountingDemand demand;
        CountingPlan plan;

        tools::storage::impl::CollectionNode<Count>* solidKmers = nullptr;
        tools::collections::Bag<tools::misc::IHistogram::Entry>* histogramEntries = nullptr;
        Ref<tools::misc::IHistogram> histogram;
        unsigned long long nbDistinctKmers = 0;

        bool hasCounted = false;
        std::size_t pass = 0;
        std::string scratchPath;
        Ref<Storage> partitionsStorage;
        Ref<tools::storage::impl::Partition<Type>> partitions;
        Ref<tools::dp::IteratorListener> progress;
    };

    State _state;
};

} // namespace quorl::core::kmer::impl
