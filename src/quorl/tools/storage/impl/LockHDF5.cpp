#include <quorl/tools/storage/impl/LockHDF5.hpp>

#include <quorl/system/Exception.hpp>

#include <hdf5.h>

#include <atomic>
#include <mutex>
#include <thread>

namespace quorl::core::tools::storage::impl
{

namespace
{

class RecursiveSynchronizer : public system::ISynchronizer, public system::SmartPointer
{
public:
    void lock() override
    {
        _mutex.lock();
        if (_depth++ == 0)
            _holder = std::this_thread::get_id();
    }

    void unlock() override
    {
        if (--_depth == 0)
            _holder = std::thread::id();
        _mutex.unlock();
    }

    bool isHeldHere() const { return _holder == std::this_thread::get_id(); }

private:
    std::recursive_mutex _mutex;

    /// Changed by the holder alone, but read by any thread.
    std::atomic<std::thread::id> _holder;
    unsigned _depth = 0;
};

RecursiveSynchronizer& theLock()
{
    // Never deleted, since a static object may close its storage at any time while the process ends.
    static RecursiveSynchronizer* const lock = []
    {
        auto* synchronizer = new RecursiveSynchronizer;
        synchronizer->use();
        return synchronizer;
    }();
    return *lock;
}

thread_local unsigned depth = 0;

/// How the program had HDF5 report its errors when the lock was taken.
struct
{
    bool known;
    H5E_auto2_t function;
    void* argument;
} formerReport;

} // namespace

LockHDF5::LockHDF5()
{
    if (depth == 0)
    {
        singleton()->lock();
        formerReport.known = H5Eget_auto2(H5E_DEFAULT, &formerReport.function, &formerReport.argument) >= 0;
        if (formerReport.known)
            H5Eset_auto2(H5E_DEFAULT, nullptr, nullptr);
    }
    ++depth;
}

LockHDF5::~LockHDF5()
{
    if (--depth != 0)
        return;

    // Errors left on the stack of a thread that ends would keep HDF5 from shutting down.
    H5Eclear2(H5E_DEFAULT);
    if (formerReport.known)
        H5Eset_auto2(H5E_DEFAULT, formerReport.function, formerReport.argument);
    singleton()->unlock();
}

system::ISynchronizer* LockHDF5::singleton()
{
    return &theLock();
}

void LockHDF5::refuseHolder(const char* work)
{
    if (theLock().isHeldHere())
        throw system::Exception("unable to %s: this thread holds the lock of HDF5, which the threads of the work "
                                "would wait for",
                                work);
}

} // namespace quorl::core::tools::storage::impl
