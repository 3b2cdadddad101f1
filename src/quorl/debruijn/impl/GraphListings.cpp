/*
 * Lists the nodes of a graph from its stored k-mer collections. Branching nodes come from their
 * own collection when there is one, and otherwise from the solid k-mers, each tested against the
 * graph. The data's `visit` picks the span, and the iterator made for it is handed out inside an
 * Iterator value.
 */
#include <quorl/debruijn/impl/Graph.hpp>

#include <quorl/debruijn/impl/GraphData.hpp>
#include <quorl/debruijn/impl/NodeIterator.hpp>
#include <quorl/tools/designpattern/impl/FilterIterator.hpp>

namespace quorl::core::debruijn::impl
{

namespace
{

using tools::dp::ISmartIterator;

template <typename Item, typename Count>
ISmartIterator<Item>* listAs(tools::collections::Iterable<Count>& records)
{
    // The iterator's type changes with the span, while `visit` needs one result type for all
    // spans, hence the base pointer.
    return new NodeIterator<Item, Count>(records);
}

/// Holds a copy of the graph, which shares its data, so that the listing outlives the graph object it was asked of.
struct BranchingFilter
{
    bool operator()(const Node& node) const { return graph.isBranching(node); }

    const Graph graph;
};

} // namespace

Graph::Iterator<Node> Graph::getNodes() const
{
    const auto list = [](const auto& data)
    {
        if (!data.solid)
            throw "Iteration impossible (no solid nodes available)";
        return listAs<Node>(*data.solid);
    };
    return Iterator<Node>(_data->visit(list));
}

Graph::Iterator<BranchingNode> Graph::getBranchingNodes() const
{
    // The return type is spelled out because the two returns below have different pointer types.
    const auto list = [&](const auto& data) -> ISmartIterator<BranchingNode>*
    {
        if (data.branching)
            return listAs<BranchingNode>(*data.branching);
        if (!data.solid)
            throw "Iteration impossible (no solid nor branching nodes available)";
        return new tools::dp::impl::FilterIterator<BranchingNode, BranchingFilter>(listAs<BranchingNode>(*data.solid),
                                                                                   BranchingFilter{*this});
    };
    return Iterator<BranchingNode>(_data->visit(list));
}

} // namespace quorl::core::debruijn::impl
