#pragma once

#include <quorl/debruijn/impl/Graph.hpp>

namespace quorl::core::debruijn::impl
{

/// Walks a simple path as nodes or as edges. It keeps where it stands to itself, so that neither a target that the
/// caller changes or lets go, nor the graph object that it was asked of, leads it astray.
template <typename Item>
class SimplePathIterator : public tools::dp::ISmartIterator<Item>
{
public:
    /// Shares the data of the graph, which keeps it alive. The start is the item until `first`.
    SimplePathIterator(const Graph& graph, const Item& start, Direction direction)
        : _graph(graph), _direction(direction), _start(start), _current(start)
    {
        *this->_item = start;
    }

    /// Goes on from where the walk stands, which is the start only before any step.
    void first() override
    {
        _rank = 0;
        _done = !step();
    }

    void next() override
    {
        ++_rank;
        if (!step())
            _done = true;
    }

    bool isDone() override { return _done; }
    Item& item() override { return *this->_item; }

    /// Puts the walk back at its start, so that the next `get` or `first` walks the whole path again.
    void reset() override
    {
        tools::dp::ISmartIterator<Item>::reset();
        _current = _start;
        *this->_item = _start;
        _rank = 0;
        _done = true;
    }

    /// Always 0: only a walk can tell.
    std::uint64_t size() const override { return 0; }

    /// The number of items before the current one; after the walk, the number of items yielded.
    std::uint64_t rank() const override { return _rank; }

private:
    /// Moves on and writes the new place into the target, or returns false where the path ends.
    bool step()
    {
        const bool goesOn = step(_current);
        *this->_item = _current;
        return goesOn;
    }

    bool step(Node& node) const
    {
        Edge edge{node, node};
        if (_graph.simplePathAvance(node, _direction, edge) != Graph::PATH_GOES_ON)
            return false;
        node = edge.to;
        return true;
    }

    /// The edge into a node where ways join becomes the item too, although it is not yielded.
    bool step(Edge& edge) const { return _graph.simplePathAvance(edge.to, _direction, edge) == Graph::PATH_GOES_ON; }

    const Graph _graph;
    Direction _direction;
    Item _start;
    Item _current;
    std::uint64_t _rank = 0;
    bool _done = true;
};

using NodeSimplePathIterator = SimplePathIterator<Node>;
using EdgeSimplePathIterator = SimplePathIterator<Edge>;

} // namespace quorl::core::debruijn::impl
