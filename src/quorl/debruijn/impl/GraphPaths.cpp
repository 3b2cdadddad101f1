/*
 * Walks simple paths, where each node has a single way on, and finds the nodes at which they end.
 * `simplePathAvance` takes one step and tells why a path stops; `followToEnd` repeats it from a
 * first edge, and the branching neighbour queries do this for each edge of a node. `neighbors`
 * asks that for a whole range of nodes, split into commands, and merges their results into one
 * set.
 */
#include <quorl/debruijn/impl/Graph.hpp>

#include <quorl/debruijn/impl/Navigator.hpp>
#include <quorl/debruijn/impl/SimplePathIterator.hpp>
#include <quorl/tools/designpattern/impl/Dispatcher.hpp>

#include <algorithm>
#include <iterator>
#include <vector>

namespace quorl::core::debruijn::impl
{

namespace
{

using SetPosition = std::set<BranchingNode>::const_iterator;

/// `neighbors` cuts its input into at least this many pieces, or not at all when it has fewer nodes.
constexpr std::ptrdiff_t MIN_NB_PIECES = 8;

// Changes the type without testing the node: a path may also end at a dead end or where it closes
// on itself.
BranchingNode asBranching(const Node& node)
{
    return BranchingNode(node.kmer, node.strand);
}

/// Follows the simple path behind an edge to its end.
BranchingEdge followToEnd(const Graph& graph, const Edge& firstEdge, Direction direction)
{
    // Refers to the caller's edge and not to the loop's copy, which each step overwrites, so the
    // start stays known for the test of a circle.
    const Node& start = firstEdge.to;
    BranchingEdge way{asBranching(firstEdge.from), asBranching(start), firstEdge.nt, direction, 1};
    for (Edge edge = firstEdge;; ++way.distance)
    {
        const int step = graph.simplePathAvance(way.to, direction, edge);
        // No node after the start has a second way in, so a circular path can close nowhere else.
        if (step == Graph::PATH_GOES_ON && edge.to.kmer == start.kmer && edge.to.strand == start.strand)
            return way;
        // At a dead end or a fork `edge` is unchanged and still leads to the current node, so that
        // node is the end. At a join it leads to the node where the paths meet, which becomes the
        // end.
        way.to = asBranching(edge.to);
        if (step != Graph::PATH_GOES_ON)
            return way;
    }
}

/// Gathers the branching neighbours of a stretch of nodes.
class NeighborsCommand : public tools::dp::ICommand, public system::SmartPointer
{
public:
    NeighborsCommand(const Graph& graph, SetPosition first, SetPosition last)
        : _graph(graph), _first(first), _last(last)
    {
    }

    // Writes to its own `_found` only, so several commands can run at once without a lock.
    void execute() override
    {
        for (SetPosition node = _first; node != _last; ++node)
            std::ranges::copy(_graph.getBranchingNodeValues(node->kmer), std::back_inserter(_found));
    }

