#pragma once

#include <quorl/bank/IBank.hpp>
#include <quorl/debruijn/impl/Edge.hpp>
#include <quorl/debruijn/impl/GraphIterator.hpp>
#include <quorl/debruijn/impl/GraphKinds.hpp>
#include <quorl/debruijn/impl/GraphState.hpp>
#include <quorl/debruijn/impl/GraphVector.hpp>
#include <quorl/tools/misc/Data.hpp>
#include <quorl/tools/misc/impl/OptionsParser.hpp>
#include <quorl/tools/misc/impl/Properties.hpp>

#include <set>
#include <string>
#include <utility>

namespace quorl::core::tools::storage::impl
{
class Storage;
}

namespace quorl::core::debruijn::impl
{

class AnyGraphData;
struct GraphOptions;

/// The de Bruijn graph of the solid k-mers of a bank, for k from 1 to 127, stored in one HDF5 file.
///
/// It keeps no edges: a query extends a node by each letter and asks the node container which of these k-mers exist.
/// Unless the debloom kind is "none", the answers are exact for the solid k-mers and their neighbours, so a walk from a
/// solid k-mer meets solid k-mers only. Any other k-mer may be taken for a node.
///
/// A graph is a value whose copies share the data. Any number of threads may query it. An iterator belongs to one
/// thread and keeps the data that it reads alive, so it goes on with this graph after the object is gone or assigned
/// another. A query takes a node of another k of the same width as the last k letters of its value, on its strand. It
/// throws Exception for a node of another width than the graph's, and when it needs the node container and the graph
/// has none (the Bloom kind "none").
///
/// Every node that the graph makes of a k-mer that is its own reverse complement, which an even k allows, is on the
/// forward strand, so that such a node is the same whichever query made it.
///
/// Making a graph of a k-mer size sets the process-wide precision of Integer to its width. The graph's own results
/// never depend on that precision.
class Graph
{
public:
    template <typename Item, std::size_t capacity = 8>
    using Vector = GraphVector<Item, capacity>;

    template <typename Item>
    using Iterator = GraphIterator<Item>;

    /// What `simplePathAvance` returns.
    static constexpr int PATH_GOES_ON = 1;  ///< One edge, to a node that has no other way in.
    static constexpr int PATH_DEAD_END = 0; ///< No edge.
    static constexpr int PATH_FORKS = -1;   ///< Several edges.
    static constexpr int PATH_JOINS = -2;   ///< One edge, to a node that has other ways in.

    /// A new parser of the options of a build; with `withInput`, also of the mandatory "-in".
    static tools::misc::impl::OptionsParser getOptionsParser(bool withInput = true);

    /// Builds the graph of a bank with printf-style options, such as "-kmer-size %d -abundance 2". It throws
    /// OptionFailure for options that cannot be parsed, and otherwise what the building constructor throws.
    static Graph create(bank::IBank* bank, const char* format, ...) QUORL_PRINTF(2, 3);

    /// The same for the bank that the option "-in" names.
    static Graph create(const char* format, ...) QUORL_PRINTF(1, 2);

    /// Builds the graph of a bank with parsed options, and returns when its file is completely written. A reference is
    /// held on the bank meanwhile, which deletes a fresh one. A stored graph of the same name is replaced, but not
    /// before the options have been accepted and the whole bank has been read, and not when the bank holds no k-mer.
    ///
    /// It throws the character string "NO SOLID KMERS FOUND..." when no k-mer reaches the threshold, and Exception for
    /// any other failure. A build that fails after it has started writing leaves no graph under its name: the older
    /// one is gone, and what the failed build leaves cannot be reopened.
    Graph(bank::IBank* bank, tools::misc::IProperties* options);

    /// The same for the bank that the option "-in" names.
    explicit Graph(tools::misc::IProperties* options);

    /// Reopens a stored graph, and changes nothing on disk. Throws Exception unless the file holds a finished build.
    explicit Graph(const std::string& storageName);

    /// A graph without nodes or storage, which can only build, reverse and print nodes of that size.
    explicit Graph(std::size_t kmerSize);

