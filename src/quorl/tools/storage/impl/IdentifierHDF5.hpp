#pragma once

#include <cstdint>
#include <utility>

namespace quorl::core::tools::storage::impl
{

/// Owns an HDF5 identifier of any kind, and closes it under the lock.
class IdentifierHDF5
{
public:
    /// HDF5's `hid_t`, named here so that no header needs HDF5's own.
    using Value = std::int64_t;

    /// A negative value stands for none.
    explicit IdentifierHDF5(Value value = NONE) : _value(value) {}
    ~IdentifierHDF5();

    IdentifierHDF5(IdentifierHDF5&& other) noexcept : _value(other.release()) {}

    IdentifierHDF5& operator=(IdentifierHDF5&& other) noexcept
    {
        std::swap(_value, other._value);
        return *this;
    }

    operator Value() const { return _value; }

    /// Leaves the closing to the caller.
    Value release() { return std::exchange(_value, NONE); }

private:
    static constexpr Value NONE = -1;

    Value _value;
};

} // namespace quorl::core::tools::storage::impl
