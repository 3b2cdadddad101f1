#pragma once

#include <quorl/tools/storage/impl/FileHDF5.hpp>
#include <quorl/tools/storage/impl/LockHDF5.hpp>

#include <string_view>

namespace quorl::core::tools::storage::impl
{

/// The calls into HDF5 that do one thing to a file. It holds the lock while it lives, and turns a failed call into the
/// Exception "unable to ACTION OBJECT in file PATH (CAUSE)". Where a check is given the name of its call, a failure
/// first prints "err NAME" on the standard output.
class OperationHDF5
{
public:
    /// The object is a path in the file, or empty for the file itself. All three must outlive the operation.
    OperationHDF5(const FileHDF5& file, std::string_view action, std::string_view object = {})
        : _file(file), _action(action), _object(object)
    {
    }

    /// Returns the result of a call, unless it is negative.
    std::int64_t check(std::int64_t result, const char* call = nullptr) const;

    /// The same for a call that returns a new identifier.
    IdentifierHDF5 own(IdentifierHDF5::Value result) const { return IdentifierHDF5(check(result)); }

    /// Comes before a change: fails when the file is read-only or has refused a write.
    void beginChange(const char* call = nullptr) const;

    /// Comes after a change: fails when the file has refused a write, which HDF5's own result does not tell.
    void checkWritten(const char* call = nullptr) const;

    /// Hands all that HDF5 still holds in memory to the system. Only then does a change that is no append meet its
    /// refusal.
    void flush() const;

    /// True when the operation's object exists, and false when it is to be created, which begins a change. Fails when
    /// it is missing from a file that cannot be written.
    bool findObject() const;

    [[noreturn]] void fail(const std::string& cause, const char* call = nullptr) const;

private:
    LockHDF5 _lock;
    const FileHDF5& _file;
    std::string_view _action;
    std::string_view _object;
};

} // namespace quorl::core::tools::storage::impl