    /// A graph without even a k-mer size, to be assigned later.
    Graph();

    /// A copy starts with empty information, whereas assignment takes the source's.
    Graph(const Graph& other);
    Graph& operator=(const Graph& other);

    /// Leaves the file on disk.
    ~Graph();

    /// Deletes the file that the graph was built into or reopened from, if it is still there, or throws Exception when
    /// the system refuses. The graph stays usable.
    void remove();

    /// The base name of the storage of a reopened graph; empty for any other.
    const std::string& getName() const { return _name; }

    std::size_t getKmerSize() const { return _kmerSize; }
    GraphState getState() const { return _state; }

    /// The kinds of the build. A reopened graph doesn't know them and has the defaults.
    const GraphKinds& getKinds() const { return _kinds; }

    /// The library's information, then the parameters, statistics and times of each step.
    tools::misc::IProperties& getInfo() const { return *_info; }

    /// Lists the solid k-mers on the forward strand, with their abundances; the rank counts from 1. When the graph
    /// doesn't keep them it throws a character string, "Iteration impossible...".
    Iterator<Node> getNodes() const;

    /// Lists the stored branching nodes likewise, by ascending value. If none were stored it picks them from the solid
    /// k-mers; the size is then 0 and the rank counts from 0. Without those too it throws as `getNodes` does.
    Iterator<BranchingNode> getBranchingNodes() const;

    /// The neighbours: successors, then predecessors, each by the new letter in the order A, C, T, G. Their readings
    /// overlap that of the node, which need not be in the graph itself.
    Vector<Node> getNodes(const Node& node, Direction direction) const;

    /// The edges to the same neighbours.
    Vector<Edge> getEdges(const Node& node, Direction direction) const;

    /// The neighbour by a letter, or the node of value 0 if it doesn't exist. With DIR_ALL the flag is that of the
    /// predecessor, for which an existing successor stands in. Throws Exception for NUCL_UNKNOWN.
    Node getNode(const Node& node, Direction direction, kmer::Nucleotide nt, bool& exists) const;

    /// The successors of a value on its forward strand, then those on its reverse strand: all its neighbours.
    Vector<Node> getNodeValues(const Node::Value& kmer) const;
    Vector<Edge> getEdgeValues(const Node::Value& kmer) const;

    /// The number of neighbours.
    std::size_t degree(const Node& node, Direction direction) const;
    std::size_t outdegree(const Node& node) const { return degree(node, DIR_OUTCOMING); }
    std::size_t indegree(const Node& node) const { return degree(node, DIR_INCOMING); }

    /// True unless the node has exactly one successor and one predecessor.
    bool isBranching(const Node& node) const;

    /// True when `from` has exactly one successor and `to` exactly one predecessor.
    bool isSimple(const Edge& edge) const;

    /// True when the k-mer of `other`, on either strand, is a neighbour of the node.
    bool isEdge(const Node& node, const Node& other) const;

    /// True when the node container accepts the k-mer of the node's reading.
    bool contains(const Node& node) const;

    /// Always 0: a graph has no index of abundances. The listings carry them.
    int queryAbundance(const Node& node) const;

    /// The node that reads as the k letters from the byte `offset` of the data on, whether or not the graph holds it.
    /// Letters are read as in the k-mers of a read: case is ignored, and any other letter reads as one of A, C, T and
    /// G (N as G), although a build cuts its reads at each N. Throws Exception when the data is too short.
    Node buildNode(const tools::misc::Data& data, std::size_t offset = 0) const;

    /// A letter of the node's reading, counted from 0 at the left. Throws Exception for a position of k or more.
    kmer::Nucleotide getNT(const Node& node, std::size_t position) const;

    /// The same k-mer on the other strand.
    Node reverse(const Node& node) const;
    BranchingNode reverse(const BranchingNode& node) const;

    /// The edge with its ends and direction swapped. Its letter is the last one of `from` when the edge was incoming,
    /// and otherwise the complement of the first one.
    Edge reverse(const Edge& edge) const;

