/*
 * Wraps the library's counting, graph building and neighbour queries as phases that hand back
 * named figures. Counts and step times come from the properties that the library records, while
 * `queryGraph` takes its own times. It finds its graph by the name that `buildGraph` stores under,
 * so a build must have run before it in the same working directory.
 */
#include "Phases.hpp"

#include "Workload.hpp"

#include <quorl/quorl.hpp>

#include <optional>
#include <stdexcept>

namespace quorl::bench
{

using namespace core::debruijn::impl;
using namespace core::tools::storage::impl;
using core::Ref;
using core::tools::misc::IProperties;

namespace
{

constexpr char GRAPH_NAME[] = "graph";
constexpr std::size_t MAX_NB_QUERIES = 2000000;

// A count alone has two sets of properties, one for each algorithm; a finished build has one for
// everything and passes it twice.
Figures countingFigures(const IProperties& conversion, const IProperties& counting)
{
    return {{"distinct", counting.getDouble("kmers_nb_valid")},
            {"solid", counting.getDouble("kmers_nb_solid")},
            {"conversion", conversion.getDouble("conversion")},
            {"partitioning", counting.getDouble("fill_partitions")},
            {"counting", counting.getDouble("fill_solid_kmers")}};
}

} // namespace

Figures countKmers(const std::string& reads, unsigned maxMemory)
{
    using namespace core::bank::impl;

    BankConverterAlgorithm conversion(BankRegistery::singleton().createBank(reads), KMER_SIZE, "reads.bin");
    conversion.execute();

    const Ref<Storage> storage = StorageFactory(STORAGE_HDF5).create("counts", true, false);
    core::kmer::impl::SortingCountAlgorithm<32> counting(storage.get(), conversion.getOutputBank(), KMER_SIZE,
                                                         THRESHOLD, maxMemory);
    counting.execute();
    storage->flush();
    return countingFigures(*conversion.getInfo(), *counting.getInfo());
}

Figures buildGraph(const std::string& reads, const std::string& options)
{
    const Graph graph = Graph::create("-in %s -out %s -verbose 0 %s", reads.c_str(), GRAPH_NAME, options.c_str());
    const IProperties& info = graph.getInfo();

    Figures figures = countingFigures(info, info);
    figures["bloom"] = info.getDouble("build_from_kmers");
    figures["debloom"] =
        info.getDouble("fill_debloom_file") + info.getDouble("finalize_debloom_file") + info.getDouble("cascading");
    figures["branching"] = info.getDouble("build");
    // `solid` was filled in above with the counting figures. A size of 8,000,000 for 1,000,000
    // solid k-mers gives 8 bits.
    figures["bits"] = info.getDouble("size") / figures["solid"];
    return figures;
}

Figures queryGraph()
{
    // The optional lets the constructor run inside the timed action and the graph live on for the
    // queries.
    std::optional<Graph> graph;
    const double reopening = secondsOf([&] { graph.emplace(std::string(GRAPH_NAME)); });

    std::size_t nbQueries = 0;
    std::size_t nbNeighbors = 0;
    const double querying = secondsOf(
        [&]
        {
            Graph::Iterator<Node> nodes = graph->getNodes();
            // One query asks for both directions of one node, and the walk stops after 2,000,000
            // nodes in a larger graph.
            for (nodes.first(); !nodes.isDone() && nbQueries < MAX_NB_QUERIES; nodes.next(), ++nbQueries)
                nbNeighbors += graph->getNodes(nodes.item(), DIR_ALL).size();
        });
    if (nbNeighbors == 0)
        throw std::runtime_error("the reopened graph has no edge");
    return {{"reopening", reopening}, {"queries", static_cast<double>(nbQueries) / querying}};
}

} // namespace quorl::bench
