#pragma once

#include <quorl/tools/designpattern/Iterator.hpp>
#include <quorl/tools/designpattern/impl/AbstractSubjectIterator.hpp>

namespace quorl::core::tools::dp::impl
{

/// Yields the items of another iterator and tells listeners how the walk goes on.
template <typename Item>
class SubjectIterator : public Iterator<Item>, public AbstractSubjectIterator
{
public:
    /// Holds a reference on the source and on the listener. `step` items lie between two reports; 0 counts as 1.
    SubjectIterator(Iterator<Item>* source, std::uint64_t step, IteratorListener* listener = nullptr)
        : AbstractSubjectIterator(step), _source(source)
    {
        addObserver(listener);
    }

    void first() override
    {
        notifyInit();
        _source->first();
    }

    void next() override
    {
        _source->next();
        notifyAdvance(1);
    }

    bool isDone() override
    {
        if (!_source->isDone())
            return false;
        notifyFinish();
        return true;
    }

    Item& item() override { return _source->item(); }
    void setItem(Item& target) override { _source->setItem(target); }

    void reset() override
    {
        Iterator<Item>::reset();
        _source->reset();
    }

    /// Lets the source read the whole batch, then sends what single steps would have sent.
    std::size_t fill(std::span<Item> slots, bool restart) override
    {
        if (restart)
            notifyInit();
        const std::size_t count = _source->fill(slots, restart);
        const bool ended = count < slots.size();

        // Each item takes a move and so does finding the end; the opening move of a walk is `first`, not `next`.
        notifyAdvance(count + (ended ? 1 : 0) - (restart ? 1 : 0));
        if (ended)
            notifyFinish();
        return count;
    }

private:
    Ref<Iterator<Item>> _source;
};

} // namespace quorl::core::tools::dp::impl
