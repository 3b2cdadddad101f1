#pragma once

#include <quorl/system/impl/CommonFile.hpp>
#include <quorl/system/impl/FileSystemCommon.hpp>

namespace quorl::core::system::impl
{

/// A file with 64-bit positions.
class MacosFile : public CommonFile
{
public:
    using CommonFile::CommonFile;

    int seeko(std::uint64_t offset, int origin) override;
    std::uint64_t tell() override;
};

/// The file system, completed with what POSIX and the host layer offer.
class FileSystemMacos : public FileSystemCommon
{
public:
    std::uint64_t getMaxFilesNumber() override;
    int clearCache() override;
    IFile* newFile(const Path& path, const char* mode) override;
    IFile* newFile(const Path& directory, const Path& name, const char* mode) override;
    std::int64_t getAttribute(const Path& path, const char* key, std::string& value) override;
    int setAttribute(const Path& path, const char* key, const char* format, ...) override QUORL_PRINTF(4, 5);
};

} // namespace quorl::core::system::impl
