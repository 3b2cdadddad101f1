#pragma once

#include <quorl/system/Exception.hpp>
#include <quorl/system/SmartPointer.hpp>

#include <cstdint>

namespace quorl::core::tools::dp
{
class ICommand;
}

namespace quorl::core::system
{

/// What a thread runs.
using ThreadFunction = void* (*)(void*);

/// A thread. It runs from its creation and must be joined.
class IThread : public virtual ISmartPointer
{
public:
    /// Tells threads apart; no two threads of a process ever have the same.
    using Id = std::int64_t;

    virtual Id getId() const = 0;

    /// Waits until the thread's function has returned.
    virtual void join() = 0;
};

/// A lock that is not recursive.
class ISynchronizer : public virtual ISmartPointer
{
public:
    virtual void lock() = 0;
    virtual void unlock() = 0;
};

/// Makes threads and locks. They are returned without a reference: the caller counts them or deletes them.
class IThreadFactory
{
public:
    virtual ~IThreadFactory() = default;

    /// Starts `function(argument)` on a new thread; throws Exception when the system refuses one.
    virtual IThread* newThread(ThreadFunction function, void* argument) = 0;

    virtual ISynchronizer* newSynchronizer() = 0;

    /// The identity of the calling thread.
    virtual IThread::Id getThreadSelf() = 0;
};

/// Threads that wait behind one start lock, are joined together and report their failures together.
class IThreadGroup : public virtual ISmartPointer
{
public:
    /// What a dispatcher hands to one of its threads. It holds no reference on either.
    struct Info : SmartPointer
    {
        Info(IThreadGroup* group, tools::dp::ICommand* command) : group(group), command(command) {}

        IThreadGroup* group;
        tools::dp::ICommand* command;
    };

    /// Starts a thread at once. To wait for the whole group, its function first takes and releases `getSynchro`.
    virtual void add(ThreadFunction function, void* argument) = 0;

    /// Releases the start lock and joins the threads.
    virtual void start() = 0;

    /// The start lock, held by the group's maker until `start`.
    virtual ISynchronizer* getSynchro() = 0;

    virtual std::size_t size() const = 0;
    virtual IThread* operator[](std::size_t position) = 0;

    /// Records the failure of one of the threads.
    virtual void addException(Exception exception) = 0;

    virtual bool hasExceptions() const = 0;

    /// The recorded messages, each followed by a newline.
    virtual Exception getException() const = 0;
};

} // namespace quorl::core::system
