#pragma once

#include <quorl/debruijn/impl/Edge.hpp>
#include <quorl/debruijn/impl/GraphData.hpp>

#include <array>
#include <iterator>
#include <memory>
#include <numeric>
#include <span>
#include <vector>

namespace quorl::core::debruijn::impl
{

/// The node as the result of a query has it: without its abundance.
inline Node withoutAbundance(const Node& node)
{
    return Node(node.kmer, node.strand);
}

/// The moves between k-mers from which the queries of a graph are made, in the integer of one span.
template <std::size_t span>
class Navigator
{
public:
    using Type = typename GraphData<span>::Type;
    using Model = typename GraphData<span>::Model;

    /// A k-mer as it is read, with its reverse complement. A move shifts both, so that no neighbour has to be reversed.
    struct Reading
    {
        Type forward;
        Type reversed;

        Reading flipped() const { return {reversed, forward}; }
    };

    /// The data must outlive the navigator. Throws Exception when it has no model.
    explicit Navigator(const GraphData<span>& data) : _model(data.model.get()), _container(data.container.get())
    {
        if (_model == nullptr)
            throw system::Exception("the graph has no kmer size: it was neither built nor reopened");
    }

    const Model& model() const { return *_model; }

    /// The value that a node stores. Throws Exception when it has another width.
    static const Type& valueOf(const Node& node)
    {
        const Type* const value = node.kmer.get<Type>();
        if (value == nullptr)
            throw system::Exception("the node is of another width than the graph, whose kmers are %s", Type::getName());
        return *value;
    }

    Reading readingOf(const Type& value) const { return {value & _model->getMask(), _model->reverse(value)}; }

    Reading readingOf(const Node& node) const
    {
        const Reading stored = readingOf(valueOf(node));
        return node.strand == kmer::STRAND_FORWARD ? stored : stored.flipped();
    }

    /// The node that reads so. A k-mer that is its own reverse complement gets the forward strand, as it does from the
    /// model, so that a node is the same however it was reached.
    static Node nodeOf(const Reading& reading)
    {
        return Node(canonicalOf(reading),
                    reading.forward <= reading.reversed ? kmer::STRAND_FORWARD : kmer::STRAND_REVCOMP);
    }

    /// What the unused slots of a result hold: unlike a default node, it has the width of this graph.
    static Node blankNode() { return Node(Type()); }
    static Edge blankEdge() { return {blankNode(), blankNode()}; }

    /// Throws Exception unless the position, counted from the left, is below k.
    kmer::Nucleotide letterAt(const Reading& reading, std::size_t position) const
    {
        const std::size_t kmerSize = _model->getKmerSize();
        if (position >= kmerSize)
            throw system::Exception("no position %zu in a kmer of size %zu", position, kmerSize);
        return static_cast<kmer::Nucleotide>(reading.forward[kmerSize - 1 - position]);
    }

    static kmer::Nucleotide lastLetterOf(const Reading& reading)
    {
        return static_cast<kmer::Nucleotide>(reading.forward[0]);
    }

    /// The k-mer with a letter appended or, for DIR_INCOMING, put in front.
    Reading move(const Reading& reading, Direction side, kmer::Nucleotide letter) const
    {
        if (side == DIR_OUTCOMING)
            return append(reading, letter);
        return append(reading.flipped(), kmer::reverse(letter)).flipped();
    }

    /// Asks the node container, and throws Exception when there is none.
    bool holds(const Type& canonical) const { return container().contains(canonical); }

    bool holds(const Reading& reading) const { return holds(canonicalOf(reading)); }

    /// Calls `functor(neighbor, side, letter)` for each neighbour that the graph holds, successors first.
    template <typename Functor>
    void forEachNeighbor(const Reading& reading, Direction direction, Functor&& functor) const
    {
        Type candidates[std::size(SIDES) * std::size(LETTERS)];
        const auto nbCandidates =
            static_cast<std::size_t>(writeCandidates(reading, direction, candidates) - candidates);
        if (nbCandidates == 0)
            return;

        bool held[std::size(candidates)];
        container().containsEach(candidates, nbCandidates, held);
        forEachMove(direction,
                    [&, next = held](Direction side, kmer::Nucleotide letter) mutable
                    {
                        if (*next++)
                            functor(move(reading, side, letter), side, letter);
                    });
    }

    std::size_t degree(const Reading& reading, Direction direction) const
    {
        std::size_t count = 0;
        forEachNeighbor(reading, direction, [&](const Reading&, Direction, kmer::Nucleotide) { ++count; });
        return count;
    }

