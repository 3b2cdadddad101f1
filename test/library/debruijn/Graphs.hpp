#pragma once

#include <Reads.hpp>
#include <Support.hpp>

#include <quorl/debruijn/impl/Graph.hpp>

#include <string>

namespace quorl::tests
{

using core::debruijn::impl::Graph;
using core::debruijn::impl::Node;

/// A silent build. The first of two equal options counts, so those given override the threshold of 1.
inline Graph graphOf(const Reads& reads, std::size_t k, const std::string& options = "")
{
    return Graph::create(newBank(reads), "-kmer-size %zu %s -abundance 1 -verbose 0", k, options.c_str());
}

inline Node nodeOf(const Graph& graph, const std::string& letters)
{
    return graph.buildNode(core::tools::misc::Data(letters.c_str()));
}

/// The letters of the value that a node stores.
inline std::string storedLetters(const Node& node, std::size_t k)
{
    return node.kmer.visit([&](const auto& value) { return value.toString(k); });
}

/// The k-mers of a listing with their abundances. Each must come once, on the forward strand.
template <typename Item>
Abundances abundancesListed(Graph::Iterator<Item> nodes, std::size_t k)
{
    Abundances listed;
    for (const Item& node : itemsOf(nodes))
    {
        CPPUNIT_ASSERT(node.strand == core::kmer::STRAND_FORWARD);
        CPPUNIT_ASSERT(listed.emplace(storedLetters(node, k), node.abundance).second);
    }
    return listed;
}

/// The character string that the action throws; empty when it throws none.
template <typename Action>
std::string textThrownBy(Action action)
{
    try
    {
        action();
    }
    catch (const char* text)
    {
        return text;
    }
    return "";
}

} // namespace quorl::tests
