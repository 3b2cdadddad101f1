/*
 * Checks the queries of a de Bruijn graph on small graphs whose answers can be worked out by hand:
 * text forms, nodes and edges, neighbours, simple paths, listings and refused calls. A check
 * typically builds a graph from a few reads with graphOf, picks a node by its letters with nodeOf,
 * and compares the text of what a query returns with the expected text. The iterator checks
 * compare a plain step by step walk with walks in batches, on several threads, through copies and
 * after the graph object has gone. Graphs are files in the fixture's folder, so an output name
 * given in one step can be opened or removed by name in a later one.
 */
#include "Graphs.hpp"

#include <quorl/tools/designpattern/impl/Dispatcher.hpp>

#include <atomic>
#include <functional>
#include <limits>
#include <mutex>
#include <set>

namespace quorl::tests
{

using namespace core::debruijn::impl;
using namespace core::kmer;
using core::tools::math::Integer;
using core::tools::math::LargeInt;
using core::tools::misc::Data;

namespace
{

/// They part after AGGCGCT and meet again at GGGAGAG.
const Reads BUBBLE = {"AGGCGCTAGGGAGAGGATGATGAAA", "AGGCGCTCGGGAGAGGATGATGAAA", "AGGCGCTTGGGAGAGGATGATGAAA"};

// Takes both sides as std::string because the CppUnit macro wants one type for the two, so a
// literal can be passed as it is. A failure is reported at the line inside this helper, not at the
// caller's.
void assertText(const std::string& expected, const std::string& actual)
{
    CPPUNIT_ASSERT_EQUAL(expected, actual);
}

/// The texts of nodes or edges, each followed by a blank.
template <typename Items>
std::string textOf(const Graph& graph, const Items& items)
{
    // The blank also follows the last item, so expected texts end in a blank, and an empty range
    // gives an empty text.
    std::string text;
    for (const auto& item : items)
        text += graph.toString(item) + " ";
    return text;
}

} // namespace

// The fixture has no data members of its own: a check shares nothing with another through the
// object and builds the graphs it needs. A new check needs its line in the suite list as well as
// its method.
class GraphQueriesTest : public FolderFixture
{
    QUORL_SUITE(GraphQueriesTest);
    QUORL_CHECK(textForms);
    QUORL_CHECK(nodesFromData);
    QUORL_CHECK(reversal);
    QUORL_CHECK(singleNeighbors);
    QUORL_CHECK(strandOfAPalindrome);
    QUORL_CHECK(couples);
    QUORL_CHECK(pathSteps);
    QUORL_CHECK(pathIterators);
    QUORL_CHECK(circularPaths);
    QUORL_CHECK(pathsInBatches);
    QUORL_CHECK(neighborsOfASet);
    QUORL_CHECK(listings);
    QUORL_CHECK(copies);
    QUORL_CHECK(copiesOfAnIterator);
    QUORL_CHECK(iteratorsOutliveTheirGraph);
    QUORL_CHECK(twoWidthsSideBySide);
    QUORL_CHECK(impossibleQueries);
    CPPUNIT_TEST_SUITE_END();

public:
    void textForms()
    {
        const Graph graph(3);
        // The letters count as A 0, C 1, T 2 and G 3, two bits each, so ACG is 0*16 + 1*4 + 3 = 7.
        // CGT would be 30, but it is the other strand of ACG, so it shares the lesser value 7 and
        // differs in the strand alone. CGA is 16 + 12 + 0 = 28.
        const Node acg(7);
        const Node cgt(7, STRAND_REVCOMP);
        const Edge edge{acg, Node(28), NUCL_A, DIR_OUTCOMING};

        assertText("CGT", graph.toString(cgt));
        assertText("[ACG --A--> CGA]", graph.toString(edge));
        // An unknown letter prints as N, and an edge in both directions gets the arrow of an
        // incoming one.
        assertText("[ACG <--N-- CGT]", graph.toString(Edge{acg, cgt, NUCL_UNKNOWN, DIR_ALL}));
        assertText("[ACG --A,12--> CGA]",
                   graph.toString(BranchingEdge{BranchingNode(7), BranchingNode(28), NUCL_A, DIR_OUTCOMING, 12}));

        // The last argument picks the form: 0 prints the value, 1 and 2 print letters. A strand
        // that is passed in becomes the label, whatever strand the node is on, as the first two
        // lines show.
        assertText("[ 7 / REV]", graph.debugString(acg, STRAND_REVCOMP, 0));
        assertText("[ 7 / FWD]", graph.debugString(cgt, STRAND_FORWARD, 0));
        assertText("[ CGT / REV]", graph.debugString(acg, STRAND_REVCOMP, 1));
        assertText("[ CGT / FWD]", graph.debugString(cgt, STRAND_FORWARD, 2));
        // STRAND_ALL leaves the choice to the node: the label is its own strand, REV, and the
        // letters are those of the stored value 7, which is ACG and not CGT.
        assertText("[ ACG / REV]", graph.debugString(cgt, STRAND_ALL, 1));
        // In form 0 an edge shows its nodes as value and strand, with the value in hexadecimal: 28
        // is 1c, and the reverse strand is 1.
        assertText("[(7,1) <--G-- (1c,0)]",
                   graph.debugString(Edge{cgt, Node(28), NUCL_G, DIR_INCOMING}, STRAND_ALL, 0));
        assertText("[[ ACG / FWD] --A--> [ CGA / FWD]]", graph.debugString(edge, STRAND_FORWARD, 1));
        assertText("[ACG --A--> CGA]", graph.debugString(edge, STRAND_REVCOMP, 2));
        // A form past 2 gives an empty text and does not throw.
        assertText("", graph.debugString(acg, STRAND_ALL, 3) + graph.debugString(edge, STRAND_ALL, 3));

        // A value of two words prints the high word first. The words are given low word first, so
        // {5, 1} reads 1.5. With 40 letters a k-mer takes 80 bits, which is why this graph has two
        // words.
        assertText("[ 1.5 / FWD]", Graph(40).debugString(Node(LargeInt<2>::fromWords({5, 1}))));
    }