    /// Tries one step along a simple path and returns one of the PATH constants. The edge or its letter is written when
    /// there is exactly one.
    int simplePathAvance(const Node& node, Direction direction, Edge& edge) const;
    int simplePathAvance(const Node& node, Direction direction, kmer::Nucleotide& nt) const;
    int simplePathAvance(const Node& node, Direction direction) const;

    /// They walk the simple path that leaves the node, which is not yielded itself; the rank counts from 0. Each step
    /// starts from where the walk stands, which the iterator keeps to itself: `first` does not go back, and neither a
    /// target that the caller changes nor the vector of a batch moves it; `reset` puts the walk back at its start. On a
    /// circular path they never end.
    Iterator<Node> getSimpleNodeIterator(const Node& node, Direction direction) const;
    Iterator<Edge> getSimpleEdgeIterator(const Node& node, Direction direction) const;

    /// For each neighbour, the node where the simple path from it forks, ends or joins another. Ways that join at the
    /// neighbour itself are passed over. A circular path ends just before it would be back at the neighbour.
    Vector<BranchingNode> getBranchingNodeNeighbors(const Node& node, Direction direction) const;
    Vector<BranchingEdge> getBranchingEdgeNeighbors(const Node& node, Direction direction) const;

    /// The same for the successors of a value on its forward strand, then on its reverse strand.
    Vector<BranchingNode> getBranchingNodeValues(const Node::Value& kmer) const;
    Vector<BranchingEdge> getBranchingEdgeValues(const Node::Value& kmer) const;

    /// The union of `getBranchingNodeValues` over a stretch of a set of BranchingNode, computed on several threads.
    template <typename Item = BranchingNode, typename Position>
    std::set<Item> neighbors(Position first, Position last) const;

    /// The pairs of successors that two nodes reach by the same letter. They throw ExceptionNotImplemented when the
    /// direction asks for predecessors.
    Vector<std::pair<Node, Node>> getNodesCouple(const Node& first, const Node& second, Direction direction) const;
    Vector<std::pair<Edge, Edge>> getEdgesCouple(const Node& first, const Node& second, Direction direction) const;

    /// The nodes that read as this one but for the letter at a position. Mode 0 tries all of A, C, T and G there, and
    /// any other mode only those after the node's own. Throws Exception for a position of k or more.
    Vector<Node> mutate(const Node& node, std::size_t position, int mode = 0) const;

    /// The reading of a node; for an edge, both readings around an arrow: "[ACG --A--> CGA]", "[ACG --A,12--> TTG]".
    std::string toString(const Node& node) const;
    std::string toString(const Edge& edge) const;
    std::string toString(const BranchingEdge& edge) const;

    /// A node as seen from a strand, or as stored for STRAND_ALL. Mode 0 shows its value, the modes 1 and 2 show its
    /// letters, and any other mode nothing.
    std::string debugString(const Node& node, kmer::Strand strand = kmer::STRAND_ALL, int mode = 0) const;

    /// Mode 0 shows the values of the ends, mode 1 their debug strings, mode 2 `toString`, and any other mode nothing.
    std::string debugString(const Edge& edge, kmer::Strand strand = kmer::STRAND_ALL, int mode = 0) const;

private:
    template <std::size_t span>
    class Builder;

    /// It asks the node container about many nodes at once.
    template <std::size_t span>
    friend class BranchingAlgorithm;

    /// Chooses the width, makes its model and sets the precision of Integer. Throws Exception for 128 or more.
    void setVariant(std::size_t kmerSize);

    /// Checks the options of a build, and takes the kinds and the k-mer size from them.
    GraphOptions setUp(const tools::misc::IProperties* options);

    void build(bank::IBank& bank, const GraphOptions& options);

    Ref<tools::storage::impl::Storage> _storage;
    std::string _name;
    std::size_t _kmerSize = 0;
    Ref<tools::misc::impl::Properties> _info;
    GraphKinds _kinds;
    GraphState _state = STATE_INIT_DONE;
    Ref<AnyGraphData> _data;
};

} // namespace quorl::core::debruijn::impl
