/*
 * Gives back one reference to an HDF5 identifier when its owner ends.
 */
#include <quorl/tools/storage/impl/IdentifierHDF5.hpp>

#include <quorl/tools/storage/impl/LockHDF5.hpp>

#include <hdf5.h>

#include <type_traits>

namespace quorl::core::tools::storage::impl
{

static_assert(std::is_same_v<IdentifierHDF5::Value, hid_t>, "HDF5 1.10 or later is needed");

IdentifierHDF5::~IdentifierHDF5()
{
    // A moved-from or released object needs no lock.
    if (_value < 0)
        return;
    const LockHDF5 lock;
    H5Idec_ref(_value);
}

} // namespace quorl::core::tools::storage::impl