    const std::vector<BranchingNode>& getFound() const { return _found; }

private:
    // Graph and range are borrowed: both must outlive the command, and the set must not lose these
    // nodes meanwhile.
    const Graph& _graph;
    SetPosition _first;
    SetPosition _last;
    std::vector<BranchingNode> _found;
};

} // namespace

int Graph::simplePathAvance(const Node& node, Direction direction, Edge& edge) const
{
    // The node may be a part of the edge, so it is not looked at again once that is written.
    const Vector<Edge> edges = getEdges(node, direction);
    // `edge` is left untouched here, and callers rely on that.
    if (edges.size() != 1)
        return edges.size() == 0 ? PATH_DEAD_END : PATH_FORKS;

    edge = edges[0];
    // The way just taken counts as one of the ways back. If A and B both lead to C, the step from
    // A writes the edge to C and answers PATH_JOINS, since C has two.
    return degree(edge.to, opposite(direction)) <= 1 ? PATH_GOES_ON : PATH_JOINS;
}

int Graph::simplePathAvance(const Node& node, Direction direction, kmer::Nucleotide& nt) const
{
    Edge edge{node, node, kmer::NUCL_UNKNOWN};
    const int step = simplePathAvance(node, direction, edge);
    // Only these two answers come with an edge that was written; otherwise the caller's `nt` keeps
    // its value.
    if (step == PATH_GOES_ON || step == PATH_JOINS)
        nt = edge.nt;
    return step;
}

int Graph::simplePathAvance(const Node& node, Direction direction) const
{
    Edge edge{node, node};
    return simplePathAvance(node, direction, edge);
}

Graph::Iterator<Node> Graph::getSimpleNodeIterator(const Node& node, Direction direction) const
{
    return Iterator<Node>(new NodeSimplePathIterator(*this, node, direction));
}

Graph::Iterator<Edge> Graph::getSimpleEdgeIterator(const Node& node, Direction direction) const
{
    // No edge has been crossed yet, so the walk begins with one that has the node at both ends and
    // no known letter.
    const Edge start{withoutAbundance(node), withoutAbundance(node), kmer::NUCL_UNKNOWN, direction};
    return Iterator<Edge>(new EdgeSimplePathIterator(*this, start, direction));
}

Graph::Vector<BranchingNode> Graph::getBranchingNodeNeighbors(const Node& node, Direction direction) const
{
    Vector<BranchingNode> ends(asBranching(blankNodeOf(*_data)));
    // One entry for each edge, so two paths that end at the same node give it twice.
    for (const Edge& edge : getEdges(node, direction))
        ends.push_back(followToEnd(*this, edge, direction).to);
    return ends;
}

Graph::Vector<BranchingEdge> Graph::getBranchingEdgeNeighbors(const Node& node, Direction direction) const
{
    const BranchingNode blank = asBranching(blankNodeOf(*_data));
    Vector<BranchingEdge> ways(BranchingEdge{blank, blank});
    for (const Edge& edge : getEdges(node, direction))
        ways.push_back(followToEnd(*this, edge, direction));
    return ways;
}

Graph::Vector<BranchingNode> Graph::getBranchingNodeValues(const Node::Value& kmer) const
{
    return successorsOnBothStrands(
        *_data, kmer, [&](const Node& node, Direction side) { return getBranchingNodeNeighbors(node, side); });
}

Graph::Vector<BranchingEdge> Graph::getBranchingEdgeValues(const Node::Value& kmer) const
{
    return successorsOnBothStrands(
        *_data, kmer, [&](const Node& node, Direction side) { return getBranchingEdgeNeighbors(node, side); });
}

template <typename Item, typename Position>
std::set<Item> Graph::neighbors(Position first, Position last) const
{
    // 20 nodes give a share of 2 and so 10 pieces; 7 nodes give 0 and are handled in the calling
    // thread.
    const std::ptrdiff_t share = std::distance(first, last) / MIN_NB_PIECES;

    std::vector<Ref<NeighborsCommand>> pieces;
    if (share == 0)
    {
        pieces.emplace_back(new NeighborsCommand(*this, first, last))->execute();
    }
    else
    {
        std::vector<tools::dp::ICommand*> commands;
        while (first != last)
        {
            // Stops at `last`, so the final piece may be shorter: 17 nodes make eight pieces of 2
            // and one of 1.
            const Position end = std::ranges::next(first, share, last);
            // `pieces` holds the references and `commands` only plain pointers, so `pieces` must
            // live until the results have been merged.
            commands.push_back(pieces.emplace_back(new NeighborsCommand(*this, first, end)).get());
            first = end;
        }
        tools::dp::impl::Dispatcher().dispatchCommands(commands);
    }

    // In the order of the input, since the first entry of a k-mer decides its strand.
    std::set<Item> found;
    for (const Ref<NeighborsCommand>& piece : pieces)
        found.insert(piece->getFound().begin(), piece->getFound().end());
    return found;
}

// The template's body is in this source file, so other files can link only to the instantiations
// listed here.
template std::set<BranchingNode> Graph::neighbors<BranchingNode>(SetPosition, SetPosition) const;

} // namespace quorl::core::debruijn::impl
