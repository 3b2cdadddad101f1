#pragma once

#include <quorl/system/IThread.hpp>
#include <quorl/tools/misc/impl/ProgressProxy.hpp>

#include <mutex>

namespace quorl::core::tools::misc::impl
{

/// A proxy through which several threads report into one listener. Only `inc` takes the lock: the other calls are for
/// one thread.
class ProgressSynchro : public ProgressProxy
{
public:
    /// Holds a reference on the lock, which copies share.
    ProgressSynchro(dp::IteratorListener* listener, system::ISynchronizer* lock) : ProgressProxy(listener), _lock(lock)
    {
    }

    void inc(std::uint64_t amount) override
    {
        const std::lock_guard guard(*_lock);
        ProgressProxy::inc(amount);
    }

private:
    Ref<system::ISynchronizer> _lock;
};

} // namespace quorl::core::tools::misc::impl
