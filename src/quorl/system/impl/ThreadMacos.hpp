#pragma once

#include <quorl/system/IThread.hpp>

#include <pthread.h>

#include <mutex>

namespace quorl::core::system::impl
{

/// A POSIX thread. Deleting it neither joins nor detaches the thread.
class ThreadMacos : public IThread, public SmartPointer
{
public:
    /// Starts the thread, or throws Exception.
    ThreadMacos(ThreadFunction function, void* argument);

    Id getId() const override { return _id; }
    void join() override;

private:
    Id _id;
    pthread_t _handle;
    bool _joined = false;
};

/// A mutex of the platform.
class SynchronizerMacos : public ISynchronizer, public SmartPointer
{
public:
    void lock() override;
    void unlock() override;

private:
    std::mutex _mutex;
};

class ThreadFactoryMacos : public IThreadFactory
{
public:
    IThread* newThread(ThreadFunction function, void* argument) override;
    ISynchronizer* newSynchronizer() override;
    IThread::Id getThreadSelf() override;
};

} // namespace quorl::core::system::impl
