#pragma once

#include <quorl/system/Exception.hpp>
#include <quorl/system/IThread.hpp>
#include <quorl/system/impl/MemoryBlock.hpp>
#include <quorl/tools/collections/Bag.hpp>

#include <algorithm>
#include <mutex>

namespace quorl::core::tools::collections::impl
{

/// A buffer in front of a bag that several threads fill. Each thread inserts into a cache of its own without a lock;
/// a full buffer goes to the target in one bulk insert, under the synchronizer that the caches share.
///
/// Destruction flushes, and reports nothing. The library's bags remember a failure, so flush the target once its
/// caches are gone.
template <typename Item>
class BagCache final : public Bag<Item>, public system::SmartPointer
{
public:
    /// Holds the target and the synchronizer, if there is one. Throws Exception for a length of 0.
    BagCache(Bag<Item>* target, std::size_t length, system::ISynchronizer* synchronizer = nullptr)
        : _target(target), _synchronizer(synchronizer), _buffer(newBuffer(length)), _next(_buffer.get()),
          _end(_next + length)
    {
    }

    /// A copy shares the target and the synchronizer, and starts empty.
    BagCache(const BagCache& other)
        : BagCache(other._target.get(), other.countUpTo(other._end), other._synchronizer.get())
    {
    }

    BagCache& operator=(const BagCache&) = delete;

    ~BagCache() override
    {
        try
        {
            flush();
        }
        catch (...)
        {
            // The target throws it again from its next flush.
        }
    }

    using Bag<Item>::insert;

    void insert(const Item& item) override
    {
        if (_next == _end) [[unlikely]]
            spill();
        *_next++ = item;
    }

    void insert(const Item* items, std::size_t length) override
    {
        for (const Item* const last = items + length; items != last;)
        {
            if (_next == _end)
                spill();
            const std::ptrdiff_t count = std::min(last - items, _end - _next);
            _next = std::copy_n(items, count, _next);
            items += count;
        }
    }

    /// Delivers the buffered items and flushes the target.
    void flush() override
    {
        const auto guard = lockTarget();
        deliver();
        _target->flush();
    }

private:
    static system::impl::MemoryBlock<Item> newBuffer(std::size_t length)
    {
        if (length == 0)
            throw system::Exception("a bag cache needs room for at least one item");
        return system::impl::zeroedBlock<Item>(length);
    }

    std::size_t countUpTo(const Item* position) const { return static_cast<std::size_t>(position - _buffer.get()); }

    std::unique_lock<system::ISynchronizer> lockTarget()
    {
        return _synchronizer ? std::unique_lock(*_synchronizer) : std::unique_lock<system::ISynchronizer>();
    }

    /// Kept out of line, so that what a caller's loop inlines of `insert` stays tiny.
    [[gnu::noinline]] void spill()
    {
        const auto guard = lockTarget();
        deliver();
    }

    /// The items stay in the buffer when the target throws.
    void deliver()
    {
        if (const std::size_t count = countUpTo(_next); count != 0)
            _target->insert(_buffer.get(), count);
        _next = _buffer.get();
    }

    Ref<Bag<Item>> _target;
    Ref<system::ISynchronizer> _synchronizer;
    system::impl::MemoryBlock<Item> _buffer;
    Item* _next;
    Item* _end;
};

} // namespace quorl::core::tools::collections::impl