    /// The offset counts bytes, also where a byte holds four letters.
    void nodesFromData()
    {
        const Graph graph(5);
        Data packed;
        // Nine letters at two bits each fill two bytes and a quarter of a third. Offset 0 starts
        // at the first letter and offset 1 at the fifth, which leaves exactly the five letters
        // that are needed.
        packed.assign("\x1B\xE4\x40", 9, Data::BINARY);
        assertText("ACTGG", graph.toString(graph.buildNode(packed, 0)));
        assertText("GTCAC", graph.toString(graph.buildNode(packed, 1)));
        assertText("CTGGT", graph.toString(graph.buildNode(Data("ACTGGT"), 1)));

        // Offset 2 leaves four letters of the six in plain text, and one letter of the nine in
        // packed data. Both are too few for k = 5, so the node is refused rather than filled up.
        ASSERT_FAILS_WITH("no kmer of size 5", graph.buildNode(Data("ACTGGT"), 2));
        ASSERT_FAILS_WITH("no kmer of size 5", graph.buildNode(packed, 2));
        // Four times this offset wraps round to 0, so a bounds check made after the multiplication
        // would take it for the start of the data and return a node.
        ASSERT_FAILS_WITH("no kmer of size 5",
                          graph.buildNode(packed, std::numeric_limits<std::size_t>::max() / 4 + 1));

        // Any letter reads as in a read, and a node of a longer k of the same width as the last k letters of its value.
        const Graph bubble = graphOf(BUBBLE, 7);
        const Node own = nodeOf(bubble, "GGCGCTC");
        // In the second text R stands where own has C, and it gets the same code. The last node
        // comes from a graph with k = 11, so its value has four letters too many, and its strand
        // was chosen by comparing eleven letters instead of seven. The queries below must bring it
        // to the form of this graph first.
        for (const Node& same :
             {nodeOf(bubble, "ggcgctc"), nodeOf(bubble, "GGCGRTC"), nodeOf(Graph(11), "TTTTGGCGCTC")})
        {
            assertText("GGCGCTC", bubble.toString(same));
            CPPUNIT_ASSERT(bubble.contains(same));
            assertText(textOf(bubble, bubble.getNodes(own, DIR_ALL)), textOf(bubble, bubble.getNodes(same, DIR_ALL)));
        }
    }

    void reversal()
    {
        const Graph graph(3);
        const BranchingNode reversed = graph.reverse(BranchingNode(7, STRAND_ALL, 9));
        // Reversing changes the strand only, not the value or the abundance. A node on STRAND_ALL
        // comes out on the forward strand.
        CPPUNIT_ASSERT(reversed.kmer == 7 && reversed.strand == STRAND_FORWARD && reversed.abundance == 9);

        // The first node is stored on the forward strand in one pair, and on the reverse strand in the other.
        for (const auto& [from, to, back] :
             {std::array{"ACG", "CGC", "[CGC <--T-- ACG]"}, std::array{"GGA", "GAC", "[GAC <--C-- GGA]"}})
        {
            const Edge edge{nodeOf(graph, from), nodeOf(graph, to), NUCL_C, DIR_OUTCOMING};
            // The ends change places, the arrow turns, and the letter becomes the one that the
            // other strand appends, which is the complement of the first letter of the starting
            // node. ACG to CGC is GCG to CGT on the other strand, hence T; GGA starts with G,
            // hence C.
            assertText(back, graph.toString(graph.reverse(edge)));
            assertText(graph.toString(edge), graph.toString(graph.reverse(graph.reverse(edge))));
        }
    }

