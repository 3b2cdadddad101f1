/*
 * Caps a walk over a source iterator by counting the moves made since `first`, while items and
 * targets pass straight through to the source.
 */
#pragma once

#include <quorl/tools/designpattern/Iterator.hpp>

namespace quorl::core::tools::dp::impl
{

/// Yields at most `limit` items of another iterator, which must outlive it.
template <typename Item>
class TruncateIterator : public Iterator<Item>
{
public:
    TruncateIterator(Iterator<Item>& source, std::uint64_t limit) : _source(&source), _limit(limit) {}

    void first() override
    {
        _count = 0;
        _source->first();
    }

    void next() override
    {
        ++_count;
        _source->next();
    }

    // With a limit of 2, the second `next` brings the count to 2 and ends the walk, though the
    // source has by then moved past both items. A limit of 0 ends it at once.
    bool isDone() override { return _source->isDone() || _count >= _limit; }
    Item& item() override { return _source->item(); }
    void setItem(Item& target) override { _source->setItem(target); }

    void reset() override
    {
        Iterator<Item>::reset();
        _source->reset();
    }

private:
    Iterator<Item>* _source;
    std::uint64_t _limit;
    std::uint64_t _count = 0;
};

} // namespace quorl::core::tools::dp::impl
