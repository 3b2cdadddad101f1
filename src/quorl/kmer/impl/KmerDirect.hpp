#pragma once

namespace quorl::core::kmer::impl
{

/// A k-mer as it is read.
template <typename Type>
class KmerDirect
{
public:
    const Type& value() const { return _value; }
    void set(const Type& value) { _value = value; }

    friend bool operator<(const KmerDirect& a, const KmerDirect& b) { return a._value < b._value; }

private:
    Type _value;
};

} // namespace quorl::core::kmer::impl
