/*
 * Builds small de Bruijn graphs from literal reads and checks the nodes, edges, paths and
 * branching nodes found in them. Except where a test sets its own abundance or output name, the
 * graphs come from graphOf, which keeps k-mers seen once. Path checks take their expected values
 * from the read itself: the letter after the first k ones is the first edge, the next letter the
 * second. A listing shows a k-mer on one strand only, so some checks accept a node or its reverse.
 * The last test saves graphs under names and opens them again to compare them.
 */
#include <Test.hpp>

#include <quorl/bank/impl/BankSplitter.hpp>
#include <quorl/bank/impl/BankStrings.hpp>
#include <quorl/debruijn/impl/Graph.hpp>

#include <cstring>
#include <iostream>
#include <string>

namespace quorl::tests
{

using core::Ref;
using core::bank::IBank;
using core::bank::impl::BankSplitter;
using core::bank::impl::BankStrings;
using core::tools::math::Integer;
using core::tools::misc::Data;
using std::string;
using namespace core::debruijn::impl;
using namespace core::kmer;

namespace
{

/// Joined in this order, they hold no 31-mer twice.
const char* const READS[] = {
    "GAATTCCAGGAGGACCAGGAGAACGTCAATCCCGAGAAGGCGGCGCCCGCCCAGCAGCCCCGGACCCGGGCTGGACTGGC",
    "GGTACTGAGGGCCGGAAACTCGCGGGGTCCAGCTCCCCAGAGGCCTAAGACGCGACGGGTTGCACCTCTTAAGGATCTTC",
    "CTATAAATGATGAGTATGTCCCTGTTCCTCCCTGGAAAGCAAACAATAAACAGCCTGCATTTACCATACATGTGGATGAA",
    "GCAGAAGAAATTCAAAAGAGGCCAACTGAATCTAAAAAATCAGAAAGTGAAGATGTCTTGGCCTTTAATTCAGCTGTTAC",
    "TTTACCAGGACCAAGAAAGCCACTGGCACCTCTTGATTACCCAATGGATGGTAGTTTTGAGTCTCCACATACTATGGAAA",
    "TGTCAGTTGTATTGGAAGATGAAAAGCCAGTGAGTGTTAATGAAGTACCAGACTACCATGAGGACATTCACACGTACCTT",
    "AGGGAAATGGAGGTTAAATGTAAGCCTAAAGTGGGTTACATGAAGAAACAGCCAGACATTACTAACAGTATGAGGGCTAT",
    "CCTCGTGGACTGGTTAGTTGAAGTAGGAGAAGAATATAAACTGCAGAACGAGACCCTGCATTTGGCTGTGAACTACATTG",
    "ATAGGTTTCTTTCATCCATGTCTGTGTTGAGAGGAAAACTTCAACTTGTGGGCACTGCTGCTATGCTTTTAGCCTCAAAG",
    "TTTGAAGAGATATACCCGCCAGAAGTAGCAGAGTTTGTATACATTACAGATGACACTTATACCAAGAAACAAGTTCTAAG",
    "GATGGAGCACCTAGTCTTGAAAGTCCTGGCTTTTGACTTAGCTGCACCAACAATAAATCAGTTTCTTACCCAGTACTTTT",
    "TGCATCAGCAGCCTGCAAACTGCAAAGTTGAAAGTTTAGCAATGTTTTTGGGAGAGTTAAGTTTGATAGATGCTGACCCA",
    "TATCTAAAGTATTTGCCGTCAGTTATCGCTGCAGCAGCCTTTCATTTAGCACTCTACACAGTCACAGGACAAAGCTGGCC",
    "TGAATCATTAGTACAGAAGACTGGATATACTCTGGAAACTCTAAAGCCTTGTCTCCTGGACCTTCACCAGACCTACCTCA",
    "GAGCACCACAGCACGCACAACAGTCAATAAGAGAGAAGTACAAAAATTCAAAGTATCATGGTGTTTCTCTCCTCAACCCA",
    "CCAGAGACACTAAATGTGTAACAGTGAAAAGACTGCCTTTGTTTTCTAAGACTGTAAATCACATGCAATGTATATGGTGT",
    "ACAGATTTTATCTTAGGTTTTAATTTTACAACATTTCTGAATAAGAAGAGTTATGGTCCAGTACAAATTATGGTATCTAT",
    "TACTTTTTAAATGGTTTTAATTTGTATATCTTTTGTAAATGTAACTATCTTAGATATTTGGCTAATTTTAAGTGGTTTCT",
};

/// They part after seven letters and meet again one letter later.
const char* const BUBBLE[] = {"AGGCGCTAGGGAGAGGATGATGAAA", "AGGCGCTCGGGAGAGGATGATGAAA", "AGGCGCTTGGGAGAGGATGATGAAA"};

/// The graph in which every k-mer of a fresh bank is solid.
Graph graphOf(IBank* bank, std::size_t kmerSize)
{
    // An abundance of 1 keeps a k-mer that occurs once, so one copy of a read is enough to give
    // its whole path. The cast hands %d an int, since a std::size_t would not match the format.
    return Graph::create(bank, "-kmer-size %d  -abundance 1  -verbose 0", static_cast<int>(kmerSize));
}

// Goes from a node to letters and back: the reverse is spelled, a new node is built from that
// spelling, and the reverse of the new node must spell the first one again. Strings are compared,
// not nodes, so what counts is the spelling on each strand.
struct debruijn_test6_fct
{
    void operator()(const Node& node) const
    {
        const string snode = graph.toString(node);
        const string srev = graph.toString(graph.reverse(node));

        // The string has exactly k letters, so offset 0 is the only one at which a node can be
        // built from it.
        const Node rev2 = graph.buildNode(Data(srev.c_str()), 0);
        CPPUNIT_ASSERT(graph.toString(rev2) == srev);

        const Node node2 = graph.reverse(rev2);
        CPPUNIT_ASSERT(graph.toString(node2) == snode);
    }

