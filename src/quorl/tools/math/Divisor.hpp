#pragma once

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
        : _divisor(divisor), _reciprocal(std::numeric_limits<std::uint64_t>::max() / divisor)
    {
    }

    constexpr std::uint64_t value() const { return _divisor; }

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
    /// The quotient, or one less.
    constexpr std::uint64_t estimate(std::uint64_t number) const
    {
        return static_cast<std::uint64_t>((static_cast<__uint128_t>(number) * _reciprocal) >> 64);
    }

    std::uint64_t _divisor;
    std::uint64_t _reciprocal;
};

} // namespace quorl::core::tools::math
