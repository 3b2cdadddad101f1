#include <quorl/system/impl/ThreadMacos.hpp>

#include <cerrno>
#include <memory>

namespace quorl::core::system::impl
{

namespace
{

// Identities are counted, not taken from the handles: the system gives the handle of a joined thread to the next one,
// which would then be taken for a member of a group that is still waiting for its other threads.
std::atomic<IThread::Id> lastId = 0;
thread_local IThread::Id ownId = 0;

struct Launch
{
    IThread::Id id;
    ThreadFunction function;
    void* argument;
};

void* launchThread(void* data)
{
    const Launch launch = *std::unique_ptr<Launch>(static_cast<Launch*>(data));
    ownId = launch.id;
    return launch.function(launch.argument);
}

} // namespace

ThreadMacos::ThreadMacos(ThreadFunction function, void* argument) : _id(++lastId)
{
    auto launch = std::make_unique<Launch>(Launch{_id, function, argument});
    if (const int error = pthread_create(&_handle, nullptr, launchThread, launch.get()))
    {
        errno = error;
        throw ExceptionErrno("unable to create a thread");
    }
    launch.release();
}

void ThreadMacos::join()
{
    if (!_joined)
        _joined = pthread_join(_handle, nullptr) == 0;
}

void SynchronizerMacos::lock()
{
    _mutex.lock();
}

void SynchronizerMacos::unlock()
{
    _mutex.unlock();
}

IThread* ThreadFactoryMacos::newThread(ThreadFunction function, void* argument)
{
    return new ThreadMacos(function, argument);
}

ISynchronizer* ThreadFactoryMacos::newSynchronizer()
{
    return new SynchronizerMacos;
}

IThread::Id ThreadFactoryMacos::getThreadSelf()
{
    if (ownId == 0)
        ownId = ++lastId;
    return ownId;
}

} // namespace quorl::core::system::impl
