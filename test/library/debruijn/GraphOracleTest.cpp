/*
 * Compares the graph built from reads, field by field, with a slow model that does the same work
 * on plain strings. StringGraph keeps the solid k-mers and derives neighbours, branching and path
 * ends by cutting and joining letters; Comparison walks the nodes of a graph and asserts that both
 * sides give the same answers in the same order. Both sides are turned into short texts, so that
 * one equality covers letters, strand and abundance. The cases choose reads, k and options, and
 * run the comparison on the graph as built and again after reopening it from disk.
 */
#include "Graphs.hpp"

#include <set>

namespace quorl::tests
{

using namespace core::debruijn::impl;
using namespace core::kmer;

namespace
{

using Texts = std::vector<std::string>;

/// The de Bruijn graph of a set of strings.
class StringGraph
{
public:
    // One move to a solid neighbour. `to` is spelled on the strand of the k-mer that was left, so
    // it need not be the canonical form.
    struct Step
    {
        std::string to;
        char letter;
        Direction side;
    };

    // Where a walk stopped, and the distance counted for it; the first neighbour counts as 1.
    struct PathEnd
    {
        std::string kmer;
        std::size_t distance;
    };

    StringGraph(const Reads& reads, std::size_t k, std::size_t threshold)
        : _solid(solidAmong(countByStrings(reads, k), threshold))
    {
    }

    // Keyed by canonical k-mers, so any other spelling has to go through canonicalOf before a
    // lookup.
    const Abundances& solid() const { return _solid; }

    // Outgoing steps come first, then incoming ones, each in the order of LETTERS; DIR_ALL runs
    // both loops. Comparison matches neighbours by index, so this order is part of what is tested.
    std::vector<Step> stepsFrom(const std::string& kmer, Direction direction) const
    {
        std::vector<Step> steps;
        for (const char letter : direction != DIR_INCOMING ? LETTERS : "")
            steps.push_back({kmer.substr(1) + letter, letter, DIR_OUTCOMING});
        // The letter of an incoming step is the one that leads from the neighbour back to this
        // k-mer, not the one put in front. From ACG, the incoming neighbour TAC carries G, because
        // TAC followed by G gives ACG.
        for (const char letter : direction != DIR_OUTCOMING ? LETTERS : "")
            steps.push_back({letter + kmer.substr(0, kmer.size() - 1), kmer.back(), DIR_INCOMING});
        std::erase_if(steps, [&](const Step& step) { return !_solid.contains(canonicalOf(step.to)); });
        return steps;
    }

    // Dead ends and isolated k-mers count as branching too: anything but exactly one way out and
    // one way in.
    bool isBranching(const std::string& kmer) const
    {
        return stepsFrom(kmer, DIR_OUTCOMING).size() != 1 || stepsFrom(kmer, DIR_INCOMING).size() != 1;
    }

    /// Where the simple path from a neighbour ends.
    PathEnd follow(const std::string& neighbor, Direction side) const
    {
        // Holds spellings rather than canonical forms, so passing a k-mer on one strand does not
        // stop the walk on the other. Without it, a closed circle would never end.
        std::set<std::string> seen;
        for (PathEnd end{neighbor, 1};; ++end.distance)
        {
            seen.insert(end.kmer);
            const std::vector<Step> steps = stepsFrom(end.kmer, side);
            if (steps.size() != 1)
                return end;
            // A k-mer with several ways back ends the path and is itself the end, but the distance
            // is not raised for this last step. If the neighbour leads straight to such a k-mer,
            // the result is that k-mer with distance 1.
            if (stepsFrom(steps[0].to, side == DIR_INCOMING ? DIR_OUTCOMING : DIR_INCOMING).size() > 1)
                return {steps[0].to, end.distance};
            // In a circle A, B, C entered from A, the walk goes through B (1) and C (2) to A (3),
            // finds B already seen and returns A with distance 3. In a run of one letter, the
            // k-mer is its own neighbour and the result has distance 1.
            if (seen.contains(steps[0].to))
                return end;
            end.kmer = steps[0].to;
        }
    }

private:
    Abundances _solid;
};

/// Every field of a node as text.
std::string describe(const Node& node, std::size_t k)
{
    return storedLetters(node, k) + (node.strand == STRAND_FORWARD ? "+" : "-") + std::to_string(node.abundance);
}

/// The same text for the neighbour that reads so. A k-mer that is its own reverse complement is on the forward strand.
std::string describe(const std::string& kmer)
{
    // The trailing 0 is the abundance expected of a node reached as a neighbour, as opposed to one
    // listed by getNodes.
    return canonicalOf(kmer) + (comesBefore(reverseComplement(kmer), kmer) ? "-0" : "+0");
}

// Keeps order and duplicates, so comparing two results also checks the order in which the graph
// lists its items.
template <typename Items, typename Describe>
Texts textsOf(const Items& items, Describe describeItem)
{
    Texts texts;
    for (const auto& item : items)
        texts.push_back(describeItem(item));
    return texts;
}

/// Compares a graph with the strings, and names the case in every failure.
class Comparison
{
public:
    Comparison(const Graph& graph, const StringGraph& strings, std::string name)
        : _graph(graph), _strings(strings), _k(graph.getKmerSize()), _name(std::move(name))
    {
    }

