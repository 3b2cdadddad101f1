/*
 * Keeps a mark in the driver that tells whether the file is complete, and turns failures into
 * exceptions. `beginChange` clears the mark before a write and `flush` sets it again as its last
 * step, so a change that throws in between leaves the file marked incomplete. Negative results and
 * writes that the driver has refused both end in `fail`.
 */
#include <quorl/tools/storage/impl/OperationHDF5.hpp>

#include <quorl/system/Exception.hpp>
#include <quorl/system/impl/Stream.hpp>
#include <quorl/tools/storage/impl/DriverHDF5.hpp>
#include <quorl/tools/storage/impl/ErrorHDF5.hpp>

#include <hdf5.h>

#include <cerrno>
#include <iostream>

namespace quorl::core::tools::storage::impl
{

namespace
{

/// Unlike a formatted message, this one is not cut: a long path must not push the cause out.
struct UncutException : system::Exception
{
    explicit UncutException(std::string message) { _message = std::move(message); }
};

} // namespace

std::int64_t OperationHDF5::check(std::int64_t result, const char* call) const
{
    if (result < 0)
        fail(lastErrorHDF5(), call);
    return result;
}

void OperationHDF5::beginChange(const char* call) const
{
    if (_file.isReadOnly())
        fail("the file is read-only", call);
    checkWritten(call);
    DriverHDF5::setComplete(_file.getId(), false);
}

void OperationHDF5::checkWritten(const char* call) const
{
    if (const std::string refusal = DriverHDF5::getRefusal(_file.getId()); !refusal.empty())
        fail(refusal, call);
}

void OperationHDF5::flush() const
{
    check(H5Fflush(_file.getId(), H5F_SCOPE_LOCAL));
    checkWritten();

    void* descriptor = nullptr;
    check(H5Fget_vfd_handle(_file.getId(), H5P_DEFAULT, &descriptor));
    // `errno` has to be read before any other call can change it.
    if (!system::impl::wouldCloseCleanly(*static_cast<const int*>(descriptor)))
        fail(system::errorText(errno));
    DriverHDF5::setComplete(_file.getId(), true);
}

bool OperationHDF5::findObject() const
{
    // The root needs no lookup. H5Lexists wants a terminated string, which a view does not
    // promise, hence the copy. It gives 0 for a missing last link, but a negative value, on which
    // `check` throws, when a group on the way is missing.
    if (_object == "/" || check(H5Lexists(_file.getId(), std::string(_object).c_str(), H5P_DEFAULT)) > 0)
        return true;
    if (_file.isReadOnly())
        fail("it is missing, and the file is read-only");
    beginChange();
    return false;
}

void OperationHDF5::fail(const std::string& cause, const char* call) const
{
    if (call != nullptr)
        std::cout << "err " << call << std::endl;

    std::string message = "unable to ";
    message.append(_action);
    if (!_object.empty())
        message.append(" ").append(_object).append(" in");
    throw UncutException(message + " file " + _file.getPath() + " (" + cause + ")");
}

} // namespace quorl::core::tools::storage::impl
