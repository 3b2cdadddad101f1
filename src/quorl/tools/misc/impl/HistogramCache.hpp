#pragma once

#include <quorl/system/IThread.hpp>
#include <quorl/tools/misc/impl/Histogram.hpp>

namespace quorl::core::tools::misc::impl
{

/// One thread's counts for a shared histogram, which receives them (all but bucket 0) when the cache is destroyed.
/// `inc` and `get` work on the cache's own counts; saving and the threshold are those of the shared histogram.
class HistogramCache final : public IHistogram, public system::SmartPointer
{
public:
    /// Holds the histogram, but not the synchronizer. Caches that may be destroyed at the same time must share one.
    explicit HistogramCache(IHistogram* shared, system::ISynchronizer* synchronizer = nullptr);
    ~HistogramCache() override;

    std::uint64_t getLength() override { return _local.getLength(); }
    void inc(std::uint16_t abundance) override { _local.inc(abundance); }
    std::uint64_t& get(std::uint16_t index) override { return _local.get(index); }

    void save() override { _shared->save(); }
    void compute_threshold() override { _shared->compute_threshold(); }
    std::uint16_t get_solid_cutoff() override { return _shared->get_solid_cutoff(); }
    std::uint64_t get_nbsolids_auto() override { return _shared->get_nbsolids_auto(); }

private:
    Ref<IHistogram> _shared;
    system::ISynchronizer* _synchronizer;
    Histogram _local;
};

} // namespace quorl::core::tools::misc::impl