    void singleNeighbors()
    {
        const Graph graph = graphOf(BUBBLE, 7);
        const Node node = nodeOf(graph, "GGCGCTC");
        const auto neighbor = [&](Direction direction, Nucleotide letter)
        {
            // Starts as true, so that a call which leaves the flag alone can be told from one
            // which clears it.
            bool exists = true;
            const Node found = graph.getNode(node, direction, letter, exists);
            return graph.toString(found) + (exists ? " yes" : " no");
        };

        assertText("GCGCTCG yes", neighbor(DIR_OUTCOMING, NUCL_G));
        assertText("AGGCGCT yes", neighbor(DIR_INCOMING, NUCL_A));
        // A neighbour that is not there comes back as the node of value 0, whose text is A's only.
        // The flag has to be read to tell it from a real node.
        assertText("AAAAAAA no", neighbor(DIR_OUTCOMING, NUCL_A));
        // Asked in both directions, the flag follows the incoming side. For A the predecessor
        // AGGCGCT is in the graph. For G the successor GCGCTCG is returned, yet the answer is no,
        // since GGGCGCT is not in the graph.
        assertText("AGGCGCT yes", neighbor(DIR_ALL, NUCL_A));
        assertText("GCGCTCG no", neighbor(DIR_ALL, NUCL_G));
        // Without a direction nothing is looked up: the node is the empty one and the flag keeps
        // its starting value.
        assertText("AAAAAAA yes", neighbor(Direction{}, NUCL_G));
        ASSERT_FAILS_WITH("nucleotide", neighbor(DIR_OUTCOMING, NUCL_UNKNOWN));

        // Its value is that of the other strand, whose successor therefore comes first.
        assertText("AGCGCCT GCGCTCG ", textOf(graph, graph.getNodeValues(node.kmer)));
        // GGCGCTA is in the graph and shares the predecessor AGGCGCT, but two successors of one
        // node have no edge between them.
        CPPUNIT_ASSERT(!graph.isEdge(node, nodeOf(graph, "GGCGCTA")) && !graph.isEdge(node, node));
        CPPUNIT_ASSERT_EQUAL(0, graph.queryAbundance(node));
    }

    /// A k-mer that is its own reverse complement is on the forward strand wherever a node is made of it.
    void strandOfAPalindrome()
    {
        // The k-mers are TACG, ACGT and CGTA. The first and the last are each other's reverse
        // complement, so before and after have one value on opposite strands, with the palindrome
        // between them.
        const Graph graph = graphOf({"TACGTA"}, 4);
        const Node palindrome = nodeOf(graph, "ACGT");
        const Node before = nodeOf(graph, "TACG");
        const Node after = nodeOf(graph, "CGTA");
        bool exists = false;

        // Collects the same node from the different calls that can make one. A new call that
        // returns nodes belongs in this list, since two strands for one palindrome would make
        // equal nodes look different.
        std::vector<Node> made = {palindrome,
                                  graph.getNodes(before, DIR_OUTCOMING)[0],
                                  graph.getEdges(after, DIR_INCOMING)[0].to,
                                  graph.getNode(graph.reverse(after), DIR_OUTCOMING, NUCL_T, exists),
                                  graph.getNodesCouple(before, before, DIR_OUTCOMING)[0].first,
                                  graph.getEdgeValues(before.kmer)[0].to,
                                  graph.reverse(palindrome)};
        // Setting position 0 to letter 0, which is A, turns TCGT into ACGT and leaves ACGT as it
        // is. TCGT is stored as its other strand, ACGA, so the position has to be counted on the
        // strand of the node and not on the value.
        for (const Node& node : {palindrome, graph.reverse(palindrome), nodeOf(graph, "TCGT")})
            made.push_back(graph.mutate(node, 0, 0)[0]);
        Graph::Iterator<Node> path = graph.getSimpleNodeIterator(before, DIR_OUTCOMING);
        path.first();
        made.push_back(*path);
        // The second half of a query by value starts from the value's other strand, which is the same one.
        const Graph::Vector<Edge> edges = graph.getEdgeValues(palindrome.kmer);
        const Graph::Vector<BranchingEdge> ways = graph.getBranchingEdgeValues(palindrome.kmer);
        // Two results, one for each strand the value is read on. The palindrome has one way out,
        // and reading it again from the other strand finds it a second time.
        CPPUNIT_ASSERT(edges.size() == 2 && ways.size() == 2);
        made.insert(made.end(), {edges[0].from, edges[1].from, ways[0].from, ways[1].from});

        for (std::size_t i = 0; i < made.size(); ++i)
        {
            const std::string context = "node " + std::to_string(i);
            CPPUNIT_ASSERT_MESSAGE(context, made[i].kmer == palindrome.kmer);
            CPPUNIT_ASSERT_MESSAGE(context, made[i].strand == STRAND_FORWARD);
        }
        CPPUNIT_ASSERT(exists);
        // An ordinary k-mer still changes strand when reversed, so the rule holds for palindromes
        // alone.
        CPPUNIT_ASSERT(graph.reverse(after).strand != after.strand);
    }

