/*
 * Pairs the successors of two nodes letter by letter. The edge query walks the neighbours of the
 * first node and tries the same letter on the second; the node query keeps only the far ends of
 * those edges.
 */
#include <quorl/debruijn/impl/Graph.hpp>

#include <quorl/debruijn/impl/Navigator.hpp>

namespace quorl::core::debruijn::impl
{

Graph::Vector<std::pair<Edge, Edge>> Graph::getEdgesCouple(const Node& first, const Node& second,
                                                           Direction direction) const
{
    // DIR_ALL is refused too, since 3 & 2 is not 0.
    if ((direction & DIR_INCOMING) != 0)
        throw system::ExceptionNotImplemented();

    const auto query = [&](const auto& navigator)
    {
        const auto secondReading = navigator.readingOf(second);
        Vector<std::pair<Edge, Edge>> couples(std::pair(navigator.blankEdge(), navigator.blankEdge()));
        const auto addCouple = [&](const auto& ofFirst, Direction side, kmer::Nucleotide letter)
        {
            // The walk covers the neighbours of the first node, so only the second is checked
            // here. If the first has A and C and the second C and T, only C makes a couple.
            if (const auto ofSecond = navigator.move(secondReading, side, letter); navigator.holds(ofSecond))
                couples.push_back({Edge{withoutAbundance(first), navigator.nodeOf(ofFirst), letter, side},
                                   Edge{withoutAbundance(second), navigator.nodeOf(ofSecond), letter, side}});
        };
        navigator.forEachNeighbor(navigator.readingOf(first), direction, addCouple);
        return couples;
    };
    return navigate(*_data, query);
}

Graph::Vector<std::pair<Node, Node>> Graph::getNodesCouple(const Node& first, const Node& second,
                                                           Direction direction) const
{
    const Node blank = blankNodeOf(*_data);
    Vector<std::pair<Node, Node>> couples(std::pair(blank, blank));
    for (const auto& [ofFirst, ofSecond] : getEdgesCouple(first, second, direction))
        couples.push_back({ofFirst.to, ofSecond.to});
    return couples;
}

} // namespace quorl::core::debruijn::impl
