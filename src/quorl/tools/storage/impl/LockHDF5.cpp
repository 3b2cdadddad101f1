#include <quorl/tools/storage/impl/LockHDF5.hpp>

#include <hdf5.h>

#include <mutex>

namespace quorl::core::tools::storage::impl
{

namespace
{

class RecursiveSynchronizer : public system::ISynchronizer, public system::SmartPointer
{
public:
    void lock() override { _mutex.lock(); }
    void unlock() override { _mutex.unlock(); }

private:
    std::recursive_mutex _mutex;
};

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
    // Never deleted, since a static object may close its storage at any time while the process ends.
    static system::ISynchronizer* const lock = []
    {
        system::ISynchronizer* synchronizer = new RecursiveSynchronizer;
        synchronizer->use();
        return synchronizer;
    }();
    return lock;
}

} // namespace quorl::core::tools::storage::impl
