/*
 * Finds the branching nodes of a graph in parallel and stores them with their abundances. Each
 * thread gathers its hits in a vector of its own; once the walk is over, the vectors are merged,
 * sorted and inserted in one go, followed by the kind and the statistics. The second constructor
 * reopens a stored result instead of computing one.
 */
#include <quorl/debruijn/impl/BranchingAlgorithm.hpp>

#include <quorl/debruijn/impl/Graph.hpp>
#include <quorl/debruijn/impl/GraphProperties.hpp>
#include <quorl/debruijn/impl/Navigator.hpp>
#include <quorl/kmer/impl/StepGroup.hpp>
#include <quorl/system/impl/ThreadObject.hpp>
#include <quorl/tools/storage/impl/LockHDF5.hpp>

#include <algorithm>
#include <vector>

namespace quorl::core::debruijn::impl
{

using tools::storage::impl::Storage;

namespace
{

constexpr char NAME[] = "branching";
constexpr kmer::impl::StepGroup STORED = {.name = NAME, .collection = "nodes", .lastProperty = "kind"};

constexpr char PROGRESS_LABEL[] = "Graph: build branching nodes           ";

// Must run after the threads have finished. Which thread got which batch varies between runs, so
// only the sort over the whole makes the order repeatable.
template <typename Count>
std::vector<Count> mergeSorted(system::impl::ThreadObject<std::vector<Count>>& ofThreads)
{
    std::vector<Count> merged;
    for (std::size_t i = 0; i < ofThreads.size(); ++i)
    {
        // Moving the part out lets its memory go at the end of each round, instead of keeping
        // every part beside the merged copy.
        const std::vector<Count> part = std::move(ofThreads[i]);
        merged.insert(merged.end(), part.begin(), part.end());
    }
    std::sort(merged.begin(), merged.end());
    return merged;
}

// One of 8 gives 12.5; a graph without nodes gives 0 instead of a division by zero.
double percentageOf(std::uint64_t part, std::uint64_t whole)
{
    return whole != 0 ? 100.0 * static_cast<float>(part) / static_cast<float>(whole) : 0.0;
}

} // namespace

template <std::size_t span>
BranchingAlgorithm<span>::BranchingAlgorithm(const Graph& graph, Storage& storage, tools::misc::BranchingKind kind,
                                             std::size_t nbCores, tools::misc::IProperties* options)
    : Algorithm(NAME, static_cast<int>(nbCores), options), _graph(&graph), _storage(storage),
      _group(storage.getGroup(NAME)), _kind(kind), _collection(&_group.addCollection<Count>(STORED.collection))
{
}

template <std::size_t span>
BranchingAlgorithm<span>::BranchingAlgorithm(Storage& storage)
    : Algorithm(NAME, 0), _storage(storage), _group(STORED.reopen(storage)),
      _collection(&_group.addCollection<Count>(STORED.collection))
{
    restoreInfo(_group.getProperty(GraphProperties::INFO));
}

template <std::size_t span>
void BranchingAlgorithm<span>::execute()
{
    // A reopened step has no graph, and setBranchingCollection may have put a null pointer in
    // place of the collection.
    if (_graph == nullptr || !_collection)
        throw system::Exception("the branching step needs a graph and a collection");
    tools::storage::impl::LockHDF5::refuseHolder("find the branching nodes");
    // The refusals come before the walk, so a repeated run fails early and adds nothing to the
    // stored nodes.
    STORED.refuseSecondRun<Count>(_storage);
    if (_hasRun)
        throw system::Exception("a branching step can be executed only once");

    system::impl::ThreadObject<std::vector<Count>> found;
    // Runs on several threads at once. It needs no lock for its results, since each thread appends
    // to its own vector.
    const auto keepBranching = [&](std::span<const Node> batch)
    {
        for (const Node& node :
             navigate(*_graph->_data, [&](const auto& navigator) { return navigator.branchingAmong(batch); }))
            found().emplace_back(Navigator<span>::valueOf(node), node.abundance);
    };

    const Graph::Iterator<Node> nodes = _graph->getNodes();
    const auto walk = withProgress<Node>(nodes.getIterator(), nodes.size(), PROGRESS_LABEL);
    const auto status = getDispatcher()->iterateBatches(walk.get(), keepBranching);

    const std::vector<Count> branching = mergeSorted(found);
    // Set before the insertion, so that after a failed write a second call is refused instead of
    // appending to a partly written collection.
    _hasRun = true;
    _collection->insert(branching.data(), branching.size());
    _collection->flush();
    // The kind is added only after the flush, so a run that fails while writing the nodes does not
    // leave it behind.
    _group.addProperty(STORED.lastProperty, toString(_kind));

    getInfo()->add(1, "stats");
    getInfo()->add(2, "nb_branching", "%zu", branching.size());
    getInfo()->add(2, "percentage", "%.1f", percentageOf(branching.size(), nodes.size()));
    getInfo()->add(1, "time");
    getInfo()->add(2, "build", "%.3f", static_cast<double>(status.time) / 1000);
}

// The members are defined here and not in the header, so code that uses another span would not
// link without a line for it.
template class BranchingAlgorithm<32>;
template class BranchingAlgorithm<64>;
template class BranchingAlgorithm<96>;
template class BranchingAlgorithm<128>;

} // namespace quorl::core::debruijn::impl
