#pragma once

#include <quorl/tools/storage/impl/IdentifierHDF5.hpp>

#include <string>

namespace quorl::core::tools::storage::impl
{

/// HDF5's default file driver, changed so that HDF5 never learns of a refused write.
///
/// HDF5 does not recover from one: the file can no longer be closed, and the library crashes or loops when the process
/// ends. So from the first refusal on, this driver leaves the file alone and keeps the writes in memory, where reads
/// find them. Whoever writes asks `getRefusal` afterwards and stops, which keeps that memory small; a refusal that
/// nobody asked about is printed when the file is closed. A file that has lost a change is marked as no HDF5 file.
///
/// Its functions are called under a LockHDF5.
class DriverHDF5
{
public:
    /// The driver's identifier; negative when HDF5 fails to register it.
    static IdentifierHDF5::Value getId();

    /// The cause of the first refused write of an open file; empty when there was none.
    static std::string getRefusal(IdentifierHDF5::Value file);

    /// Tells whether all changes to an open file have reached it. HDF5 rewrites the header even then, when it closes
    /// the file, but such a write can be lost without harm.
    static void setComplete(IdentifierHDF5::Value file, bool isComplete);
};

} // namespace quorl::core::tools::storage::impl
