#pragma once

#include <quorl/system/SmartPointer.hpp>
#include <quorl/system/impl/PinnedPath.hpp>
#include <quorl/tools/storage/impl/IdentifierHDF5.hpp>

#include <sys/types.h>

#include <string>

namespace quorl::core::tools::storage::impl
{

/// An open HDF5 file, held by every group and dataset that is open in it. Once a write has been refused, every later
/// write and flush throws that failure. Reading goes on, but a file that has lost a change cannot be opened again.
///
/// A file that it creates is held open for writing, as `isLockedForWriting` tells other storages and processes, until
/// `finishWriting` or until it is closed, however its writer ends: a child forked meanwhile, which shares the open,
/// keeps neither this hold nor HDF5's own lock once the file is closed here.
class FileHDF5 : public system::SmartPointer
{
public:
    enum Access
    {
        /// An existing file.
        READ_ONLY,

        /// An empty file, where no file has that name: one that has it, a link too, is refused and left as it is.
        CREATE
    };

    /// The cause of a failure to open or to replace a file that another storage writes.
    static constexpr const char* HELD_FOR_WRITING =
        "it is held open for writing by a build that still runs, or by another storage";

    /// The cause of a failure to open a file that a storage of another process has written and still holds open.
    static constexpr const char* HELD_BY_WRITER =
        "another process holds it open since it wrote it, as a graph does until it is destroyed";

    /// Throws Exception when the file cannot be opened or created. An open that fails while a storage of another
    /// process writes the file, or what a link leads to, gives HELD_FOR_WRITING as its cause, and HELD_BY_WRITER
    /// while that storage only holds it open.
    FileHDF5(std::string path, Access access);

    /// No longer holds the file open for writing, before it is closed.
    ~FileHDF5() override;

    FileHDF5(const FileHDF5&) = delete;
    FileHDF5& operator=(const FileHDF5&) = delete;

    const std::string& getPath() const { return _path; }
    bool isReadOnly() const { return _access == READ_ONLY; }
    const IdentifierHDF5& getId() const { return _id; }

    /// Hands all that HDF5 still holds in memory to the system, or throws Exception. It fails too when the path no
    /// longer leads to the file, which has then been removed or replaced by another: what it holds can no longer be
    /// found.
    void flush() const;

    /// Flushes, then no longer holds the file open for writing, so that another storage may replace it. A flush tells
    /// when that has happened.
    void finishWriting() const;

    /// Deletes the file, which stays open, or throws Exception when the system refuses, and when the file was opened
    /// read-only while another storage writes it.
    void remove();

private:
    std::string _path;
    Access _access;
    IdentifierHDF5 _id;

    /// The system's descriptor of the file, which HDF5 keeps for as long as the file is open.
    int _descriptor = -1;

    /// The process that put the mark on the file, if any: only it takes the mark off.
    pid_t _writer = 0;
    system::impl::PinnedPath _pinnedPath;
};

} // namespace quorl::core::tools::storage::impl