    // A reference, so the graph has to outlive the checker. The test declares the graph first for
    // that reason to hold.
    const Graph& graph;
};

// The read AGGCGC holds the 5-mers AGGCG and GGCGC. With the codes A=0, C=1, T=2, G=3, AGGCG is
// smaller than its reverse CGCCT, while GCGCC is smaller than GGCGC. The listing therefore gives
// AGGCG and GCGCC, which are n1 and n2, and another node fails the check.
struct debruijn_test7_fct
{
    void operator()(const Node& node) const
    {
        const string currentStr = graph.toString(node);
        CPPUNIT_ASSERT(currentStr == graph.toString(n1) || currentStr == graph.toString(n2));

        // Asking by k-mer value instead of by node gives the edges that leave either strand. This
        // is why an edge of the second node can start at GGCGC although the node itself spells
        // GCGCC.
        const Graph::Vector<Edge> neighbors = graph.getEdgeValues(node.kmer);
        CPPUNIT_ASSERT(neighbors.size() != 0);
        for (const Edge& edge : neighbors)
        {
            if (currentStr == graph.toString(n1))
            {
                // AGGCG goes on to GGCGC with the letter C. Its reverse CGCCT ends the other
                // strand GCGCCT, so nothing follows it and one edge remains.
                CPPUNIT_ASSERT(neighbors.size() == 1);
                CPPUNIT_ASSERT(edge.nt == NUCL_C);
                CPPUNIT_ASSERT(edge.direction == DIR_OUTCOMING);
                CPPUNIT_ASSERT(graph.toString(edge.from) == "AGGCG");
                CPPUNIT_ASSERT(graph.toString(edge.to) == "GGCGC");
            }
            else
            {
                // Both strands go on here: GCGCC to CGCCT with T, and GGCGC to GCGCC with C.
                CPPUNIT_ASSERT(neighbors.size() == 2);
                checkEdgeOfSecondNode(edge);
            }
        }
    }

    void checkEdgeOfSecondNode(const Edge& edge) const
    {
        if (graph.toString(edge.from) == "GCGCC")
        {
            CPPUNIT_ASSERT(graph.toString(edge.to) == "CGCCT");
            CPPUNIT_ASSERT(edge.nt == NUCL_T);
            CPPUNIT_ASSERT(edge.direction == DIR_OUTCOMING);
        }
        else if (graph.toString(edge.from) == "GGCGC")
        {
            // GGCGC followed by C gives GCGCC, its own reverse complement. The read does not
            // contain GGCGCC, but an edge needs only two nodes that overlap by k - 1 letters, and
            // here both ends are strands of the same node.
            CPPUNIT_ASSERT(graph.toString(edge.to) == "GCGCC");
            CPPUNIT_ASSERT(edge.nt == NUCL_C);
            CPPUNIT_ASSERT(edge.direction == DIR_OUTCOMING);
        }
        else
        {
            CPPUNIT_ASSERT(false);
        }
    }

