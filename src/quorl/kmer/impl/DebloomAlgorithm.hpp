#pragma once

#include <quorl/debruijn/IContainerNode.hpp>
#include <quorl/kmer/impl/Kmer.hpp>
#include <quorl/system/impl/ScratchFolder.hpp>
#include <quorl/tools/collections/impl/Hash16.hpp>
#include <quorl/tools/collections/impl/IBloom.hpp>
#include <quorl/tools/misc/Kinds.hpp>
#include <quorl/tools/misc/impl/Algorithm.hpp>
#include <quorl/tools/storage/impl/Storage.hpp>

namespace quorl::core::kmer::impl
{

/// Makes the stored Bloom filter exact for whoever walks the graph, and gives the graph its node container.
///
/// A walk only ever asks about neighbours of solid k-mers. Those that the filter accepts without their being solid are
/// its critical false positives. The kind "original" stores them in the group "debloom" as they are; "cascading" tells
/// them from the solid k-mers with three further filters and a small set; "none" leaves them in. The storage must
/// outlive the algorithm.
template <std::size_t span>
class DebloomAlgorithm : public tools::misc::impl::Algorithm
{
public:
    using Type = typename Kmer<span>::Type;
    using Count = typename Kmer<span>::Count;
    using Storage = tools::storage::impl::Storage;
    using IProperties = tools::misc::IProperties;

    /// A step to be executed once, after the Bloom step on the same storage. It holds the solid k-mers. The memory
    /// budget is in MB; it and the number of cores are chosen from the machine when 0. The name has no effect.
    DebloomAlgorithm(Storage& storage, tools::collections::Iterable<Count>* solidKmers, std::size_t kmerSize,
                     std::size_t maxMemory = 0, std::size_t nbCores = 0,
                     tools::misc::BloomKind bloomKind = tools::misc::BLOOM_DEFAULT,
                     tools::misc::DebloomKind debloomKind = tools::misc::DEBLOOM_DEFAULT,
                     const std::string& name = "debloom", IProperties* options = nullptr);

    /// Loads the node container and the information of an earlier run. Throws Exception when a piece is missing.
    explicit DebloomAlgorithm(Storage& storage);

    /// Stores the result and loads the node container from it; any failure throws Exception. No scratch file remains.
    /// Without any critical false positive the kind becomes "original". A storage that holds the result of another run
    /// is refused before anything is written.
    void execute() override;

    /// Null until `execute` has returned. No reference is taken for the caller.
    debruijn::IContainerNode<Type>* getContainerNode() { return _containerNode.get(); }

    /// A new node over the stored set, which the storage holds: the critical false positives, each as often as a solid
    /// k-mer leads to it, or for a cascade the solid k-mers that pass all its filters.
    tools::collections::Collection<Type>* getCriticalKmers();

    /// The bits for each solid k-mer that the Bloom step should spend ahead of that kind of debloom.
    static float getNbBitsPerKmer(std::size_t kmerSize, tools::misc::DebloomKind kind);

    /// A new filter of the k-mers, sized by `getNbBitsPerKmer`, which the caller owns.
    virtual tools::collections::impl::IBloom<Type>* createBloom(tools::collections::Iterable<Count>* solidKmers,
                                                                IProperties* stats, std::uint64_t& bitSize);

    void setSolidIterable(tools::collections::Iterable<Count>* solidKmers) { _solidKmers = solidKmers; }
    void setDebloomStructures(debruijn::IContainerNode<Type>* containerNode) { _containerNode = containerNode; }

protected:
    /// Assembles the node container from what is stored.
    void loadDebloomStructures(Storage& storage);

    /// Finds and stores the critical false positives, and tells the bits that the filter and they take.
    void execute_aux(IProperties* stats, std::uint64_t& bloomBits, std::uint64_t& criticalBits);

    /// Copies the candidates that the table lacks into the output, then empties the table. Fresh arguments are deleted.
    void end_debloom_partition(tools::collections::impl::Hash16<Type>& table, tools::dp::Iterator<Type>* input,
                               tools::collections::Bag<Type>* output);

    /// Stores the critical false positives in the form of the debloom kind.
    void createCFP(tools::collections::Collection<Type>* falsePositives, IProperties* stats, std::uint64_t& bits);

private:
    /// Writes the neighbours of the solid k-mers that the filter accepts into a bag.
    void extendSolidKmers(tools::collections::Container<Type>& bloom, tools::collections::Bag<Type>* output);

    /// Copies the candidates that are not solid into a bag, with the help of further files, and removes them.
    void subtractSolidKmers(Ref<tools::collections::Collection<Type>> candidates,
                            const system::impl::ScratchFolder& scratch, tools::collections::Bag<Type>* rest);

    /// Stores the cascade and returns its bits. `progress` is stepped four times.
    std::uint64_t storeCascade(tools::collections::Iterable<Type>& falsePositives, IProperties& stats,
                               tools::dp::Iterator<int>& progress);

    Ref<tools::dp::Iterator<Count>> readSolidKmers(const char* message);

    Storage& _storage;
    tools::storage::impl::Group& _bloomGroup;
    tools::storage::impl::Group& _debloomGroup;
    Ref<tools::collections::Iterable<Count>> _solidKmers;
    std::size_t _kmerSize = 0;
    std::uint64_t _maxMemory = 0;
    tools::misc::BloomKind _bloomKind = tools::misc::BLOOM_DEFAULT;
    tools::misc::DebloomKind _debloomKind = tools::misc::DEBLOOM_NONE;
    Ref<debruijn::IContainerNode<Type>> _containerNode;
};

} // namespace quorl::core::kmer::impl
