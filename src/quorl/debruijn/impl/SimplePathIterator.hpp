#pragma once

#include <quorl/debruijn/impl/Graph.hpp>

namespace quorl::core::debruijn::impl
{

/// Walks a simple path as nodes or as edges. The current item is all that it knows of where it is.
template <typename Item>
class SimplePathIterator : public tools::dp::ISmartIterator<Item>
{
public:
    /// The graph must outlive the iterator. The start is the item until `first`.
    SimplePathIterator(const Graph& graph, const Item& start, Direction direction)
        : _graph(graph), _direction(direction)
    {
        *this->_item = start;
    }

    void first() override
    {
        _rank = 0;
        _done = !step(item());
    }

    void next() override
    {
        ++_rank;
        if (!step(item()))
            _done = true;
    }

    bool isDone() override { return _done; }
    Item& item() override { return *this->_item; }

    /// Each step starts from the current item, so every slot first takes the item that it follows.
    std::size_t fill(std::span<Item> slots, bool restart) override
    {
        for (std::size_t i = 0; i < slots.size(); ++i)
        {
            slots[i] = item();
            this->setItem(slots[i]);
            if (restart && i == 0)
                first();
            else
                next();
            if (_done)
                return i;
        }
        return slots.size();
    }

    /// Always 0: only a walk can tell.
    std::uint64_t size() const override { return 0; }

    /// The number of items before the current one; after the walk, the number of items yielded.
    std::uint64_t rank() const override { return _rank; }

private:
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

    const Graph& _graph;
    Direction _direction;
    std::uint64_t _rank = 0;
    bool _done = true;
};

using NodeSimplePathIterator = SimplePathIterator<Node>;
using EdgeSimplePathIterator = SimplePathIterator<Edge>;

} // namespace quorl::core::debruijn::impl