    const Graph& graph;
    const Node& n1;
    const Node& n2;
};

/// The numbers of nodes and the sums of their values, which don't depend on the order of a listing.
struct GraphSummary
{
    std::uint64_t nbNodes = 0;
    Integer checksumNodes;
    std::uint64_t nbBranchingNodes = 0;
    Integer checksumBranchingNodes;
};

} // namespace

class TestDebruijn : public Test
{
    QUORL_SUITE(TestDebruijn);
    QUORL_CHECK(debruijn_test3);
    QUORL_CHECK(debruijn_test4);
    QUORL_CHECK(debruijn_test6);
    QUORL_CHECK(debruijn_test7);
    QUORL_CHECK(debruijn_test8);
    QUORL_CHECK(debruijn_test9);
    QUORL_CHECK(debruijn_test10);
    QUORL_CHECK(debruijn_test11);
    QUORL_CHECK(debruijn_test12);
    QUORL_CHECK(debruijn_test13);
    QUORL_CHECK(debruijn_mutation);
    QUORL_CHECK(debruijn_build);
    CPPUNIT_TEST_SUITE_END();

public:
    /// From any node of the graph of one read, single neighbours lead to both ends of the read.
    void debruijn_test3()
    {
        // The two bracketed literals join into one sequence, so there are three. Every k in the
        // list below is odd, and a k-mer of odd length can't equal its own reverse complement,
        // because its middle letter would have to pair with itself.
        const char* const sequences[] = {
            "ACCATGTATAATTATAAGTAGGTACCTATTTTTTTATTTTAAACTGAAAT",
            "CGCTACAGCAGCTAGTTCATCATTGTTTATCAATGATAAAATATAATAAGCTAAAAGGAAACTATAAATA",
            ("CGCTATTCATCATTGTTTATCAATGAGCTAAAAGGAAACTATAAATAACCATGTATAATTATAAGTAGGTACCTATTTTTTTATTTTAAACTG"
             "AAATTCAATATTATATAGGCAAAG")};
        const std::size_t kmerSizes[] = {13, 15, 17, 19, 21, 23, 25, 27, 29, 31};

        for (const char* const seq : sequences)
        {
            for (const std::size_t kmerSize : kmerSizes)
            {
                Graph graph = graphOf(new BankStrings(seq, nullptr), kmerSize);
                debruijn_check_sequence(graph, kmerSize, seq);
                // The loops build 3 * 10 = 30 graphs, and each one is removed before the next is
                // made.
                graph.remove();
            }
        }
    }

    /// A node and its reverse spell the two strands.
    void debruijn_test4()
    {
        const char* const seq = "ACCATGTATAATTATAAGTAGGTACCT";
        const char* const rev = "AGGTACCTACTTATAATTATACATGGT";
        // The sequence has 27 letters and k is 27, so the graph has a single node and first() is
        // enough to find it. It is listed forward because AC at the start of seq has smaller codes
        // than AG at the start of rev.
        const Graph graph = graphOf(new BankStrings(seq, nullptr), 27);

        Graph::Iterator<Node> nodes = graph.getNodes();
        nodes.first();
        const Node n1 = nodes.item();
        CPPUNIT_ASSERT(n1.strand == STRAND_FORWARD);
        CPPUNIT_ASSERT(graph.toString(n1).compare(seq) == 0);

        const Node n2 = graph.reverse(n1);
        CPPUNIT_ASSERT(n2.strand == STRAND_REVCOMP);
        CPPUNIT_ASSERT(graph.toString(n2).compare(rev) == 0);
    }

    /// A node can be built again from the letters of its reverse.
    void debruijn_test6()
    {
        const char* const seq = "ACCATGTATAATTATAAGTAGGTACCACGATCGATCGATCGATCGTAGCATATCGTACGATCT";
        const Graph graph = graphOf(new BankStrings(seq, nullptr), 27);

        const debruijn_test6_fct check{graph};
        Graph::Iterator<Node> nodes = graph.getNodes();
        for (nodes.first(); !nodes.isDone(); nodes.next())
            check(nodes.item());
    }

