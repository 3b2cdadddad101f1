#pragma once

#include <quorl/tools/designpattern/Iterator.hpp>

#include <algorithm>
#include <span>
#include <vector>

namespace quorl::core::tools::collections::impl
{

/// The number of items that the reader of an item file takes at a time, unless it is told another.
inline constexpr std::size_t DEFAULT_BLOCK_SIZE = 10000;

/// An iterator over a store that is read many items at a time. A derived class supplies `rewind` and `read`.
///
/// It is done until `first`, and after a read that threw. With a block size of 0 it delivers nothing.
template <typename Item>
class BlockIterator : public dp::Iterator<Item>
{
public:
    void first() final
    {
        startOver();
        next();
    }

    void next() final
    {
        if (_position < _length || refill())
            *this->_item = _block[_position++];
    }

    bool isDone() final { return _done; }
    Item& item() final { return *this->_item; }

    std::size_t fill(std::span<Item> slots, bool restart) final
    {
        if (restart)
            startOver();

        std::size_t count = takeFromBlock(slots);
        while (count < slots.size())
        {
            // A whole block or more goes straight into the slots, which saves a copy.
            const std::span<Item> rest = slots.subspan(count);
            if (!_block.empty() && rest.size() >= _block.size())
                count += readInto(rest);
            else if (refill())
                count += takeFromBlock(rest);
            if (_done)
                break;
        }
        return count;
    }

protected:
    explicit BlockIterator(std::size_t blockSize) : _block(blockSize) {}

    /// A copy has a block of the same size and has not started.
    BlockIterator(const BlockIterator& other) : dp::Iterator<Item>(other), _block(other._block.size()) {}

    BlockIterator& operator=(const BlockIterator& other)
    {
        _block.resize(other._block.size());
        dp::Iterator<Item>::operator=(other);
        dropBlock();
        return *this;
    }

    /// Goes back to the first item of the store.
    virtual void rewind() = 0;

    /// Reads the next items, `count` (at least 1) at most, and returns their number. Only 0 means the end.
    virtual std::size_t read(Item* items, std::size_t count) = 0;

private:
    void dropBlock()
    {
        _position = _length = 0;
        _done = true;
    }

    void startOver()
    {
        dropBlock();
        rewind();
    }

    std::size_t readInto(std::span<Item> slots)
    {
        dropBlock();
        const std::size_t count = slots.empty() ? 0 : read(slots.data(), slots.size());
        _done = count == 0;
        return count;
    }

    /// False at the end.
    bool refill()
    {
        _length = readInto(_block);
        return !_done;
    }

    std::size_t takeFromBlock(std::span<Item> slots)
    {
        const std::size_t count = std::min(slots.size(), _length - _position);
        std::copy_n(_block.data() + _position, count, slots.data());
        _position += count;
        return count;
    }

    std::vector<Item> _block;
    std::size_t _length = 0;   ///< How many items the last read put into the block.
    std::size_t _position = 0; ///< How many of them were delivered.
    bool _done = true;
};

} // namespace quorl::core::tools::collections::impl
