#pragma once

#include <quorl/tools/math/LargeInt.hpp>

namespace quorl::core::kmer::impl
{

/// A k-mer on both strands. It was read on the strand of its canonical value when `value() == forward()`.
template <typename Type>
class KmerCanonical
{
public:
    /// The canonical value: the smaller of the two others.
    const Type& value() const { return _value; }

    /// The k-mer as it was read.
    const Type& forward() const { return _forward; }

    /// Its reverse complement.
    const Type& revcomp() const { return _revcomp; }

    /// Takes the values of both strands, and chooses the canonical one.
    [[gnu::always_inline]] void set(Type forward, Type revcomp)
    {
        _forward = forward;
        _revcomp = revcomp;
        _value = tools::math::smallerOf(forward, revcomp);
    }

    /// Replaces the canonical value alone.
    void set(const Type& value) { _value = value; }

private:
    Type _value;
    Type _forward;
    Type _revcomp;
};

} // namespace quorl::core::kmer::impl
