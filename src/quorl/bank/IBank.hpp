#pragma once

#include <quorl/bank/Sequence.hpp>
#include <quorl/tools/collections/Bag.hpp>
#include <quorl/tools/collections/Iterable.hpp>

#include <cstdint>
#include <string>

namespace quorl::core::bank
{

/// A collection of nucleotide sequences that can be read, written, measured and estimated.
///
/// A bank must outlive its iterators, which are independent of each other. Nothing takes a lock: threads share one
/// iterator through a dispatcher, and one thread at a time writes.
class IBank : public tools::collections::Iterable<Sequence>, public tools::collections::Bag<Sequence>
{
public:
    /// Names the bank; for a file bank, its (first) file.
    virtual std::string getId() = 0;

    /// The bytes that the bank takes where it is stored.
    virtual std::uint64_t getSize() = 0;

    /// Estimates the number of sequences, their total length and the largest length. A file bank reads a sample anew
    /// at every call and scales all three values, the largest length too, to its size.
    virtual void estimate(std::uint64_t& number, std::uint64_t& totalSize, std::uint64_t& maxSize) = 0;

    /// The total length alone.
    virtual std::uint64_t estimateSequencesSize() = 0;

    /// The number of sequences that an estimate samples.
    virtual std::uint64_t getEstimateThreshold() = 0;
    virtual void setEstimateThreshold(std::uint64_t threshold) = 0;

    /// True when the bank, or any bank behind it, reads the existing file at `path`, under whatever name or link.
    /// Whoever is about to replace a file asks this of its input first.
    virtual bool readsFile(const std::string& path) = 0;
};

} // namespace quorl::core::bank