    /// The edges of both strands, among them one from a node to its own reverse.
    void debruijn_test7()
    {
        const Graph graph = graphOf(new BankStrings("AGGCGC", nullptr), 5);
        const Node n1 = graph.buildNode(Data("AGGCG"), 0);
        const Node n2 = graph.buildNode(Data("GCGCC"), 0);

        const debruijn_test7_fct check{graph, n1, n2};
        Graph::Iterator<Node> nodes = graph.getNodes();
        for (nodes.first(); !nodes.isDone(); nodes.next())
            check(nodes.item());
    }

    /// The simple path from the start of a read spells the rest of it.
    void debruijn_test8()
    {
        for (const std::size_t kmerSize : {7, 9, 11, 13, 15, 17})
            debruijn_test8_aux("AGGCGCTAGGGTAGAGGATGATGA", kmerSize);
    }

    /// A simple path ends where two reads part.
    void debruijn_test9()
    {
        const char* const seq1 = "AGGCGCTAGGGTAGAGGATGATGA";
        const char* const seq2 = "AGGCGCTAGGGTATAGGATGATGA";
        const Graph graph = graphOf(new BankStrings(seq1, seq2, nullptr), 9);

        Graph::Iterator<Edge> path = graph.getSimpleEdgeIterator(graph.buildNode(Data(seq1), 0), DIR_OUTCOMING);
        for (path.first(); !path.isDone(); path.next())
        {
            CPPUNIT_ASSERT(graph.isSimple(path.item()));
            CPPUNIT_ASSERT(ascii(path.item().nt) == seq1[graph.getKmerSize() + path.rank()]);
        }
        // The reads share their first 13 letters, AGGCGCTAGGGTA. A start node of 9 letters leaves
        // 13 - 9 = 4 to add, namely G, G, T and A. The path stops at GCTAGGGTA, which both G and T
        // can follow.
        CPPUNIT_ASSERT(path.rank() == 4);
    }

    /// The branching neighbour is the last k-mer that two reads share.
    void debruijn_test10()
    {
        const char* const seq1 = "AGGCGCTAGGGAGAGGATGATGAAA";
        const char* const seq2 = "AGGCGCTAGGGTGAGGATGATGAAA";
        const Graph graph = graphOf(new BankStrings(seq1, seq2, nullptr), 7);

        const Node node = graph.buildNode(Data(seq1), 0);
        CPPUNIT_ASSERT(graph.toString(node) == "AGGCGCT");

        // Eleven letters are shared, so the 7-mers starting at letters 0 to 4 are common to both
        // reads. The last of them can be followed by A or T, and this is where the single way out
        // of node first forks.
        const Graph::Vector<BranchingNode> branchingNeighbors = graph.getBranchingNodeNeighbors(node, DIR_OUTCOMING);
        CPPUNIT_ASSERT(branchingNeighbors.size() == 1);
        CPPUNIT_ASSERT(graph.toString(branchingNeighbors[0]) == "GCTAGGG");
        for (std::size_t i = 0; i < branchingNeighbors.size(); ++i)
            CPPUNIT_ASSERT(graph.isBranching(branchingNeighbors[i]));
    }

    /// Three paths that meet again give the same branching neighbour three times.
    void debruijn_test11()
    {
        const Graph graph = graphOf(new BankStrings(BUBBLE, ARRAY_SIZE(BUBBLE)), 7);

        const Node node = graph.buildNode(Data(BUBBLE[0]), 0);
        CPPUNIT_ASSERT(graph.toString(node) == "AGGCGCT");

        // The reads differ only in letter 7, so the start node, letters 0 to 6, can be followed by
        // A, C or T. The first 7-mer behind that letter starts at 8 and is GGGAGAG in each read.
        // Equal results are not merged: one comes back for each way out.
        const Graph::Vector<BranchingNode> branchingNeighbors = graph.getBranchingNodeNeighbors(node, DIR_OUTCOMING);
        CPPUNIT_ASSERT(branchingNeighbors.size() == 3);
        for (std::size_t i = 0; i < branchingNeighbors.size(); ++i)
        {
            CPPUNIT_ASSERT(graph.toString(branchingNeighbors[i]) == "GGGAGAG");
            CPPUNIT_ASSERT(graph.isBranching(branchingNeighbors[i]));
        }
    }

