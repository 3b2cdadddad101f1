#include <quorl/tools/misc/impl/HistogramCache.hpp>

#include <mutex>

namespace quorl::core::tools::misc::impl
{

HistogramCache::HistogramCache(IHistogram* shared, system::ISynchronizer* synchronizer)
    : _shared(shared), _synchronizer(synchronizer), _local(shared != nullptr ? shared->getLength() : 0)
{
}

HistogramCache::~HistogramCache()
{
    std::unique_lock<system::ISynchronizer> guard;
    if (_synchronizer != nullptr)
        guard = std::unique_lock(*_synchronizer);

    // Abundances have 16 bits, so the further buckets of a longer histogram are empty.
    for (auto i = static_cast<std::uint16_t>(std::min<std::uint64_t>(_local.getLength(), UINT16_MAX)); i > 0; --i)
        _shared->get(i) += _local.get(i);
}

} // namespace quorl::core::tools::misc::impl