    void couples()
    {
        // The first node goes on with A, C or G and the second with C, T or G. A couple needs the
        // same letter on both sides, so C and G remain, in the order of the letter codes.
        const Graph graph = graphOf({"GGCATTCA", "GGCATTCC", "GGCATTCG", "TACCAGAC", "TACCAGAT", "TACCAGAG"}, 7);
        const Node first = nodeOf(graph, "GGCATTC");
        const Node second = nodeOf(graph, "TACCAGA");

        std::string text;
        for (const auto& [left, right] : graph.getNodesCouple(first, second, DIR_OUTCOMING))
            text += textOf(graph, std::array{left, right});
        assertText("GCATTCC ACCAGAC GCATTCG ACCAGAG ", text);

        const auto edges = graph.getEdgesCouple(first, second, DIR_OUTCOMING);
        CPPUNIT_ASSERT(edges.size() == 2);
        assertText("[GGCATTC --G--> GCATTCG] [TACCAGA --G--> ACCAGAG] ",
                   textOf(graph, std::array{edges[1].first, edges[1].second}));

        // No direction gives an empty answer, while the incoming side and both sides together are
        // refused.
        CPPUNIT_ASSERT(graph.getNodesCouple(first, second, Direction{}).size() == 0);
        ASSERT_FAILS_WITH("NOT IMPLEMENTED", graph.getNodesCouple(first, second, DIR_INCOMING));
        ASSERT_FAILS_WITH("NOT IMPLEMENTED", graph.getEdgesCouple(first, second, DIR_ALL));
    }

    void pathSteps()
    {
        const Graph graph = graphOf(BUBBLE, 7);
        const struct
        {
            const char* kmer;
            Direction direction;
            int result;
            // A result of 1 is a step that is the only way on and also the only way back, 0 is no
            // neighbour and -1 is several. With -2 there is one neighbour, but other ways meet
            // there: CGGGAGA leads only to GGGAGAG, which has three ways in. The letter is set for
            // 1 and -2. For the incoming step from GGCGCTC it is C, by which AGGCGCT goes on to
            // GGCGCTC, not the A in front.
            Nucleotide letter;
        } steps[] = {{"GGCGCTC", DIR_OUTCOMING, 1, NUCL_G},        {"AGGCGCT", DIR_INCOMING, 0, NUCL_UNKNOWN},
                     {"AGGCGCT", DIR_OUTCOMING, -1, NUCL_UNKNOWN}, {"CGGGAGA", DIR_OUTCOMING, -2, NUCL_G},
                     {"GGCGCTC", DIR_INCOMING, -2, NUCL_C},        {"GGCGCTC", DIR_ALL, -1, NUCL_UNKNOWN}};

        for (const auto& step : steps)
        {
            Nucleotide letter = NUCL_UNKNOWN;
            const Node node = nodeOf(graph, step.kmer);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(step.kmer, step.result, graph.simplePathAvance(node, step.direction));
            // Both overloads must give the same result. The letter starts as unknown, so a value
            // left over from an earlier step cannot pass for an answer.
            CPPUNIT_ASSERT_EQUAL_MESSAGE(step.kmer, step.result, graph.simplePathAvance(node, step.direction, letter));
            CPPUNIT_ASSERT_EQUAL_MESSAGE(step.kmer, step.letter, letter);
        }
    }

    /// Before a node where ways join, the node iterator stays behind and the edge iterator steps in.
    void pathIterators()
    {
        const Graph graph = graphOf(BUBBLE, 7);
        const Node start = nodeOf(graph, "GCTCGGG");

        Graph::Iterator<Node> nodes = graph.getSimpleNodeIterator(start, DIR_OUTCOMING);
        // An iterator that has not been started counts as done, with rank 0. Its size is 0 because
        // the length of a path is not given before the walk.
        CPPUNIT_ASSERT(nodes.isDone() && nodes.rank() == 0 && nodes.size() == 0);
        assertText("CTCGGGA TCGGGAG CGGGAGA ", textOf(graph, itemsOf(nodes)));
        CPPUNIT_ASSERT(nodes.rank() == 3);
        assertText("CGGGAGA", graph.toString(*nodes));
        // A second walk starts from where the first one ended. CGGGAGA has only the joined node
        // GGGAGAG ahead, so nothing is left to list.
        CPPUNIT_ASSERT(itemsOf(nodes).empty() && nodes.rank() == 0);

        Graph::Iterator<Edge> edges = graph.getSimpleEdgeIterator(start, DIR_INCOMING);
        // Before the first step the item is a placeholder that leads from the start to itself,
        // with an unknown letter.
        assertText("[GCTCGGG <--N-- GCTCGGG]", graph.toString(*edges));
        // Four edges lie between GCTCGGG and AGGCGCT, where the three ways part. The walk lists
        // three, and the item that stands after its end is the fourth.
        CPPUNIT_ASSERT(itemsOf(edges).size() == 3);
        assertText("[GGCGCTC <--C-- AGGCGCT]", graph.toString(*edges));
    }

