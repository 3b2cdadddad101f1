#pragma once

#include <quorl/tools/designpattern/IDispatcher.hpp>
#include <quorl/tools/designpattern/impl/VectorIterator.hpp>
#include <quorl/tools/math/LargeInt.hpp>

#include <algorithm>
#include <array>
#include <bit>
#include <numeric>
#include <span>
#include <vector>

namespace quorl::core::tools::math
{

/// Sorts large integers in ascending order, most significant bits first.
///
/// It needs no memory in proportion to the input: long runs are split in place, and only runs that fit the processor's
/// cache go through a second buffer.
template <std::size_t N>
class RadixSort
{
public:
    using Value = LargeInt<N>;

    void operator()(std::span<Value> values)
    {
        if (values.size() <= SHORT_RUN)
            return sortByInsertion(values);

        // Skipping the bits that all values share ends the descent at once for a k-mer that occurs very often.
        const unsigned nbBits = countDifferingBits(values);
        if (nbBits == 0)
            return;
        if (values.size() > CACHED_RUN)
            splitInPlace(values, Digit(nbBits, IN_PLACE_BITS));
        else
            splitThroughBuffer(values, Digit(nbBits, std::min<unsigned>(std::bit_width(values.size()), BUFFERED_BITS)));
    }

    /// The same on the threads of a dispatcher: the values are split once by their highest bits, and the parts are
    /// sorted side by side, each thread with a sorter of its own.
    void operator()(std::span<Value> values, dp::IDispatcher& dispatcher)
    {
        if (values.size() <= CACHED_RUN)
            return (*this)(values);
        const unsigned nbBits = countDifferingBits(values);
        if (nbBits == 0)
            return;

        const auto bounds = distribute(values, Digit(nbBits, IN_PLACE_BITS));
        std::vector<std::span<Value>> parts;
        for (std::size_t bucket = 0; bucket + 1 < bounds.size(); ++bucket)
            parts.push_back(values.subspan(bounds[bucket], bounds[bucket + 1] - bounds[bucket]));
        dispatcher.iterate(
            new dp::impl::VectorIterator<std::span<Value>>(std::move(parts)),
            [sorter = RadixSort()](std::span<Value>& part) mutable { sorter(part); }, 1, true);
    }

private:
    static constexpr std::size_t SHORT_RUN = 48;
    static constexpr std::size_t CACHED_RUN = 512 * 1024 / sizeof(Value);
    static constexpr unsigned IN_PLACE_BITS = 8;
    static constexpr unsigned BUFFERED_BITS = 14;

    /// The highest bits among the low `nbBits` of a value.
    class Digit
    {
    public:
        Digit(unsigned nbBits, unsigned maxWidth)
            : _shift(nbBits - std::min(nbBits, maxWidth)), _mask((std::size_t{1} << (nbBits - _shift)) - 1)
        {
        }

        std::size_t nbValues() const { return _mask + 1; }
        std::size_t of(const Value& value) const { return (value >> static_cast<int>(_shift)).word(0) & _mask; }

    private:
        unsigned _shift;
        std::size_t _mask;
    };

    static unsigned countDifferingBits(std::span<const Value> values)
    {
        Value differing = 0;
        for (const Value& value : values)
            differing = differing | (value ^ values.front());
        for (std::size_t i = N; i-- > 0;)
        {
            if (differing.word(i) != 0)
                return static_cast<unsigned>(64 * i + std::bit_width(differing.word(i)));
        }
        return 0;
    }

    static void sortByInsertion(std::span<Value> values)
    {
        for (std::size_t i = 1; i < values.size(); ++i)
        {
            const Value value = values[i];
            std::size_t place = i;
            for (; place > 0 && value < values[place - 1]; --place)
                values[place] = values[place - 1];
            values[place] = value;
        }
    }

    /// Where the values of each digit begin, and last where they all end.
    template <typename Position>
    static std::vector<Position> findBounds(std::span<const Value> values, Digit digit)
    {
        std::vector<Position> bounds(digit.nbValues() + 1);
        for (const Value& value : values)
            ++bounds[digit.of(value) + 1];
        std::partial_sum(bounds.begin(), bounds.end(), bounds.begin());
        return bounds;
    }

    void splitInPlace(std::span<Value> values, Digit digit)
    {
        const auto bounds = distribute(values, digit);
        for (std::size_t bucket = 0; bucket < digit.nbValues(); ++bucket)
            (*this)(values.subspan(bounds[bucket], bounds[bucket + 1] - bounds[bucket]));
    }

    /// Moves every value into the bucket of its digit, in place, and returns the bounds of the buckets.
    static std::vector<std::size_t> distribute(std::span<Value> values, Digit digit)
    {
        auto bounds = findBounds<std::size_t>(values, digit);
        std::array<std::size_t, (1 << IN_PLACE_BITS) + 1> unplaced;
        std::copy(bounds.begin(), bounds.end(), unplaced.begin());

        // Each swap sends one value to its bucket and leaves the value that it displaced for a later sweep. Following
        // that value at once would make every memory access wait for the one before.
        for (bool swept = true; swept;)
        {
            swept = false;
            for (std::size_t bucket = 0; bucket < digit.nbValues(); ++bucket)
            {
                const std::size_t end = bounds[bucket + 1];
                swept = swept || unplaced[bucket] < end;
                for (std::size_t i = unplaced[bucket]; i < end; ++i)
                    std::swap(values[i], values[unplaced[digit.of(values[i])]++]);
            }
        }
        return bounds;
    }

    void splitThroughBuffer(std::span<Value> values, Digit digit)
    {
        auto ends = findBounds<std::uint32_t>(values, digit);
        _buffer.assign(values.begin(), values.end());
        for (const Value& value : _buffer)
            values[ends[digit.of(value)]++] = value;

        // Most buckets hold a value or two, and one sweep over all of them costs less than a call for each.
        std::uint32_t begin = 0;
        for (const std::uint32_t end : ends)
        {
            if (end - begin > SHORT_RUN)
                (*this)(values.subspan(begin, end - begin));
            begin = end;
        }
        sortByInsertion(values);
    }

    std::vector<Value> _buffer;
};

} // namespace quorl::core::tools::math
