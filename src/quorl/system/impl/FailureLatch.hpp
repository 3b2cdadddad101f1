#pragma once

#include <quorl/system/Exception.hpp>

#include <atomic>
#include <mutex>

namespace quorl::core::system::impl
{

/// Remembers the first failure of a writer, so that one which was swallowed (by a destructor, say) is still thrown by
/// the next flush. Any number of threads may share it.
class FailureLatch
{
public:
    /// Runs the action, unless an earlier one has failed: then that failure is thrown again.
    template <typename Action>
    void run(Action&& action)
    {
        check();
        try
        {
            action();
        }
        catch (...)
        {
            remember(currentException());
            throw;
        }
    }

    /// The same for a destructor: a new failure is printed, and an earlier one, which was thrown, is not.
    template <typename Action>
    void runLast(Action&& action) noexcept
    {
        try
        {
            if (!hasFailed())
                action();
        }
        catch (...)
        {
            reportUnthrown(currentException());
        }
    }

    /// Throws the remembered failure, if there is one.
    void check() const
    {
        if (hasFailed())
            throw _failure;
    }

private:
    bool hasFailed() const { return _failed.load(std::memory_order_acquire); }

    void remember(const Exception& failure)
    {
        const std::lock_guard guard(_lock);
        if (_failed.load(std::memory_order_relaxed))
            return;
        _failure = failure;
        _failed.store(true, std::memory_order_release);
    }

    std::atomic<bool> _failed = false;
    Exception _failure;
    std::mutex _lock;
};

} // namespace quorl::core::system::impl
