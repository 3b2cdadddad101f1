#pragma once

#include <quorl/debruijn/impl/Direction.hpp>
#include <quorl/debruijn/impl/Node.hpp>
#include <quorl/kmer/Nucleotide.hpp>

#include <cstdint>

namespace quorl::core::debruijn::impl
{

/// The step from a node to one of its neighbours.
struct Edge
{
    /// The node that was asked about.
    Node from;

    /// Its successor or, for DIR_INCOMING, its predecessor.
    Node to;

    /// The last letter of whichever of the two follows the other.
    kmer::Nucleotide nt = kmer::NUCL_UNKNOWN;

    Direction direction = DIR_OUTCOMING;
};

/// The way from a node to the end of a simple path that leaves it.
struct BranchingEdge
{
    BranchingNode from;
    BranchingNode to;

    /// The letter of the first step.
    kmer::Nucleotide nt = kmer::NUCL_UNKNOWN;

    Direction direction = DIR_OUTCOMING;

    /// The number of steps. A last step into a node where other ways join is not counted.
    std::uint64_t distance = 0;
};

} // namespace quorl::core::debruijn::impl