    void circularPaths()
    {
        const std::string circle = randomLetters(40, 1);
        // Written twice, the 40 letters contain the k-mers that run over the seam, which closes
        // the circle. Twenty C's give a single k-mer that follows itself, and the last read gives
        // two nodes with no link to the rest.
        const Graph graph = graphOf({circle + circle, std::string(20, 'C'), "GATTACAGATTTCGGA"}, 15);

        const std::string start = circle.substr(0, 15);
        for (const Direction side : {DIR_OUTCOMING, DIR_INCOMING})
        {
            const auto ways = graph.getBranchingEdgeNeighbors(nodeOf(graph, start), side);
            // The walk has to stop when it is back at its start, after 40 steps, although no
            // branching node lies on the way.
            CPPUNIT_ASSERT(ways.size() == 1 && ways[0].distance == circle.size());
            assertText(start, graph.toString(ways[0].to));
        }
        assertText("[CCCCCCCCCCCCCCC --C,1--> CCCCCCCCCCCCCCC] [GGGGGGGGGGGGGGG --G,1--> GGGGGGGGGGGGGGG] ",
                   textOf(graph, graph.getBranchingEdgeValues(nodeOf(graph, std::string(15, 'G')).kmer)));

        // Asked in both directions, two lone nodes lead back and forth to each other.
        const auto ways = graph.getBranchingEdgeNeighbors(nodeOf(graph, "GATTACAGATTTCGG"), DIR_ALL);
        CPPUNIT_ASSERT(ways.size() == 1 && ways[0].direction == DIR_ALL);

        // A simple path iterator does not notice that it is back at its start, so over a circle it
        // runs on without end. Three rounds, 120 steps, are enough to see this, and callers need a
        // bound of their own.
        Graph::Iterator<Node> endless = graph.getSimpleNodeIterator(nodeOf(graph, start), DIR_OUTCOMING);
        for (endless.first(); endless.rank() < 3 * circle.size(); endless.next())
            CPPUNIT_ASSERT(!endless.isDone());
    }

    /// Batches of any size, and the threads of a dispatcher, take the items that the steps take, whatever the caller
    /// does with its vector between two batches. A path starts from where it stands, so each walk has a fresh one.
    template <typename Item>
    void assertWalkedInBatches(const Graph& graph, const std::function<Graph::Iterator<Item>()>& pathOf,
                               std::size_t length)
    {
        Graph::Iterator<Item> stepped = pathOf();
        const std::vector<Item> expected = itemsOf(stepped);
        CPPUNIT_ASSERT_EQUAL(length, expected.size());

        // A vector filled with the first item of the path would send a walk back to the beginning
        // if it took its place from the caller's vector instead of from its own state.
        const Item stranger = expected.front();
        const struct
        {
            const char* name;
            std::function<void(std::vector<Item>&, std::size_t)> renew;
        } uses[] = {
            {"the same vector", [](std::vector<Item>&, std::size_t) {}},
            {"a new vector", [](std::vector<Item>& batch, std::size_t size) { std::vector<Item>(size).swap(batch); }},
            {"an emptied vector",
             [](std::vector<Item>& batch, std::size_t size) { batch.clear(), batch.resize(size); }},
            {"changed items", [&](std::vector<Item>& batch, std::size_t size)
             { batch.resize(size), std::ranges::fill(batch, stranger); }},
        };
        for (const auto& use : uses)
        {
            for (const std::size_t batchSize : {1, 7, 64, 1000})
            {
                // The parentheses make a std::string first. Without them two plain character
                // pointers would be added, which does not compile.
                const std::string context = use.name + (", batches of " + std::to_string(batchSize));
                Graph::Iterator<Item> path = pathOf();
                std::vector<Item> items;
                std::vector<Item> batch(batchSize);
                // Bounded, since a walk that loses its way may circle for ever.
                for (bool more = true; more && items.size() <= length; use.renew(batch, batchSize))
                {
                    // The call cuts the vector to the number of items it took and returns false on
                    // the last batch, so that batch still has to be added. For 169 items in
                    // batches of 7 the last one holds a single item.
                    more = path.get(batch);
                    items.insert(items.end(), batch.begin(), batch.end());
                    if (!batch.empty())
                        CPPUNIT_ASSERT_EQUAL_MESSAGE(context, graph.toString(batch.back()),
                                                     graph.toString(path.item()));
                }
                CPPUNIT_ASSERT_EQUAL_MESSAGE(context, textOf(graph, expected), textOf(graph, items));

                // A reset walks the whole path again, however the last walk went.
                path.reset();
                CPPUNIT_ASSERT_EQUAL_MESSAGE(context + ", after a reset", textOf(graph, expected),
                                             textOf(graph, itemsOf(path)));
            }
        }

        std::mutex lock;
        std::multiset<std::string> taken;
        Graph::Iterator<Item> path = pathOf();
        core::tools::dp::impl::Dispatcher(3).iterate(
            &path,
            [&](const Item& item)
            {
                const std::lock_guard guard(lock);
                // The set stops growing one item past the expected length, which is enough to make
                // the comparison below fail.
                if (taken.size() <= length)
                    taken.insert(graph.toString(item));
            },
            5);
        // Threads take batches in no fixed order, so the items are compared as multisets: the
        // order is ignored, but an item taken twice or missed still shows.
        std::multiset<std::string> walked;
        for (const Item& item : expected)
            walked.insert(graph.toString(item));
        CPPUNIT_ASSERT(taken == walked);
    }