    /// Behind each branching edge lies the simple path of one read.
    void debruijn_test12()
    {
        const std::size_t kmerSize = 7;
        // A reference keeps the array type, which ARRAY_SIZE needs. A pointer would lose the
        // number of reads.
        const auto& sequences = BUBBLE;
        const Graph graph = graphOf(new BankStrings(sequences, ARRAY_SIZE(sequences)), kmerSize);

        const Node node = graph.buildNode(Data(sequences[0]), 0);
        CPPUNIT_ASSERT(graph.toString(node) == "AGGCGCT");

        // The reads stand in the order A, C, T of their differing letter, which is also the order
        // of the codes 0, 1, 2. The index i therefore names both an edge and the read it follows,
        // and a new order in BUBBLE would break the comparison of the paths below.
        const Graph::Vector<BranchingEdge> branchingNeighbors = graph.getBranchingEdgeNeighbors(node, DIR_OUTCOMING);
        CPPUNIT_ASSERT(branchingNeighbors.size() == 3);
        for (std::size_t i = 0; i < branchingNeighbors.size(); ++i)
        {
            CPPUNIT_ASSERT(graph.toString(branchingNeighbors[i].to) == "GGGAGAG");
            // The two ends start at letters 0 and 8. Between them lie the seven 7-mers that start
            // at letters 1 to 7, the ones that contain the differing letter.
            CPPUNIT_ASSERT(branchingNeighbors[i].distance == 7);

            const BranchingEdge& edge = branchingNeighbors[i];
            bool exists = false;
            // Steps over the first edge by hand. It is not simple, since node has three ways out,
            // so a simple path started at node itself would not get past it.
            const Node successor = graph.getNode(edge.from, DIR_OUTCOMING, edge.nt, exists);

            Graph::Iterator<Edge> path = graph.getSimpleEdgeIterator(successor, edge.direction);
            for (path.first(); !path.isDone(); path.next())
            {
                // The successor starts at letter 1, so at rank 0 the first read must show GGCGCTA,
                // letters 1 to 7. Each further rank moves this window by one letter.
                CPPUNIT_ASSERT(graph.toString(path->from) == string(sequences[i], path.rank() + 1, kmerSize));
                CPPUNIT_ASSERT(graph.isSimple(*path));
            }
        }
    }

    /// Overlapping pieces of one long read give one path, whose ends are its only branching nodes.
    void debruijn_test13()
    {
        const int kmerSize = 31;
        const int coverage = 5;
        string joined;
        for (const char* const read : READS)
            joined += read;
        const char* const seq = joined.c_str();

        // Pieces of 80 letters that overlap by k - 1 = 30 start 50 letters apart, and each holds
        // 80 - 31 + 1 = 50 k-mers, so no k-mer is lost at a cut. A smaller overlap would drop the
        // k-mers that cross it.
        IBank* const pieces = new BankSplitter(new BankStrings(seq, nullptr), 80, kmerSize - 1, coverage);
        // The abundance asked for equals the coverage, so a k-mer must turn up in all five passes
        // to be kept. One seen less often would be missing from the count below.
        const Graph graph = Graph::create(pieces, "-kmer-size %d  -abundance %d  -verbose 0", kmerSize, coverage);

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wsign-compare"
        // A read of n letters has n - 31 + 1 k-mers, for example 1410 for n = 1440. The equality
        // needs all of them to be different, as a repeated k-mer would count once.
        CPPUNIT_ASSERT(graph.getInfo().getInt("kmers_nb_valid") == strlen(seq) - kmerSize + 1);
#pragma GCC diagnostic pop
        // A node without a neighbour on one side counts as branching, just like one with several,
        // which gives one for each end of the path.
        CPPUNIT_ASSERT(graph.getInfo().getInt("nb_branching") == 2);
    }

