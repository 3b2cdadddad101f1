#pragma once

#include <quorl/kmer/Strand.hpp>
#include <quorl/tools/math/Integer.hpp>

#include <cstdint>

namespace quorl::core::debruijn::impl
{

/// A k-mer of a graph on one of its strands. Its *reading* is the letters of `kmer` on the forward strand, and their
/// reverse complement on any other.
struct Node
{
    using Value = tools::math::Integer;

    /// The value 0, in the width of the process-wide precision.
    Node() = default;

    explicit Node(const Value& value, core::kmer::Strand way = core::kmer::STRAND_FORWARD, std::uint16_t count = 0)
        : kmer(value), strand(way), abundance(count)
    {
    }

    /// The canonical value.
    Value kmer;

    core::kmer::Strand strand = core::kmer::STRAND_FORWARD;

    /// How often the k-mer was seen. Only the listings of a graph tell it; in the result of a query it is 0.
    std::uint16_t abundance = 0;
};

/// A node that has not exactly one successor and one predecessor.
struct BranchingNode : Node
{
    using Node::Node;

    /// By value alone, so a set holds a k-mer once, whatever its strand.
    friend bool operator<(const BranchingNode& a, const BranchingNode& b) { return a.kmer < b.kmer; }
};

} // namespace quorl::core::debruijn::impl
