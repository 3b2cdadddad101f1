#pragma once

#include <quorl/system/impl/MemoryBlock.hpp>
#include <quorl/tools/collections/Bag.hpp>
#include <quorl/tools/misc/IHistogram.hpp>

#include <algorithm>

namespace quorl::core::tools::misc::impl
{

/// An abundance histogram. It has no lock: threads fill it through a HistogramCache each.
class Histogram final : public IHistogram, public system::SmartPointer
{
public:
    /// Holds the bag that `save` writes into. Without one, `save` throws Exception.
    explicit Histogram(std::uint64_t length, collections::Bag<Entry>* bag = nullptr);

    std::uint64_t getLength() override { return _length; }
    void inc(std::uint16_t abundance) override { ++_buckets[std::min<std::uint64_t>(abundance, _length)].abundance; }
    void save() override;

    /// The cutoff is the valley between the erroneous items and the peak of the genuine ones, lowered if it would
    /// discard too many of all occurrences. A histogram without a valley gets a cutoff of 3.
    void compute_threshold() override;

    std::uint16_t get_solid_cutoff() override { return _cutoff; }
    std::uint64_t get_nbsolids_auto() override { return _nbSolids; }
    std::uint64_t& get(std::uint16_t index) override { return _buckets[index].abundance; }

private:
    Ref<collections::Bag<Entry>> _bag;
    std::uint64_t _length;
    system::impl::MemoryBlock<Entry> _buckets;
    std::uint16_t _cutoff = 0;
    std::uint64_t _nbSolids = 0;
};

} // namespace quorl::core::tools::misc::impl