    /// The variants of the last letter come in the order of the codes, on either strand.
    void debruijn_mutation()
    {
        const char* const differingLast[] = {"TTGCTCACATGTTCTTTCCTGCGTTATCCCA", "TTGCTCACATGTTCTTTCCTGCGTTATCCCC",
                                             "TTGCTCACATGTTCTTTCCTGCGTTATCCCT", "TTGCTCACATGTTCTTTCCTGCGTTATCCCG"};
        debruijn_mutation_aux(differingLast, ARRAY_SIZE(differingLast), false);

        // The first letters T, G, A, C become A, C, T, G at the end of the reverse strand. That is
        // the order of the codes again, so both calls can change the same position and expect the
        // entries in the order of the array.
        const char* const differingFirst[] = {"TTTGCTCACATGTTCTTTCCTGCGTTATCCC", "GTTGCTCACATGTTCTTTCCTGCGTTATCCC",
                                              "ATTGCTCACATGTTCTTTCCTGCGTTATCCC", "CTTGCTCACATGTTCTTTCCTGCGTTATCCC"};
        debruijn_mutation_aux(differingFirst, ARRAY_SIZE(differingFirst), true);
    }

    /// Stored graphs of the same reads agree, whatever they keep.
    void debruijn_build()
    {
        debruijn_build_aux(READS, ARRAY_SIZE(READS));
    }

private:
    // Follows single neighbours from node in each direction and hands back the last nodes reached
    // through begin and end. A walk looks only at the number of neighbours ahead, so it stops at a
    // dead end as well as at a fork. It would never stop on a closed circle, so the graph must
    // have an end or a fork both ways.
    void getNearestBranchingRange(const Graph& graph, const Node& node, Node& begin, Node& end) const
    {
        const auto walk = [&](Direction direction)
        {
            for (Node reached = node;;)
            {
                const Graph::Vector<Node> neighbors = graph.getNodes(reached, direction);
                if (neighbors.size() != 1)
                    return reached;
                reached = neighbors[0];
            }
        };
        begin = walk(DIR_INCOMING);
        end = walk(DIR_OUTCOMING);
    }

    // The first listed node may lie on either strand of seq. On the other strand the walk runs
    // along the reverse complement, so end is the reverse of the prefix and begin the reverse of
    // the suffix, which the second half of each check accepts. For k = 13 the first sequence must
    // end in ACCATGTATAATT and TTTAAACTGAAAT.
    void debruijn_check_sequence(const Graph& graph, std::size_t kmerSize, const char* seq)
    {
        Graph::Iterator<Node> nodes = graph.getNodes();
        nodes.first();
        const Node node = nodes.item();

        Node begin;
        Node end;
        getNearestBranchingRange(graph, node, begin, end);

        // Both strings need seq to have at least k letters, or the second pointer would fall
        // before its start. The shortest sequence passed in has 50 letters and the largest k is
        // 31.
        const string prefix(seq, kmerSize);
        const string suffix(seq + std::strlen(seq) - kmerSize);
        const bool check1 = graph.toString(begin) == prefix || graph.toString(graph.reverse(end)) == prefix;
        const bool check2 = graph.toString(end) == suffix || graph.toString(graph.reverse(begin)) == suffix;

        // A failed assertion throws and leaves the method, so the nodes are printed on both
        // strands before it.
        if (!check1 || !check2)
        {
            const auto show = [&](const Node& left, Strand leftStrand, const Node& right, Strand rightStrand)
            {
                std::cout << graph.debugString(left, leftStrand, 0) << "  " << graph.debugString(right, rightStrand, 0)
                          << std::endl;
            };
            std::cout << "kmerSize=" << kmerSize << std::endl;
            show(node, STRAND_FORWARD, node, STRAND_REVCOMP);
            show(begin, STRAND_FORWARD, end, STRAND_FORWARD);
            show(end, STRAND_REVCOMP, begin, STRAND_REVCOMP);
        }
        CPPUNIT_ASSERT(check1 && check2);
    }

    void debruijn_test8_aux(const char* seq, std::size_t kmerSize)
    {
        const Graph graph = graphOf(new BankStrings(seq, nullptr), kmerSize);

        Graph::Iterator<Edge> path = graph.getSimpleEdgeIterator(graph.buildNode(Data(seq), 0), DIR_OUTCOMING);
        // During the walk the rank counts from 0, so the first edge must carry seq[k], the letter
        // just behind the start node.
        for (path.first(); !path.isDone(); path.next())
            CPPUNIT_ASSERT(ascii(path.item().nt) == seq[graph.getKmerSize() + path.rank()]);
        // After the loop the rank is the number of edges passed: 24 letters and k = 7 must give
        // 17. A path that stops too early passes every letter check and fails only here.
        CPPUNIT_ASSERT(path.rank() == strlen(seq) - kmerSize);
    }