    void checkAllNodes() const
    {
        // Covers the abundances as well as the k-mers, and fails on a missing node as well as on
        // one too many.
        CPPUNIT_ASSERT_MESSAGE(_name, abundancesListed(_graph.getNodes(), _k) == _strings.solid());

        Abundances branching;
        Graph::Iterator<Node> nodes = _graph.getNodes();
        for (nodes.first(); !nodes.isDone(); nodes.next())
        {
            const std::string kmer = storedLetters(*nodes, _k);
            const bool isBranching = _strings.isBranching(kmer);
            CPPUNIT_ASSERT_MESSAGE(_name, _graph.contains(*nodes));
            CPPUNIT_ASSERT_EQUAL_MESSAGE(_name, isBranching, _graph.isBranching(*nodes));
            if (isBranching)
                branching[kmer] = nodes->abundance;

            checkNeighbors(*nodes, kmer, DIR_ALL);
            if (nodes.rank() <= NB_NODES_IN_DEPTH)
            {
                checkInDepth(*nodes, kmer);
                // The same node read from its other strand: outgoing and incoming swap, so the
                // spelling has to be reversed along with the node.
                checkInDepth(_graph.reverse(*nodes), reverseComplement(kmer));
            }
        }
        CPPUNIT_ASSERT_MESSAGE(_name, abundancesListed(_graph.getBranchingNodes(), _k) == branching);
    }

private:
    /// The slower comparisons are made for this many nodes of a graph.
    static constexpr std::size_t NB_NODES_IN_DEPTH = 20;

    void checkNeighbors(const Node& node, const std::string& kmer, Direction direction) const
    {
        const std::vector<StringGraph::Step> steps = _strings.stepsFrom(kmer, direction);
        const Graph::Vector<Node> nodes = _graph.getNodes(node, direction);
        const Graph::Vector<Edge> edges = _graph.getEdges(node, direction);
        const std::string where = _name + ", from " + kmer;

        // The three sizes are asserted before the loop, which indexes nodes and edges by the steps
        // and would otherwise run past their ends.
        CPPUNIT_ASSERT_EQUAL_MESSAGE(where, steps.size(), _graph.degree(node, direction));
        CPPUNIT_ASSERT_EQUAL_MESSAGE(where, steps.size(), nodes.size());
        CPPUNIT_ASSERT_EQUAL_MESSAGE(where, steps.size(), edges.size());
        for (std::size_t i = 0; i < steps.size(); ++i)
        {
            const Edge& edge = edges[i];
            CPPUNIT_ASSERT_EQUAL_MESSAGE(where, describe(steps[i].to), describe(nodes[i], _k));
            CPPUNIT_ASSERT_EQUAL_MESSAGE(where, describe(nodes[i], _k), describe(edge.to, _k));
            // The expected start is rebuilt from k-mer and strand alone, leaving out the abundance
            // that a listed node carries.
            CPPUNIT_ASSERT_EQUAL_MESSAGE(where, describe(Node(node.kmer, node.strand), _k), describe(edge.from, _k));
            CPPUNIT_ASSERT_MESSAGE(where, ascii(edge.nt) == steps[i].letter && edge.direction == steps[i].side);
            CPPUNIT_ASSERT_MESSAGE(where, _graph.isEdge(node, _graph.reverse(edge.to)));
        }
    }

