/*
 * Answers questions about the surroundings of a node: its neighbours, its edges, its degree and
 * whether it branches. Each basic query turns the node into a reading and lets the Navigator of
 * the graph's span do the search. The remaining ones, such as `isSimple` and `isEdge`, are put
 * together from these.
 */
#include <quorl/debruijn/impl/Graph.hpp>

#include <quorl/debruijn/impl/Navigator.hpp>

#include <algorithm>

namespace quorl::core::debruijn::impl
{

using kmer::Nucleotide;

Graph::Vector<Node> Graph::getNodes(const Node& node, Direction direction) const
{
    const auto query = [&](const auto& navigator)
    {
        Vector<Node> nodes(navigator.blankNode());
        const auto addNode = [&](const auto& neighbor, Direction, Nucleotide)
        { nodes.push_back(navigator.nodeOf(neighbor)); };
        navigator.forEachNeighbor(navigator.readingOf(node), direction, addNode);
        return nodes;
    };
    return navigate(*_data, query);
}

Graph::Vector<Edge> Graph::getEdges(const Node& node, Direction direction) const
{
    const auto query = [&](const auto& navigator)
    {
        const auto reading = navigator.readingOf(node);
        Vector<Edge> edges(navigator.blankEdge());
        const auto addEdge = [&](const auto& neighbor, Direction side, Nucleotide letter)
        {
            // The letter kept is the one that the step towards the later k-mer appends. From ACG,
            // the outgoing edge to CGT has T; the incoming edge from TAC has G, the last letter of
            // ACG itself, and not the T in front.
            const Nucleotide appended = side == DIR_OUTCOMING ? letter : navigator.lastLetterOf(reading);
            edges.push_back({withoutAbundance(node), navigator.nodeOf(neighbor), appended, side});
        };
        navigator.forEachNeighbor(reading, direction, addEdge);
        return edges;
    };
    return navigate(*_data, query);
}

Node Graph::getNode(const Node& node, Direction direction, Nucleotide nt, bool& exists) const
{
    // Checked before the search, since `move` builds a k-mer from this value.
    if (nt < kmer::NUCL_A || nt > kmer::NUCL_G)
        throw system::Exception("no neighbour by the nucleotide %d", nt);

    const auto query = [&](const auto& navigator)
    {
        const auto reading = navigator.readingOf(node);
        Node found = navigator.blankNode();
        for (const Direction side : navigator.SIDES)
        {
            // Directions are bit masks, so one value can ask for a single side or for both.
            if ((direction & side) == 0)
                continue;
            const auto neighbor = navigator.move(reading, side, nt);
            exists = navigator.holds(neighbor);
            if (exists)
                found = navigator.nodeOf(neighbor);
        }
        return found;
    };
    return navigate(*_data, query);
}

Graph::Vector<Node> Graph::getNodeValues(const Node::Value& kmer) const
{
    // A bare value has no strand, so the helper calls back with the nodes and sides to ask about,
    // and `getNodes` answers for each.
    return successorsOnBothStrands(*_data, kmer,
                                   [&](const Node& node, Direction side) { return getNodes(node, side); });
}

Graph::Vector<Edge> Graph::getEdgeValues(const Node::Value& kmer) const
{
    return successorsOnBothStrands(*_data, kmer,
                                   [&](const Node& node, Direction side) { return getEdges(node, side); });
}

std::size_t Graph::degree(const Node& node, Direction direction) const
{
    return navigate(*_data,
                    [&](const auto& navigator) { return navigator.degree(navigator.readingOf(node), direction); });
}

bool Graph::isBranching(const Node& node) const
{
    return navigate(*_data, [&](const auto& navigator) { return navigator.isBranching(navigator.readingOf(node)); });
}

bool Graph::isSimple(const Edge& edge) const
{
    // Both tests are needed: `from` may have one way out while another node also leads into `to`.
    return outdegree(edge.from) == 1 && indegree(edge.to) == 1;
}

bool Graph::isEdge(const Node& node, const Node& other) const
{
    // Neighbours on both sides count, and they are compared by value alone, so the strand of
    // `other` plays no part in the match. A node that the graph doesn't hold gives false whatever
    // the neighbours are.
    const Vector<Node> neighbors = getNodes(node, DIR_ALL);
    return contains(other) && std::ranges::any_of(neighbors, [&](const Node& each) { return each.kmer == other.kmer; });
}

bool Graph::contains(const Node& node) const
{
    // By the reading, as the other queries take a node, and not by the value, which may be another k's.
    return navigate(*_data, [&](const auto& navigator) { return navigator.holds(navigator.readingOf(node)); });
}

int Graph::queryAbundance(const Node& /*node*/) const
{
    return 0;
}

} // namespace quorl::core::debruijn::impl