    /// Those of the nodes that have not exactly one successor and one predecessor. Asking the node container about all
    /// their neighbours at once lets it overlap its waits for memory.
    std::vector<Node> branchingAmong(std::span<const Node> nodes) const
    {
        std::vector<Type> candidates(nodes.size() * NB_MOVES);
        Type* next = candidates.data();
        for (const Node& node : nodes)
            next = writeCandidates(readingOf(node), DIR_ALL, next);

        const auto held = std::make_unique<bool[]>(candidates.size());
        container().containsEach(candidates.data(), candidates.size(), held.get());

        std::vector<Node> branching;
        for (std::size_t i = 0; i < nodes.size(); ++i)
        {
            if (isBranching(&held[i * NB_MOVES]))
                branching.push_back(nodes[i]);
        }
        return branching;
    }

    /// True unless the k-mer has exactly one successor and one predecessor.
    bool isBranching(const Reading& reading) const
    {
        Type candidates[NB_MOVES];
        writeCandidates(reading, DIR_ALL, candidates);
        bool held[NB_MOVES];
        container().containsEach(candidates, NB_MOVES, held);
        return isBranching(held);
    }

    /// The orders in which queries try the moves.
    static constexpr std::array<Direction, 2> SIDES = {DIR_OUTCOMING, DIR_INCOMING};
    static constexpr std::array<kmer::Nucleotide, 4> LETTERS = {kmer::NUCL_A, kmer::NUCL_C, kmer::NUCL_T, kmer::NUCL_G};

private:
    static constexpr std::size_t NB_MOVES = SIDES.size() * LETTERS.size();

    /// The same from what the node container answers about the moves in both directions, in the order of the moves.
    static bool isBranching(const bool* held)
    {
        const auto degreeOf = [held](std::size_t side)
        { return std::accumulate(held + side * LETTERS.size(), held + (side + 1) * LETTERS.size(), 0); };
        return degreeOf(0) != 1 || degreeOf(1) != 1;
    }

    template <typename Functor>
    static void forEachMove(Direction direction, Functor functor)
    {
        for (const Direction side : SIDES)
        {
            if ((direction & side) == 0)
                continue;
            for (const kmer::Nucleotide letter : LETTERS)
                functor(side, letter);
        }
    }

    /// Writes the canonical values of all possible neighbours, and returns where they end.
    Type* writeCandidates(const Reading& reading, Direction direction, Type* next) const
    {
        forEachMove(direction, [&](Direction side, kmer::Nucleotide letter)
                    { *next++ = canonicalOf(move(reading, side, letter)); });
        return next;
    }

    IContainerNode<Type>& container() const
    {
        if (_container == nullptr)
            throw system::Exception("the graph has no node container: it was not built with a Bloom filter");
        return *_container;
    }

    static Type canonicalOf(const Reading& reading) { return smallerOf(reading.forward, reading.reversed); }

    Reading append(const Reading& reading, kmer::Nucleotide letter) const
    {
        const auto code = static_cast<std::uint8_t>(letter);
        return {_model->append(reading.forward, code), _model->appendToReverse(reading.reversed, code)};
    }

    const Model* _model;
    IContainerNode<Type>* _container;
};

/// Calls the functor with the navigator of a graph's width, which is thus chosen once for a whole query.
template <typename Functor>
auto navigate(AnyGraphData& anyData, Functor&& functor)
{
    return anyData.visit([&](const auto& data) { return functor(Navigator(data)); });
}

/// The blank node of a graph's width.
inline Node blankNodeOf(AnyGraphData& anyData)
{
    return navigate(anyData, [](const auto& navigator) { return navigator.blankNode(); });
}

/// The node on its other strand. A k-mer that is its own reverse complement has one strand, the forward one, as every
/// node of it has.
template <typename AnyNode>
AnyNode onOtherStrand(AnyGraphData& anyData, AnyNode node)
{
    const bool isPalindrome = navigate(anyData,
                                       [&](const auto& navigator)
                                       {
                                           const auto reading = navigator.readingOf(node);
                                           return reading.forward == reading.reversed;
                                       });
    node.strand = node.strand == kmer::STRAND_FORWARD && !isPalindrome ? kmer::STRAND_REVCOMP : kmer::STRAND_FORWARD;
    return node;
}

/// What `query(node, DIR_OUTCOMING)` gives for a value on its forward strand, then on its other strand.
template <typename Query>
auto successorsOnBothStrands(AnyGraphData& anyData, const Node::Value& value, Query&& query)
{
    const Node forward(value, kmer::STRAND_FORWARD);
    auto items = query(forward, DIR_OUTCOMING);
    for (const auto& item : query(onOtherStrand(anyData, forward), DIR_OUTCOMING))
        items.push_back(item);
    return items;
}

} // namespace quorl::core::debruijn::impl