    void checkInDepth(const Node& node, const std::string& kmer) const
    {
        CPPUNIT_ASSERT_EQUAL_MESSAGE(_name, kmer, _graph.toString(node));
        for (const Direction side : {DIR_OUTCOMING, DIR_INCOMING})
        {
            checkNeighbors(node, kmer, side);
            checkBranchingNeighbors(node, kmer, side);
        }
        // First, middle and last letter: 0, 15 and 30 for k = 31. For k = 1 all three are 0.
        for (const std::size_t position : {std::size_t{0}, _k / 2, _k - 1})
        {
            CPPUNIT_ASSERT_EQUAL_MESSAGE(_name, kmer[position], ascii(_graph.getNT(node, position)));
            checkMutations(node, kmer, position);
        }
    }

    // Follows each step on one side to the end of its path. `side` must be a single direction,
    // since follow() takes the opposite one to look back.
    void checkBranchingNeighbors(const Node& node, const std::string& kmer, Direction side) const
    {
        Texts ends;
        Texts ways;
        for (const StringGraph::Step& step : _strings.stepsFrom(kmer, side))
        {
            const StringGraph::PathEnd end = _strings.follow(step.to, side);
            ends.push_back(describe(end.kmer));
            ways.push_back(kmer + step.letter + std::to_string(end.distance) + ends.back());
        }

        const auto describeEnd = [&](const Node& end) { return describe(end, _k); };
        const auto describeWay = [&](const BranchingEdge& way)
        { return _graph.toString(way.from) + ascii(way.nt) + std::to_string(way.distance) + describeEnd(way.to); };
        CPPUNIT_ASSERT_MESSAGE(_name, textsOf(_graph.getBranchingNodeNeighbors(node, side), describeEnd) == ends);
        CPPUNIT_ASSERT_MESSAGE(_name, textsOf(_graph.getBranchingEdgeNeighbors(node, side), describeWay) == ways);
    }

    /// A mutant need not be next to a solid k-mer, so only the graph can tell whether it is taken for a node.
    void checkMutations(const Node& node, const std::string& kmer, std::size_t position) const
    {
        for (const int mode : {0, 1})
        {
            Texts mutants;
            // Mode 0 tries every letter, including the one already there, so the k-mer itself is
            // among the candidates. Mode 1 tries only those that come later in LETTERS; for the
            // last letter substr starts at the end and gives nothing, so no mutant is expected.
            for (const char letter : mode == 0 ? LETTERS : LETTERS.substr(LETTERS.find(kmer[position]) + 1))
            {
                std::string mutant = kmer;
                mutant[position] = letter;
                if (_graph.contains(nodeOf(_graph, mutant)))
                    mutants.push_back(canonicalOf(mutant) + mutant);
            }
            const auto spell = [&](const Node& mutant) { return storedLetters(mutant, _k) + _graph.toString(mutant); };
            CPPUNIT_ASSERT_MESSAGE(_name, textsOf(_graph.mutate(node, position, mode), spell) == mutants);
        }
    }

