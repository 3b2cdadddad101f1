#pragma once

#include <quorl/system/IThread.hpp>

#include <list>
#include <memory>
#include <vector>

namespace quorl::core::system::impl
{

/// A group of threads, listed in a process-wide registry so that a thread can find the group it belongs to.
class ThreadGroup : public IThreadGroup, public SmartPointer
{
public:
    /// A new, registered group whose start lock the caller holds. It is ended with `destroy`, never counted.
    static IThreadGroup* create();

    /// Deletes a registered group and ignores any other. A group that was not started is started first.
    static void destroy(IThreadGroup* group);

    /// The registered group that holds a thread, or null.
    static IThreadGroup* find(IThread::Id id);

    void add(ThreadFunction function, void* argument) override;
    void start() override;
    ISynchronizer* getSynchro() override { return _startLock.get(); }
    std::size_t size() const override { return _threads.size(); }
    IThread* operator[](std::size_t position) override { return _threads[position].get(); }
    void addException(Exception exception) override;
    bool hasExceptions() const override { return !_exceptions.empty(); }
    Exception getException() const override { return ExceptionComposite(_exceptions); }

private:
    ThreadGroup();
    ~ThreadGroup() override;

    std::vector<std::unique_ptr<IThread>> _threads;
    std::list<Exception> _exceptions;
    std::unique_ptr<ISynchronizer> _startLock;
    bool _started = false;
};

} // namespace quorl::core::system::impl
