/*
 * Restores a graph from a stored build without running its steps again. The constructor opens the
 * storage read-only, takes the state and the k-mer size from the root, and only then visits the
 * graph's data in the width that goes with that size. Each step whose bit is set is reopened and
 * adds its information to the graph's; sorting count, debloom and branching also hand their
 * results to the data, where queries find them.
 */
#include <quorl/debruijn/impl/Graph.hpp>

#include <quorl/bank/impl/BankConverterAlgorithm.hpp>
#include <quorl/debruijn/impl/BranchingAlgorithm.hpp>
#include <quorl/debruijn/impl/GraphData.hpp>
#include <quorl/debruijn/impl/GraphProperties.hpp>
#include <quorl/kmer/impl/BloomAlgorithm.hpp>
#include <quorl/kmer/impl/DebloomAlgorithm.hpp>
#include <quorl/kmer/impl/SortingCountAlgorithm.hpp>
#include <quorl/system/impl/System.hpp>
#include <quorl/tools/storage/impl/Storage.hpp>

#include <cstdlib>
#include <sstream>
#include <utility>

namespace quorl::core::debruijn::impl
{

using tools::misc::IProperties;
using tools::storage::impl::Storage;
using tools::storage::impl::StorageHDF5Factory;

namespace
{

/// A number at the root, which is positive in every finished build.
std::uint32_t rootNumber(Storage& storage, const char* key, const std::string& storageName)
{
    // Text without a number gives 0 and a number too large gives the limit of long long, so the
    // check below refuses both.
    const long long number = std::strtoll(storage.getRoot().getProperty(key).c_str(), nullptr, 10);
    // The upper bound matters for the cast: 4294967327 would otherwise become 31 and pass for a
    // k-mer size.
    if (number <= 0 || !std::in_range<std::uint32_t>(number))
        throw system::Exception("%s holds no finished graph: its property '%s' is missing or bad",
                                StorageHDF5Factory::getFileName(storageName).c_str(), key);
    return static_cast<std::uint32_t>(number);
}

Ref<IProperties> libraryInfoOf(Storage& storage)
{
    const Ref<IProperties> info = new tools::misc::impl::Properties;
    std::istringstream xml(storage.getRoot().getProperty(GraphProperties::INFO));
    info->readXML(xml);
    return info;
}

/// Reopens a step, and adds its information to the graph's.
template <typename Step>
Ref<Step> reopen(Storage& storage, IProperties& info)
{
    const Ref<Step> step = new Step(storage);
    info.add(1, step->getInfo());
    return step;
}

/// The storage is read-only, so a step throws when something that the state promises is not there.
template <std::size_t span>
void reopenSteps(Storage& storage, GraphState state, GraphData<span>& data, IProperties& info)
{
    if ((state & STATE_BANKCONVERTER_DONE) != 0)
        reopen<bank::impl::BankConverterAlgorithm>(storage, info);
    if ((state & STATE_SORTING_COUNT_DONE) != 0)
        data.solid = reopen<kmer::impl::SortingCountAlgorithm<span>>(storage, info)->getSolidKmers();
    // The Bloom step brings back its information only; neighbour queries ask the container that
    // the debloom step gives.
    if ((state & STATE_BLOOM_DONE) != 0)
        reopen<kmer::impl::BloomAlgorithm<span>>(storage, info);
    if ((state & STATE_DEBLOOM_DONE) != 0)
        data.container = reopen<kmer::impl::DebloomAlgorithm<span>>(storage, info)->getContainerNode();
    if ((state & STATE_BRANCHING_DONE) != 0)
        data.branching = reopen<BranchingAlgorithm<span>>(storage, info)->getBranchingCollection();
}

} // namespace

Graph::Graph(const std::string& storageName) : Graph()
{
    _name = system::impl::System::file().getBaseName(storageName);
    _storage = StorageHDF5Factory::openReadOnly(storageName);
    // Read first, since only a build that succeeded has it: a partial file is refused before
    // anything else is taken from it.
    _state = rootNumber(*_storage, GraphProperties::STATE, storageName);
    setVariant(rootNumber(*_storage, GraphProperties::KMER_SIZE, storageName));

    _info->add(1, libraryInfoOf(*_storage).get());
    _data->visit([&](auto& data) { reopenSteps(*_storage, _state, data, *_info); });
}

} // namespace quorl::core::debruijn::impl
