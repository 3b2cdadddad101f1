#pragma once

#include <quorl/tools/designpattern/IteratorListener.hpp>

#include <cstdint>
#include <vector>

namespace quorl::core::tools::dp::impl
{

/// The part of SubjectIterator that doesn't depend on the item type: the listeners, and when they hear what.
class AbstractSubjectIterator
{
public:
    /// Holds a reference on the listener. A null one, or one that is there already, is ignored.
    void addObserver(IteratorListener* listener);

    /// Drops the listener, if it is there. A listener may call it while it is notified.
    void removeObserver(IteratorListener* listener);

protected:
    explicit AbstractSubjectIterator(std::uint64_t step);
    ~AbstractSubjectIterator() = default;

    /// A walk begins. The listeners get `init`, unless the last walk was left unfinished.
    void notifyInit();

    /// The walk has made that many calls of `next`. The listeners get `inc(0)` for the very first, and `inc(step)` for
    /// every `step` further ones.
    void notifyAdvance(std::uint64_t nbCalls);

    /// The walk has ended. The listeners get `finish`, once.
    void notifyFinish();

private:
    bool isListening(const IteratorListener* listener) const;

    template <typename Call>
    void notify(Call call);

    std::vector<Ref<IteratorListener>> _listeners;
    std::uint64_t _step;
    std::uint64_t _unreported = 0;
    bool _isStarted = false;
};

} // namespace quorl::core::tools::dp::impl
