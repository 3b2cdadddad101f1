#pragma once

#include <bit>
#include <cstdint>
#include <limits>

namespace quorl::core::tools::math
{

/// Divides many numbers by the same one, exactly, with multiplications in place of the processor's slow division.
class Divisor
{
public:
    /// The divisor must not be 0.
    explicit constexpr Divisor(std::uint64_t divisor)
        : _divisor(divisor), _reciprocal(std::numeric_limits<std::uint64_t>::max() / divisor),
          _evenness(std::countr_zero(divisor)), _oddInverse(inverseOf(divisor >> _evenness))
    {
    }

    constexpr std::uint64_t value() const { return _divisor; }

    /// The quotient when the number is a multiple of the divisor, and otherwise a number above `largestQuotient()`.
    /// It takes a single multiplication.
    constexpr std::uint64_t quotientOfMultiple(std::uint64_t number) const
    {
        // Multiplying by the inverse undoes the multiplication by the odd factor, which leaves the multiples of the
        // divisor as the only numbers that come out small with their low zeros rotated away.
        return std::rotr(number * _oddInverse, _evenness);
    }

    constexpr std::uint64_t largestQuotient() const { return _reciprocal; }

    friend constexpr std::uint64_t operator/(std::uint64_t number, const Divisor& divisor)
    {
        const std::uint64_t quotient = divisor.estimate(number);
        return quotient + (number - quotient * divisor._divisor >= divisor._divisor);
    }

    friend constexpr std::uint64_t operator%(std::uint64_t number, const Divisor& divisor)
    {
        const std::uint64_t rest = number - divisor.estimate(number) * divisor._divisor;
        return rest >= divisor._divisor ? rest - divisor._divisor : rest;
    }

private:
    /// The number whose product with an odd number is 1, modulo 2 to the 64th.
    static constexpr std::uint64_t inverseOf(std::uint64_t odd)
    {
        // Each of Newton's steps doubles the number of right bits, of which an odd number is its own inverse's first 3.
        std::uint64_t inverse = odd;
        for (int step = 0; step < 5; ++step)
            inverse *= 2 - odd * inverse;
        return inverse;
    }

    /// The quotient, or one less.
    constexpr std::uint64_t estimate(std::uint64_t number) const
    {
        return static_cast<std::uint64_t>((static_cast<__uint128_t>(number) * _reciprocal) >> 64);
    }

    std::uint64_t _divisor;
    std::uint64_t _reciprocal;
    int _evenness;
    std::uint64_t _oddInverse;
};

} // namespace quorl::core::tools::math
