/*
 * Implements with plain Unix calls the part of the file-system interface that needs no platform
 * support. The limit of open files, the cache and the opening of files stay pure virtual, so a
 * platform class must derive from it to be created.
 */
#pragma once

#include <quorl/system/IFileSystem.hpp>

namespace quorl::core::system::impl
{

/// The file-system operations of every Unix. By itself it has no extended attributes.
class FileSystemCommon : public IFileSystem
{
public:
    std::uint64_t getAvailableSpace(const Path& path) override;
    Path getCurrentDirectory() override;
    Path getDirectory(const Path& path) override;
    Path getTemporaryDirectory() override;
    Path getBaseName(const Path& path) override;
    Path getRealPath(const Path& path) override;
    bool doesExist(const Path& path) override;
    std::uint64_t getSize(const Path& path) override;
    int mkdir(const Path& path, std::uint64_t mode) override;
    int rmdir(const Path& path) override;
    int remove(const Path& path) override;
    int rename(const Path& from, const Path& to) override;
    void iterate(const Path& path, void (*callback)(const Path& entry, void* data), void* data) override;

    // Reports failure as the interface defines it and leaves the caller's string untouched; a
    // derived class overrides both.
    std::int64_t getAttribute(const Path&, const char*, std::string&) override { return -1; }
    int setAttribute(const Path&, const char*, const char*, ...) override { return -1; }
};

} // namespace quorl::core::system::impl
