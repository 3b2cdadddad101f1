#include <quorl/system/impl/ThreadGroup.hpp>

#include <quorl/system/impl/System.hpp>

#include <mutex>

namespace quorl::core::system::impl
{

namespace
{

/// Guards the registry and the thread lists of its groups, which `find` reads from any thread.
std::mutex registryLock;

/// Made on first use and never destroyed, since a user's static objects may run threads before and after `main`.
std::list<IThreadGroup*>& registry()
{
    static auto* const _groups = new std::list<IThreadGroup*>;
    return *_groups;
}

} // namespace

ThreadGroup::ThreadGroup() : _startLock(System::thread().newSynchronizer())
{
    _startLock->lock();
}

ThreadGroup::~ThreadGroup()
{
    ThreadGroup::start();
}

IThreadGroup* ThreadGroup::create()
{
    std::unique_ptr<IThreadGroup> group(new ThreadGroup);
    const std::lock_guard guard(registryLock);
    registry().push_back(group.get());
    return group.release();
}

void ThreadGroup::destroy(IThreadGroup* group)
{
    {
        const std::lock_guard guard(registryLock);
        if (registry().remove(group) == 0)
            return;
    }
    delete group;
}

IThreadGroup* ThreadGroup::find(IThread::Id id)
{
    const std::lock_guard guard(registryLock);
    for (IThreadGroup* group : registry())
    {
        for (std::size_t i = 0; i < group->size(); ++i)
        {
            if ((*group)[i]->getId() == id)
                return group;
        }
    }
    return nullptr;
}

void ThreadGroup::add(ThreadFunction function, void* argument)
{
    const std::lock_guard guard(registryLock);
    // Once the thread runs, listing it must not fail.
    _threads.reserve(_threads.size() + 1);
    _threads.emplace_back(System::thread().newThread(function, argument));
}

void ThreadGroup::start()
{
    if (!_started)
    {
        _started = true;
        _startLock->unlock();
    }
    for (const auto& thread : _threads)
        thread->join();
}

void ThreadGroup::addException(Exception exception)
{
    const std::lock_guard guard(*_startLock);
    _exceptions.push_back(std::move(exception));
}

} // namespace quorl::core::system::impl