    /// A fresh slot holds the node of A's only, which this graph holds with itself as its one way on and in.
    void pathsInBatches()
    {
        const std::string read = randomLetters(200, 5);
        const Graph graph = graphOf({read, std::string(40, 'A')}, 31);
        const Node start = nodeOf(graph, read.substr(0, 31));
        // The read of 200 letters has 200 - 31 + 1 = 170 k-mers, and the path leaves out its
        // start, hence 169 nodes and as many edges. A walk that took its place from a fresh slot
        // would circle on the node of A's.
        assertWalkedInBatches<Node>(
            graph, [&] { return graph.getSimpleNodeIterator(start, DIR_OUTCOMING); }, 169);
        assertWalkedInBatches<Edge>(
            graph, [&] { return graph.getSimpleEdgeIterator(start, DIR_OUTCOMING); }, 169);
    }

    /// The sizes lie on both sides of the one from which threads are used.
    void neighborsOfASet()
    {
        const Graph graph = graphOf(sampleReads(60, 2), 11);
        Graph::Iterator<BranchingNode> listing = graph.getBranchingNodes();
        const std::vector<BranchingNode> branching = itemsOf(listing);
        CPPUNIT_ASSERT(branching.size() >= 43);

        for (const std::size_t size : {0, 7, 8, 15, 43})
        {
            const std::set<BranchingNode> nodes(branching.begin(), branching.begin() + size);
            std::set<BranchingNode> expected;
            for (const BranchingNode& node : nodes)
            {
                // The query for a set covers both strands of its nodes, so the expected set is
                // gathered from the outgoing side of the node and of its reverse. Being a
                // std::set, it has no duplicates and is sorted, and the query must return the same
                // order.
                for (const BranchingNode& strand : {node, graph.reverse(node)})
                {
                    const auto ends = graph.getBranchingNodeNeighbors(strand, DIR_OUTCOMING);
                    expected.insert(ends.begin(), ends.end());
                }
            }
            assertText(textOf(graph, expected), textOf(graph, graph.neighbors(nodes.begin(), nodes.end())));
        }
    }

    void listings()
    {
        const Reads reads = sampleReads(60, 3);
        const Graph graph = graphOf(reads, 21);
        const std::size_t nbNodes = countByStrings(reads, 21).size();

        Graph::Iterator<Node> nodes = graph.getNodes();
        CPPUNIT_ASSERT(nodes.isDone() && nodes.rank() == 0 && nodes.size() == nbNodes);
        nodes.first();
        // The rank counts the items reached, so it is 1 on the first one.
        CPPUNIT_ASSERT(nodes.rank() == 1);

        std::vector<Node> batch(5);
        CPPUNIT_ASSERT(nodes.get(batch) && nodes.item().kmer == batch.back().kmer);
        nodes.reset();

        // After a parallel walk, whose batches are gone, a plain one must not write into them.
        const Graph unstored = graphOf(reads, 21, "-branching-nodes none -out unstored");
        Graph::Iterator<BranchingNode> filtered = unstored.getBranchingNodes();
        std::atomic<std::size_t> count = 0;
        core::tools::dp::impl::Dispatcher(3).iterate(
            &filtered, [&](const Node&) { ++count; }, 7);
        // These branching nodes are filtered out of the node listing while walking, so their
        // number is not given beforehand and the size is 0, unlike the stored listing below.
        CPPUNIT_ASSERT(itemsOf(filtered).size() == count && filtered.size() == 0);

        core::tools::dp::impl::Dispatcher(3).iterate(
            &nodes, [](const Node&) {}, 7);
        // After the parallel walk the iterator is at its end with a full rank, and the plain walk
        // that follows must start afresh and not add to it.
        CPPUNIT_ASSERT(nodes.isDone() && nodes.rank() == nbNodes);
        CPPUNIT_ASSERT(itemsOf(nodes).size() == nbNodes && nodes.rank() == nbNodes);

        Graph::Iterator<BranchingNode> stored = graph.getBranchingNodes();
        const std::vector<BranchingNode> branching = itemsOf(stored);
        // The stored nodes must be as many as the filter found in the graph without them, and they
        // must be sorted.
        CPPUNIT_ASSERT(stored.size() == count && std::is_sorted(branching.begin(), branching.end()));
    }

    void copies()
    {
        const std::string read = randomLetters(50, 4);
        // Starts as another graph with a narrower k-mer, so the assignment has to replace the
        // width along with everything else.
        Graph assigned = graphOf(BUBBLE, 7);
        {
            const Graph source = graphOf({read}, 40, "-out wide -debloom original");
            const Graph copy = source;
            CPPUNIT_ASSERT(copy.getInfo().getKeys() == std::set<std::string>{"graph"});
            CPPUNIT_ASSERT(copy.getState() == 63 && copy.getKinds().debloom == core::tools::misc::DEBLOOM_ORIGINAL);
            // The 50 letters give eleven k-mers of 40, and the first of them has one way on.
            CPPUNIT_ASSERT(copy.outdegree(nodeOf(copy, read)) == 1);

            assigned = source;
            assertText(source.getInfo().getXML(), assigned.getInfo().getXML());
        }
        // The source and its copy went at the end of the block, so the assigned graph has to stand
        // on its own. Removing it deletes the file of the graph it became, not of the one it was,
        // and its nodes can still be listed afterwards.
        assigned.remove();
        CPPUNIT_ASSERT(filesHere() == std::set<std::string>{"dummy.h5"});
        CPPUNIT_ASSERT(abundancesListed(assigned.getNodes(), 40) == countByStrings({read}, 40));
    }

