#pragma once

#include <quorl/tools/math/LargeInt.hpp>

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <iosfwd>
#include <utility>
#include <variant>

namespace quorl::core::tools::math
{

/// A value of one of four widths, for interfaces that serve every k-mer size. Each operation is that of the width held,
/// and its result keeps that width.
///
/// Values of different widths are never equal nor ordered, `+=` ignores such an operand, and the other operations on
/// two of them give the 0 of the current precision.
template <typename T1, typename T2, typename T3, typename T4>
class IntegerTemplate
{
public:
    /// The process-wide precision, to be read or assigned: which of the widths, from 1 to 4, a value made from a plain
    /// number gets. It starts at 0, and anything below 1 stands for the widest.
    static std::atomic<std::int8_t>& getType()
    {
        static std::atomic<std::int8_t> precision = 0;
        return precision;
    }

    /// A value of the current precision. Throws the character string "Integer not initialized" when that is above 4.
    IntegerTemplate(std::int64_t number = 0) : _value(ofPrecision(number)) {}

    /// These keep the width of their argument, whatever the precision.
    IntegerTemplate(const T1& value) : _value(value) {}
    IntegerTemplate(const T2& value) : _value(value) {}
    IntegerTemplate(const T3& value) : _value(value) {}
    IntegerTemplate(const T4& value) : _value(value) {}

    /// The value when it is held as a T, else null.
    template <typename T>
    const T* get() const
    {
        return std::get_if<T>(&_value);
    }

    /// Calls the functor with the value in the width held. Its result must have one type for all the widths.
    template <typename Functor>
    decltype(auto) visit(Functor&& functor) const
    {
        return std::visit(std::forward<Functor>(functor), _value);
    }

    /// The code of a nucleotide, counted from the low end.
    std::uint8_t operator[](std::size_t position) const
    {
        return visit([=](const auto& value) { return value[position]; });
    }

    friend IntegerTemplate operator+(const IntegerTemplate& a, const IntegerTemplate& b)
    {
        return a.combine<IntegerTemplate>(b, std::plus());
    }

    friend IntegerTemplate operator-(const IntegerTemplate& a, const IntegerTemplate& b)
    {
        return a.combine<IntegerTemplate>(b, std::minus());
    }

    friend IntegerTemplate operator^(const IntegerTemplate& a, const IntegerTemplate& b)
    {
        return a.combine<IntegerTemplate>(b, std::bit_xor());
    }

    friend IntegerTemplate operator&(const IntegerTemplate& a, const IntegerTemplate& b)
    {
        return a.combine<IntegerTemplate>(b, std::bit_and());
    }

    IntegerTemplate& operator+=(const IntegerTemplate& other)
    {
        if (_value.index() == other._value.index())
            *this = *this + other;
        return *this;
    }

    friend bool operator==(const IntegerTemplate& a, const IntegerTemplate& b)
    {
        return a.combine<bool>(b, std::equal_to());
    }

    friend bool operator<(const IntegerTemplate& a, const IntegerTemplate& b)
    {
        return a.combine<bool>(b, std::less());
    }

    friend bool operator<=(const IntegerTemplate& a, const IntegerTemplate& b)
    {
        return a.combine<bool>(b, std::less_equal());
    }

    /// The wide types accept only some factors: see LargeInt.
    IntegerTemplate operator*(int factor) const
    {
        return visit([=](const auto& value) { return IntegerTemplate(value * factor); });
    }

    IntegerTemplate operator/(std::uint32_t divisor) const
    {
        return visit([=](const auto& value) { return IntegerTemplate(value / divisor); });
    }

    std::uint64_t operator%(std::uint32_t divisor) const
    {
        return visit([=](const auto& value) { return value % divisor; });
    }

    IntegerTemplate operator<<(int count) const
    {
        return visit([=](const auto& value) { return IntegerTemplate(value << count); });
    }

    IntegerTemplate operator>>(int count) const
    {
        return visit([=](const auto& value) { return IntegerTemplate(value >> count); });
    }

    IntegerTemplate operator~() const
    {
        return visit([](const auto& value) { return IntegerTemplate(~value); });
    }

private:
    using Variant = std::variant<T1, T2, T3, T4>;

    static Variant ofPrecision(std::int64_t number)
    {
        const int precision = getType();
        if (precision == 1)
            return T1(number);
        if (precision == 2)
            return T2(number);
        if (precision == 3)
            return T3(number);
        if (precision <= 4)
            return T4(number);
        throw "Integer not initialized";
    }

// GCC loses track of which width a value holds, and would warn every user about the words of the others.
#pragma GCC diagnostic push
#ifndef __clang__
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif

    /// The operation on two values of one width; for two widths, the default Result (false or 0).
    template <typename Result, typename Operation>
    Result combine(const IntegerTemplate& other, Operation operation) const
    {
        return visit(
            [&]<typename T>(const T& left)
            {
                const T* const right = other.template get<T>();
                return right != nullptr ? Result(operation(left, *right)) : Result();
            });
    }

#pragma GCC diagnostic pop

    Variant _value;
};

/// A k-mer value of any span.
using Integer = IntegerTemplate<LargeInt<1>, LargeInt<2>, LargeInt<3>, LargeInt<4>>;

/// The reverse complement of the k-mer held, in the same width.
template <typename... Widths>
IntegerTemplate<Widths...> revcomp(const IntegerTemplate<Widths...>& kmer, std::size_t kmerSize)
{
    return kmer.visit([=](const auto& value) { return IntegerTemplate<Widths...>(revcomp(value, kmerSize)); });
}

/// The seeded hash of the value in the width held.
template <typename... Widths>
std::uint64_t hash1(const IntegerTemplate<Widths...>& integer, std::uint64_t seed)
{
    return integer.visit([=](const auto& value) { return hash1(value, seed); });
}

/// Writes the value as the width held does.
template <typename... Widths>
std::ostream& operator<<(std::ostream& stream, const IntegerTemplate<Widths...>& integer)
{
    return integer.visit([&](const auto& value) -> std::ostream& { return stream << value; });
}

} // namespace quorl::core::tools::math
