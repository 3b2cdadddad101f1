#pragma once

#include <string>

namespace quorl::core::tools::storage::impl
{

/// The cause of the HDF5 call that has just failed, in one line: the innermost error, with the system's reason where
/// there is one. Any further call into HDF5 erases it.
std::string lastErrorHDF5();

} // namespace quorl::core::tools::storage::impl