    /// A batch through a copy, as a function that takes the iterator by value does.
    template <typename Item>
    static bool batchOfACopy(Graph::Iterator<Item> copy, std::vector<Item>& batch)
    {
        return copy.get(batch);
    }

    /// Copies share one walk: each goes on where any of them stopped, by steps or by batches.
    template <typename Item>
    void assertCopiesShareTheWalk(const Graph& graph, const std::string& name,
                                  const std::function<Graph::Iterator<Item>()>& listing)
    {
        Graph::Iterator<Item> fresh = listing();
        const std::vector<Item> expected = itemsOf(fresh);
        // The mixed walk below takes eight items and expects that the end is not reached, so the
        // listing must be longer than that.
        CPPUNIT_ASSERT_MESSAGE(name, expected.size() >= 10);

        Graph::Iterator<Item> original = listing();
        std::vector<Item> items;
        // The bound matters here: if a copy had a place of its own, the original would stay at the
        // start and yield the same first batch again and again.
        for (bool more = true; more && items.size() <= expected.size();)
        {
            std::vector<Item> batch(7);
            more = batchOfACopy(original, batch);
            items.insert(items.end(), batch.begin(), batch.end());
        }
        CPPUNIT_ASSERT_EQUAL_MESSAGE(name, textOf(graph, expected), textOf(graph, items));

        Graph::Iterator<Item> stepped = listing();
        Graph::Iterator<Item> copy = stepped;
        std::vector<Item> batch(3);
        // The calls alternate between the two objects and take 3 + 1 + 3 + 1 = 8 items. Each
        // object reads the item that the other has just stepped to, so both the place and the
        // current item have to be shared.
        CPPUNIT_ASSERT(batchOfACopy(stepped, batch));
        items.assign(batch.begin(), batch.end());
        copy.next();
        items.push_back(stepped.item());
        CPPUNIT_ASSERT(batchOfACopy(copy, batch) && !stepped.isDone() && copy.rank() == stepped.rank());
        items.insert(items.end(), batch.begin(), batch.end());
        stepped.next();
        items.push_back(copy.item());
        CPPUNIT_ASSERT_EQUAL_MESSAGE(name, textOf(graph, std::span(expected).first(8)), textOf(graph, items));
    }

    void copiesOfAnIterator()
    {
        const std::string read = randomLetters(200, 6);
        Reads reads = sampleReads(60, 3);
        // Added so that the start node is in the graph, with a simple path behind it that is long
        // enough for the checks.
        reads.push_back(read);
        const Graph graph = graphOf(reads, 21);
        const Graph unstored = graphOf(reads, 21, "-branching-nodes none -out unstored");
        const Node start = nodeOf(graph, read.substr(0, 21));

        assertCopiesShareTheWalk<Node>(graph, "nodes", [&] { return graph.getNodes(); });
        assertCopiesShareTheWalk<BranchingNode>(graph, "stored", [&] { return graph.getBranchingNodes(); });
        assertCopiesShareTheWalk<BranchingNode>(graph, "filtered", [&] { return unstored.getBranchingNodes(); });
        assertCopiesShareTheWalk<Node>(graph, "node path",
                                       [&] { return graph.getSimpleNodeIterator(start, DIR_OUTCOMING); });
        assertCopiesShareTheWalk<Edge>(graph, "edge path",
                                       [&] { return graph.getSimpleEdgeIterator(start, DIR_OUTCOMING); });
    }

    /// An iterator walks the graph that it was asked of, after the graph object has gone or become another.
    template <typename Item>
    void assertKeepsItsGraph(const std::string& name, const std::function<Graph::Iterator<Item>(const Graph&)>& listing)
    {
        Graph graph("one");
        // Prints the items in place of the graph under test, so the texts do not depend on the
        // object that is replaced below.
        const Graph printer(graph.getKmerSize());
        Graph::Iterator<Item> own = listing(graph);
        const std::string expected = textOf(printer, itemsOf(own));

        // The copy is a temporary that is gone at the end of this statement, before the iterator
        // takes its first step.
        Graph::Iterator<Item> ofACopy = listing(Graph(graph));
        Graph::Iterator<Item> ofTheObject = listing(graph);
        graph = Graph(std::string("other"));
        CPPUNIT_ASSERT_EQUAL_MESSAGE(name, expected, textOf(printer, itemsOf(ofACopy)));
        CPPUNIT_ASSERT_EQUAL_MESSAGE(name, expected, textOf(printer, itemsOf(ofTheObject)));
    }

