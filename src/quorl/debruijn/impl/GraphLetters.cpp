/*
 * Works on the letters of nodes: makes a node from sequence data, reads one letter, turns nodes
 * and edges round, and finds the nodes that differ in one letter. Work that depends on the k-mer's
 * width goes through `navigate`, which calls a functor with the Navigator for the graph's span.
 * Nodes are turned into readings there, and results back into nodes without a width.
 */
#include <quorl/debruijn/impl/Graph.hpp>

#include <quorl/debruijn/impl/Navigator.hpp>

#include <algorithm>
#include <limits>

namespace quorl::core::debruijn::impl
{

using kmer::Nucleotide;
using tools::misc::Data;

namespace
{

/// The first nucleotide in a byte of the data.
std::size_t positionOfByte(const Data& data, std::size_t offset)
{
    // A BINARY byte packs four nucleotides, so offset 3 means nucleotide 12 there and nucleotide 3
    // in the other encodings.
    const std::size_t lettersPerByte = data.getEncoding() == Data::BINARY ? 4 : 1;
    // An absurd offset must stay beyond the data, not wrap back into it.
    return std::min(offset, std::numeric_limits<std::size_t>::max() / lettersPerByte) * lettersPerByte;
}

} // namespace

Node Graph::buildNode(const Data& data, std::size_t offset) const
{
    const auto query = [&]<std::size_t span>(const Navigator<span>& navigator)
    {
        const auto read = navigator.model().getKmer(data, positionOfByte(data, offset));
        return navigator.nodeOf({read.forward(), read.revcomp()});
    };
    return navigate(*_data, query);
}

Nucleotide Graph::getNT(const Node& node, std::size_t position) const
{
    return navigate(*_data,
                    [&](const auto& navigator) { return navigator.letterAt(navigator.readingOf(node), position); });
}

Node Graph::reverse(const Node& node) const
{
    return onOtherStrand(*_data, node);
}

BranchingNode Graph::reverse(const BranchingNode& node) const
{
    return onOtherStrand(*_data, node);
}

Edge Graph::reverse(const Edge& edge) const
{
    // The reversed edge ends at the old `from`, so its letter is taken from that node: the last
    // one if the edge came in, else the first one through `kmer::reverse`.
    const Nucleotide letter =
        edge.direction == DIR_INCOMING ? getNT(edge.from, _kmerSize - 1) : kmer::reverse(getNT(edge.from, 0));
    return {withoutAbundance(edge.to), withoutAbundance(edge.from), letter, opposite(edge.direction)};
}

Graph::Vector<Node> Graph::mutate(const Node& node, std::size_t position, int mode) const
{
    const auto query = [&]<std::size_t span>(const Navigator<span>& navigator)
    {
        using Type = typename Navigator<span>::Type;
        const auto reading = navigator.readingOf(node);
        const Nucleotide current = navigator.letterAt(reading, position);
        // Each letter takes two bits and the last letter the lowest ones: with k = 5, position 1
        // gives a shift of 6. The position must be below k.
        const int shift = static_cast<int>(2 * (_kmerSize - 1 - position));

        Vector<Node> nodes(navigator.blankNode());
        for (const Nucleotide letter : navigator.LETTERS)
        {
            // The XOR swaps the current letter for the new one and leaves the others alone. For
            // the current letter it changes nothing, so with mode 0 the node itself is among the
            // results if the graph holds it.
            const auto mutant = navigator.readingOf(reading.forward ^ (Type(current ^ letter) << shift));
            if ((mode != 0 && letter <= current) || !navigator.holds(mutant))
                continue;
            nodes.push_back(navigator.nodeOf(mutant));
        }
        return nodes;
    };
    return navigate(*_data, query);
}

} // namespace quorl::core::debruijn::impl
