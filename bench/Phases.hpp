#pragma once

#include "Measure.hpp"

// The library's work, as the benchmark times it. Files are made in the working directory.

namespace quorl::bench
{

/// Converts the reads and counts their k-mers into an HDF5 storage, within a budget in MB. It gives the figures
/// "distinct" and "solid", and the seconds of "conversion", "partitioning" and "counting".
Figures countKmers(const std::string& reads, unsigned maxMemory);

/// Builds and stores the graph with these further options. Beside the figures of `countKmers` it gives the seconds of
/// "bloom", "debloom" and "branching", and the "bits" of the node container for each solid k-mer.
Figures buildGraph(const std::string& reads, const std::string& options = "");

/// Reopens the graph that was built last and asks for the neighbours of its nodes, on one thread. It gives the seconds
/// of "reopening" and the "queries" a second.
Figures queryGraph();

} // namespace quorl::bench