    // Both are only referred to, so the graph and the strings must outlive the comparison.
    const Graph& _graph;
    const StringGraph& _strings;
    std::size_t _k;
    std::string _name;
};

/// Twice each: a stretch that two reads share, a hairpin (whose middle k-mer is its own reverse complement for even k),
/// a tandem repeat and a run of one letter.
Reads repeats()
{
    // Each read has to be longer than the largest k in use, 127. The shared stretch of 140 letters
    // still gives 14 k-mers there, the run of 130 gives 4, and the tandem stops at 17 units, 153
    // letters.
    const std::string shared = randomLetters(140, 1);
    const std::string unit = randomLetters(9, 2);
    std::string tandem;
    while (tandem.size() < 150)
        tandem += unit;

    Reads reads;
    for (const std::string& read : {randomLetters(20, 3) + shared + randomLetters(20, 4),
                                    randomLetters(20, 5) + reverseComplement(shared) + randomLetters(20, 6),
                                    shared + reverseComplement(shared), tandem, std::string(130, 'T')})
        reads.insert(reads.end(), 2, read);
    return reads;
}

/// Many k-mers, but no path so long that following it with strings is slow.
Reads shortReadsOf(const std::string& letters)
{
    // The pieces do not overlap, so k-mers across a cut are lost: a full piece gives 138 k-mers
    // for k = 13. The last piece may be shorter.
    constexpr std::size_t LENGTH = 150;
    Reads reads;
    for (std::size_t start = 0; start < letters.size(); start += LENGTH)
        reads.push_back(letters.substr(start, LENGTH));
    return reads;
}

// The strings must come from the same reads and k, with the threshold that the options imply. Each
// call writes to the same name, so the reopened graph is the one just built.
void compareAsBuiltAndReopened(const Reads& reads, const StringGraph& strings, std::size_t k,
                               const std::string& options)
{
    const std::string name = "k = " + std::to_string(k) + ", " + options;
    const Graph built = graphOf(reads, k, options + " -out graph");
    Comparison(built, strings, name).checkAllNodes();

    const Graph reopened("graph");
    Comparison(reopened, strings, name + ", reopened").checkAllNodes();
}

// The comparisons tolerate no false neighbour, so only option sets that give an exact graph belong
// here.
const char* const EXACT_KINDS[] = {"-bloom cache -debloom cascading", "-bloom basic -debloom cascading",
                                   "-bloom cache -debloom original -branching-nodes none",
                                   "-bloom basic -debloom original -nb-cores 1"};

} // namespace

class GraphOracleTest : public FolderFixture
{
    QUORL_SUITE(GraphOracleTest);
    QUORL_CHECK(everyWidthAndKind);
    QUORL_CHECK(tinyKmers);
    QUORL_CHECK(severalSubtractionPasses);
    CPPUNIT_TEST_SUITE_END();

public:
    void everyWidthAndKind()
    {
        Reads reads = sampleReads(40, 7);
        std::ranges::copy(repeats(), std::back_inserter(reads));
        // 31 and 32, 63 and 64, 95 and 96 lie on either side of a multiple of 32 letters, where a
        // packed k-mer needs more room. Even values also allow k-mers that are their own reverse
        // complement.
        for (const std::size_t k : {5, 6, 12, 31, 32, 63, 64, 95, 96, 127})
        {
            // The threshold has to agree with `-abundance 2` below. The model does not depend on
            // the kind, so one serves all of them.
            const StringGraph strings(reads, k, 2);
            for (const std::string kinds : EXACT_KINDS)
                compareAsBuiltAndReopened(reads, strings, k, kinds + " -abundance 2");
        }
    }

    /// The reads are short, or every k-mer there is would be solid.
    void tinyKmers()
    {
        for (const std::size_t k : {1, 2, 3, 4})
        {
            // The random read has 4, 16 or 64 letters for k = 2, 3 or 4. For k = 4 that is at most
            // 61 k-mers, plus ATAT, out of 136 canonical ones. For k = 1 only A and T occur, which
            // leaves C and G out.
            const Reads reads = {k == 1 ? "AAT" : randomLetters(std::size_t{1} << (2 * k - 2), 8), "AT", "ATAT"};
            const StringGraph strings(reads, k, 1);
            for (const char* const kinds : EXACT_KINDS)
                compareAsBuiltAndReopened(reads, strings, k, kinds);
        }
    }

    /// A table of one megabyte holds about 52,000 k-mers of one word, or 26,000 of two.
    void severalSubtractionPasses()
    {
        // 800 reads of 138 k-mers make about 110,400, more than two such tables hold.
        const Reads oneWord = shortReadsOf(randomLetters(120000, 9));
        compareAsBuiltAndReopened(oneWord, StringGraph(oneWord, 13, 1), 13, "-max-memory 1 -debloom cascading");

        // 266 full reads of 119 k-mers and a last one of 69 make about 31,700, more than one table
        // of two-word k-mers holds.
        const Reads twoWords = shortReadsOf(randomLetters(40000, 10));
        compareAsBuiltAndReopened(twoWords, StringGraph(twoWords, 32, 1), 32, "-max-memory 1 -debloom original");
    }
};

QUORL_REGISTER_SUITE(GraphOracleTest);

} // namespace quorl::tests