    void iteratorsOutliveTheirGraph()
    {
        const std::string read = randomLetters(200, 6);
        // Only the files are wanted: the graph objects go at once, and the checks open them again
        // by name. The first graph stores no branching nodes, so listing them has to query the
        // graph during the walk. Both have the same k, so a walk in the wrong graph would give
        // different nodes and not an error.
        graphOf({read}, 21, "-branching-nodes none -out one");
        graphOf(sampleReads(60, 3), 21, "-out other");
        const auto startOf = [&](const Graph& graph) { return nodeOf(graph, read.substr(0, 21)); };

        assertKeepsItsGraph<Node>("nodes", [](const Graph& graph) { return graph.getNodes(); });
        assertKeepsItsGraph<BranchingNode>("branching", [](const Graph& graph) { return graph.getBranchingNodes(); });
        assertKeepsItsGraph<Node>("node path", [&](const Graph& graph)
                                  { return graph.getSimpleNodeIterator(startOf(graph), DIR_OUTCOMING); });
        assertKeepsItsGraph<Edge>("edge path", [&](const Graph& graph)
                                  { return graph.getSimpleEdgeIterator(startOf(graph), DIR_OUTCOMING); });
    }

    void twoWidthsSideBySide()
    {
        const std::string read = randomLetters(100, 5);
        const Graph narrow = graphOf({read}, 31, "-out narrow");
        CPPUNIT_ASSERT(Integer::getType() == 1);
        const Graph wide = graphOf({read}, 96, "-out wide");
        // The type follows the graph made last and is shared by the whole program. The queries
        // below run on the narrow graph while it says 4, so a graph has to remember its own width.
        CPPUNIT_ASSERT(Integer::getType() == 4);

        for (const Graph* graph : {&narrow, &wide})
        {
            const std::size_t k = graph->getKmerSize();
            const Node node = nodeOf(*graph, read);
            CPPUNIT_ASSERT(abundancesListed(graph->getNodes(), k) == countByStrings({read}, k));
            assertText(read.substr(100 - k) + " ",
                       textOf(*graph, graph->getBranchingNodeNeighbors(node, DIR_OUTCOMING)));

            bool exists = false;
            // Places that hold no answer: slots past the neighbours found, a neighbour that does
            // not exist and an iterator not yet started. They must already have the width of the
            // graph, or printing them would be refused.
            for (const Node& unused : {graph->getNodes(node, DIR_ALL)[7], graph->getEdges(node, DIR_ALL)[7].to,
                                       graph->getNode(node, DIR_INCOMING, NUCL_A, exists), *graph->getNodes()})
                assertText(std::string(k, 'A'), graph->toString(unused));
        }

        const Node own = nodeOf(narrow, read);
        const Node foreign = nodeOf(wide, read);
        // A node is checked before it is used, also when it is the second argument, and in both
        // directions between the two widths.
        ASSERT_FAILS_WITH("another width", narrow.getEdges(foreign, DIR_ALL));
        ASSERT_FAILS_WITH("another width", narrow.isEdge(own, foreign));
        ASSERT_FAILS_WITH("another width", narrow.getNodesCouple(own, foreign, DIR_OUTCOMING));
        ASSERT_FAILS_WITH("another width", wide.contains(own));
        ASSERT_FAILS_WITH("another width", wide.toString(own));
    }

    void impossibleQueries()
    {
        const Graph complete = graphOf(BUBBLE, 7);
        const Node node = nodeOf(complete, BUBBLE[0]);
        // Positions run from 0 to 6 for k = 7, so 7 is the first one past the end.
        ASSERT_FAILS_WITH("no position 7", complete.getNT(node, 7));
        ASSERT_FAILS_WITH("no position 7", complete.mutate(node, 7, 0));

        // One graph was built without its filter and the other is nothing but a k-mer size. The
        // node from the complete graph fits both by width, so the refusal is for what they cannot
        // look up and not for the node.
        for (const Graph& graph : {graphOf(BUBBLE, 7, "-bloom none -out bare"), Graph(7)})
        {
            ASSERT_FAILS_WITH("no node container", graph.getNodes(node, DIR_ALL));
            ASSERT_FAILS_WITH("no node container", graph.contains(node));
            ASSERT_FAILS_WITH("no node container", graph.mutate(node, 0, 0));
        }
        const Graph reopened("bare");
        ASSERT_FAILS_WITH("no node container", reopened.getBranchingNodes().first());

        // A graph made from nothing has no k-mer size, so even printing a node is refused. Asking
        // for its listings throws at the call, before there is an iterator.
        Graph empty;
        ASSERT_FAILS_WITH("no kmer size", empty.toString(node));
        assertText("Iteration impossible (no solid nodes available)", textThrownBy([&] { empty.getNodes(); }));
        assertText("Iteration impossible (no solid nor branching nodes available)",
                   textThrownBy([&] { empty.getBranchingNodes(); }));
        // Removing a graph that has no data must return quietly.
        empty.remove();
    }
};

QUORL_REGISTER_SUITE(GraphQueriesTest);

} // namespace quorl::tests
