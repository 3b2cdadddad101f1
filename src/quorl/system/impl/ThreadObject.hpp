#pragma once

#include <quorl/system/impl/System.hpp>
#include <quorl/system/impl/ThreadGroup.hpp>

#include <atomic>
#include <cstdio>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

namespace quorl::core::system::impl
{

/// One copy of an object for each thread of a parallel run, reached without a lock and gathered afterwards.
///
/// The copies are made for the thread group of the first caller, so an object serves one run only.
template <typename T>
class ThreadObject
{
public:
    explicit ThreadObject(const T& reference = T()) : _reference(reference), _lock(System::thread().newSynchronizer())
    {
    }

    /// The calling thread's copy. Throws Exception for a thread outside the group.
    T& operator()()
    {
        const IThread::Id self = System::thread().getThreadSelf();
        if (!_initialized.load(std::memory_order_acquire))
            makeCopies(self);

        const auto found = _copyOfThread.find(self);
        if (found == _copyOfThread.end())
            throw Exception("ThreadObject has no copy for the calling thread");
        return *found->second;
    }

    /// The number of copies: 0 until a thread has asked for its own.
    std::size_t size() const { return _copies.size(); }

    /// The copy of the group's thread at that position, for use after the run.
    T& operator[](std::size_t position) { return _copies[position]->value; }

private:
    /// A cache line each, so that threads that count into their copies do not slow each other down.
    struct alignas(64) Copy
    {
        T value;
    };

    void makeCopies(IThread::Id self)
    {
        const std::lock_guard guard(*_lock);
        if (_initialized.load(std::memory_order_relaxed))
            return;

        IThreadGroup* group = ThreadGroup::find(self);
        if (group == nullptr)
            std::puts("ThreadObject::operator()  CAN'T HAPPEN......");

        // A copy that could not be made is tried again by the next caller.
        for (std::size_t i = _copies.size(); group != nullptr && i < group->size(); ++i)
        {
            _copies.emplace_back(new Copy{_reference});
            _copyOfThread[(*group)[i]->getId()] = &_copies.back()->value;
        }
        _initialized.store(true, std::memory_order_release);
    }

    T _reference;
    std::vector<std::unique_ptr<Copy>> _copies;
    std::map<IThread::Id, T*> _copyOfThread;
    std::atomic<bool> _initialized = false;
    std::unique_ptr<ISynchronizer> _lock;
};

} // namespace quorl::core::system::impl
