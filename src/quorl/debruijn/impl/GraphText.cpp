/*
 * Writes nodes and edges as text. The text of an edge joins those of its two nodes around an
 * arrow, and the text of a node comes from a navigator in the graph's width, which throws when the
 * graph has no k-mer size. For an edge, the mode of debugString chooses between values, letters
 * with strand marks and plain letters; an unknown mode gives an empty string.
 */
#include <quorl/debruijn/impl/Graph.hpp>

#include <quorl/debruijn/impl/Navigator.hpp>

#include <sstream>

namespace quorl::core::debruijn::impl
{

using kmer::Strand;
using kmer::STRAND_FORWARD;

namespace
{

constexpr int MODE_VALUES = 0;
constexpr int MODE_LETTERS = 1;
constexpr int MODE_PLAIN = 2;

std::string valueText(AnyGraphData& data, const Node& node)
{
    std::ostringstream text;
    navigate(data, [&](const auto& navigator) { text << navigator.valueOf(node); });
    return text.str();
}

/// The texts of two ends around the arrow of an edge, which carries its letter and then the remark.
template <typename AnyEdge>
std::string joinEnds(const std::string& from, const std::string& to, const AnyEdge& edge,
                     const std::string& remark = "")
{
    const std::string label = kmer::ascii(edge.nt) + remark;
    // From ACG, an outgoing A gives "[ACG --A--> CGA]" and an incoming T gives "[ACG <--T-- TAC]".
    const std::string arrow = edge.direction == DIR_OUTCOMING ? "--" + label + "-->" : "<--" + label + "--";
    return "[" + from + " " + arrow + " " + to + "]";
}

} // namespace

std::string Graph::toString(const Node& node) const
{
    // The reading is already flipped for a node on the reverse strand, so its forward half is what
    // to print: a stored ACG gives CGT there.
    return navigate(*_data, [&](const auto& navigator)
                    { return navigator.model().toString(navigator.readingOf(node).forward); });
}

std::string Graph::toString(const Edge& edge) const
{
    return joinEnds(toString(edge.from), toString(edge.to), edge);
}

std::string Graph::toString(const BranchingEdge& edge) const
{
    const std::string distance = std::to_string(edge.distance);
    return joinEnds(toString(edge.from), toString(edge.to), edge, "," + distance);
}

std::string Graph::debugString(const Node& node, Strand strand, int mode) const
{
    if (mode != MODE_VALUES && mode != MODE_LETTERS && mode != MODE_PLAIN)
        return "";

    const bool asStored = strand == kmer::STRAND_ALL || strand == node.strand;
    const std::string text = mode == MODE_VALUES
                                 ? valueText(*_data, node)
                                 : toString(Node(node.kmer, asStored ? STRAND_FORWARD : kmer::STRAND_REVCOMP));
    // The mark is the strand asked for or, for STRAND_ALL, the node's own: a forward ACG gives "[
    // ACG / FWD]" for STRAND_FORWARD and "[ CGT / REV]" for STRAND_REVCOMP.
    return "[ " + text + " / " + (asStored == (node.strand == STRAND_FORWARD) ? "FWD" : "REV") + "]";
}

std::string Graph::debugString(const Edge& edge, Strand strand, int mode) const
{
    const auto valueAndStrand = [&](const Node& node)
    {
        const std::string value = valueText(*_data, node);
        // The strand is written as 0 for forward and 1 for reverse.
        return "(" + value + "," + std::to_string(node.strand - STRAND_FORWARD) + ")";
    };

    switch (mode)
    {
    case MODE_VALUES:
        return joinEnds(valueAndStrand(edge.from), valueAndStrand(edge.to), edge);
    case MODE_LETTERS:
        return joinEnds(debugString(edge.from, strand, mode), debugString(edge.to, strand, mode), edge);
    case MODE_PLAIN:
        return toString(edge);
    default:
        return "";
    }
}

} // namespace quorl::core::debruijn::impl
