#pragma once

#include <quorl/system/Format.hpp>
#include <quorl/system/IFile.hpp>

#include <cstdint>
#include <string>

namespace quorl::core::system
{

/// Paths, directories and files. The operations that return an `int` give 0 on success and -1 on failure.
class IFileSystem
{
public:
    using Path = std::string;

    virtual ~IFileSystem() = default;

    /// The soft limit of open files; 0 when it cannot be read.
    virtual std::uint64_t getMaxFilesNumber() = 0;

    /// The KiB that an ordinary user may still write beside `path`; 0 when that cannot be told.
    virtual std::uint64_t getAvailableSpace(const Path& path) = 0;

    /// Throws ExceptionErrno when the working directory cannot be read.
    virtual Path getCurrentDirectory() = 0;

    /// What stands before the last slash or backslash; "." when there is neither.
    virtual Path getDirectory(const Path& path) = 0;

    /// The first of TMPDIR, TMP and TEMPDIR that is set, else "/tmp".
    virtual Path getTemporaryDirectory() = 0;

    /// The last component, cut before its last dot.
    virtual Path getBaseName(const Path& path) = 0;

    /// The absolute path without links; throws Exception when there is none.
    virtual Path getRealPath(const Path& path) = 0;

    /// True when the path can be opened for reading.
    virtual bool doesExist(const Path& path) = 0;

    /// The size in bytes; 0 when the path cannot be examined.
    virtual std::uint64_t getSize(const Path& path) = 0;

    /// Asks the operating system to drop its file cache, which takes privileges.
    virtual int clearCache() = 0;

    virtual int mkdir(const Path& path, std::uint64_t mode) = 0;
    virtual int rmdir(const Path& path) = 0;
    virtual int remove(const Path& path) = 0;
    virtual int rename(const Path& from, const Path& to) = 0;

    /// Calls back with the name of every entry of a directory, "." and ".." included.
    virtual void iterate(const Path& path, void (*callback)(const Path& entry, void* data), void* data) = 0;

    /// Opens a file in a mode of `fopen`, or throws Exception; "stdout" is the standard output. The caller deletes it.
    virtual IFile* newFile(const Path& path, const char* mode) = 0;
    virtual IFile* newFile(const Path& directory, const Path& name, const char* mode) = 0;

    /// Reads the extended attribute "user." + key into `value`; returns its length, or -1.
    virtual std::int64_t getAttribute(const Path& path, const char* key, std::string& value) = 0;

    /// Creates the extended attribute "user." + key; it fails when the attribute exists.
    virtual int setAttribute(const Path& path, const char* key, const char* format, ...) QUORL_PRINTF(4, 5) = 0;
};

} // namespace quorl::core::system
