#pragma once

#include <quorl/system/SmartPointer.hpp>

#include <cstdint>

namespace quorl::core::tools::misc
{

/// Counts how many distinct items have each abundance. The buckets are numbered from 0 to the length, and the last one
/// also takes every greater abundance.
class IHistogram : public virtual system::ISmartPointer
{
public:
    /// A bucket, in its stored form.
    struct Entry
    {
        Entry() = default;
        Entry(std::uint16_t index, std::uint64_t abundance) : index(index), abundance(abundance) {}

        bool operator==(const Entry& other) const { return index == other.index && abundance == other.abundance; }

        std::uint16_t index = 0;      ///< The abundance that the bucket stands for.
        std::uint8_t padding[6] = {}; ///< Spelled out, so that files get zeros here.
        std::uint64_t abundance = 0;  ///< The number of distinct items in the bucket.
    };

    virtual std::uint64_t getLength() = 0;

    /// Counts one item of that abundance.
    virtual void inc(std::uint16_t abundance) = 0;

    /// Inserts the buckets from 1 on into the histogram's bag, and leaves flushing it to the caller.
    virtual void save() = 0;

    /// Derives the cutoff and the number of solid items from the shape of the histogram.
    virtual void compute_threshold() = 0;

    /// The abundance that separates erroneous items from genuine ones; 0 before `compute_threshold`.
    virtual std::uint16_t get_solid_cutoff() = 0;

    /// The number of distinct items at or above the cutoff; 0 until `compute_threshold` has found a valley.
    virtual std::uint64_t get_nbsolids_auto() = 0;

    /// The count of a bucket. The index must not exceed the length.
    virtual std::uint64_t& get(std::uint16_t index) = 0;
};

} // namespace quorl::core::tools::misc
