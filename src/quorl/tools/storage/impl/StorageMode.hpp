#pragma once

namespace quorl::core::tools::storage::impl
{

/// The back end of a storage.
enum StorageMode_e : int
{
    /// A raw item file for each collection.
    STORAGE_FILE = 0,

    /// One HDF5 file. This is the only back end that keeps properties and can be opened again.
    STORAGE_HDF5 = 1,

    /// A gzip item file for each collection.
    STORAGE_GZFILE = 2,

    /// A count-compressed item file for each collection.
    STORAGE_SORTED = 3
};

} // namespace quorl::core::tools::storage::impl
