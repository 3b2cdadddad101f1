#pragma once

#include <quorl/system/IThread.hpp>

namespace quorl::core::tools::storage::impl
{

/// Must be alive around every call into HDF5. It holds the lock of the process, and keeps HDF5 from printing its error
/// stack, since a failure is told by an Exception. One made while its thread has another does nothing.
class LockHDF5
{
public:
    LockHDF5();
    ~LockHDF5();

    LockHDF5(const LockHDF5&) = delete;
    LockHDF5& operator=(const LockHDF5&) = delete;

    /// The lock itself, for a program that also calls HDF5 directly. It is recursive, so its holder may use a storage
    /// and reopen a graph in its own thread. Its holder must not start work that other threads do with HDF5, since
    /// they would wait for the lock while the holder waits for them: a graph build, and the counting, Bloom, debloom
    /// and branching steps run on their own, raise Exception at once in its thread. The library takes no other lock
    /// while it holds this one.
    static system::ISynchronizer* singleton();

    /// Throws Exception, which tells the work, when the calling thread holds the lock.
    static void refuseHolder(const char* work);
};

} // namespace quorl::core::tools::storage::impl