    // Entry 0 is the node to change, and the other three are its expected variants in order. The
    // strings must have equal length, because the length of the first becomes k and each string
    // then gives one node.
    void debruijn_mutation_aux(const char* const sequences[], std::size_t nbSequences, bool reverse)
    {
        const std::size_t kmerSize = std::strlen(sequences[0]);
        const Graph graph = graphOf(new BankStrings(sequences, nbSequences), kmerSize);

        Node node = graph.buildNode(Data(sequences[0]), 0);
        CPPUNIT_ASSERT(graph.toString(node) == sequences[0]);
        if (reverse)
            node = graph.reverse(node);

        // Position k - 1 is the last letter as the node reads on its own strand. With reverse set,
        // this is the complement of the first letter of the sequence, so the result is reversed
        // back before it is compared. The letter already there is left out, hence three results
        // and the index i + 1.
        const Graph::Vector<Node> mutations = graph.mutate(node, kmerSize - 1, 1);
        CPPUNIT_ASSERT(mutations.size() == 3);
        for (std::size_t i = 0; i < mutations.size(); ++i)
        {
            const Node item = reverse ? graph.reverse(mutations[i]) : mutations[i];
            CPPUNIT_ASSERT(graph.toString(item) == sequences[i + 1]);
        }
    }

    void debruijn_build_aux(const char* const sequences[], std::size_t nbSequences)
    {
        // One bank feeds three builds, so a Ref holds on to it from the first to the last.
        const Ref<IBank> bank = new BankStrings(sequences, nbSequences);
        Graph::create(bank.get(), "-kmer-size 31 -out %s -abundance 1  -verbose 0", "g1");
        Graph::create(bank.get(), "-kmer-size 31 -out %s -abundance 1  -verbose 0 -branching-nodes none", "g2");
        Graph::create(bank.get(), "-kmer-size 31 -out %s -abundance 1  -verbose 0 -solid-kmers-out none", "g3");

        const GraphSummary r1 = debruijn_build_aux_aux("g1", true, true);
        // g2 was created with "-branching-nodes none" but is still asked for them, and has to give
        // the same number and sum as g1.
        const GraphSummary r2 = debruijn_build_aux_aux("g2", true, true);
        // g3 was created with "-solid-kmers-out none", so its nodes are not listed and nbNodes
        // stays 0. Only its branching nodes are compared.
        const GraphSummary r3 = debruijn_build_aux_aux("g3", false, true);

        CPPUNIT_ASSERT(r1.nbNodes == r2.nbNodes);
        CPPUNIT_ASSERT(r1.checksumNodes == r2.checksumNodes);
        CPPUNIT_ASSERT(r1.nbBranchingNodes == r2.nbBranchingNodes);
        CPPUNIT_ASSERT(r1.checksumBranchingNodes == r2.checksumBranchingNodes);
        CPPUNIT_ASSERT(r1.nbBranchingNodes == r3.nbBranchingNodes);
        CPPUNIT_ASSERT(r1.checksumBranchingNodes == r3.checksumBranchingNodes);
    }

    GraphSummary debruijn_build_aux_aux(const string& name, bool listNodes, bool listBranchingNodes)
    {
        // Takes an iterator of either kind, as nodes and branching nodes both have a kmer. The
        // totals are references, so they go straight into the fields of summary.
        const auto addUp = [](auto nodes, std::uint64_t& number, Integer& checksum)
        {
            for (nodes.first(); !nodes.isDone(); nodes.next())
            {
                ++number;
                checksum += nodes->kmer;
            }
        };

        GraphSummary summary;
        // Opens a graph by the name given to -out, so debruijn_build_aux has to create it first.
        const Graph graph(name);
        if (listNodes)
            addUp(graph.getNodes(), summary.nbNodes, summary.checksumNodes);
        if (listBranchingNodes)
            addUp(graph.getBranchingNodes(), summary.nbBranchingNodes, summary.checksumBranchingNodes);
        return summary;
    }
};

QUORL_REGISTER_SUITE(TestDebruijn);

} // namespace quorl::tests
