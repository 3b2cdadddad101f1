#pragma once

#include <string>

namespace quorl::core::system::impl
{

/// Marks the file open on the descriptor, which must be open for writing, as being written. Every process sees the
/// mark, this one included. It lies on this open of the file, so it goes when the last descriptor of the open closes,
/// or with the process, whereas opening and closing the file elsewhere leaves it; HDF5's own locking does not meet it.
/// Throws Exception when another open of the file holds the mark. A file system that keeps no such marks leaves the
/// file unmarked.
void lockForWriting(int descriptor, const std::string& path);

/// Takes the mark off the descriptor's open.
void unlockForWriting(int descriptor);

/// True when an open of the file that the path names holds the mark; false when the path names no file that can be
/// read, or a link, whatever it leads to: a storage replaces a link and leaves its target alone.
bool isLockedForWriting(const std::string& path);

/// True when another open of the file holds an exclusive lock of `flock` on it, which a lock for reading would meet, as
/// HDF5 takes for a file that it opens for writing; false when the path names no file that can be read.
bool isLockedExclusively(const std::string& path);

} // namespace quorl::core::system::impl
