#pragma once

#include <Support.hpp>

#include <quorl/tools/storage/impl/StorageHDF5.hpp>

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <filesystem>
#include <numeric>

namespace quorl::tests
{

using core::Ref;
using core::tools::math::LargeInt;
using core::tools::math::NativeInt64;
using core::tools::math::NativeInt8;
using core::tools::storage::impl::Storage;
using core::tools::storage::impl::STORAGE_FILE;
using core::tools::storage::impl::STORAGE_GZFILE;
using core::tools::storage::impl::STORAGE_HDF5;
using core::tools::storage::impl::STORAGE_SORTED;
using core::tools::storage::impl::StorageFactory;
using core::tools::storage::impl::StorageHDF5Factory;
using core::tools::storage::impl::StorageMode_e;

inline constexpr StorageMode_e ALL_STORAGE_MODES[] = {STORAGE_FILE, STORAGE_HDF5, STORAGE_GZFILE, STORAGE_SORTED};

/// An empty storage; in HDF5 the file "s.h5".
inline Ref<Storage> newStorage(StorageMode_e mode = STORAGE_HDF5)
{
    return StorageFactory(mode).create("s", true, false);
}

inline Ref<Storage> reopenedStorage()
{
    return StorageHDF5Factory::openReadOnly("s");
}

/// Lets another storage replace the file of an HDF5 storage, as a writer does that is done.
inline void finishWriting(Storage& storage)
{
    if (auto* const file = dynamic_cast<StorageHDF5Factory::StorageHDF5*>(&storage))
        file->finishWriting();
}

/// A process that holds a storage open until it is killed, with the object: for writing, unless the writer is done,
/// when only HDF5's own lock holds the file.
class Writer
{
public:
    explicit Writer(const std::string& name, bool isDone = false)
    {
        int ready[2];
        CPPUNIT_ASSERT(pipe(ready) == 0);
        _process = startProcess(
            [&]
            {
                const Ref<Storage> storage = StorageFactory(STORAGE_HDF5).create(name, true, false);
                storage->getRoot().addProperty("writer", "another process");
                storage->flush();
                if (isDone)
                    finishWriting(*storage);
                CPPUNIT_ASSERT(write(ready[1], "", 1) == 1);
                pause();
            });
        char byte = 0;
        CPPUNIT_ASSERT(read(ready[0], &byte, 1) == 1);
        close(ready[0]);
        close(ready[1]);
    }

    ~Writer()
    {
        kill(_process, SIGKILL);
        waitpid(_process, nullptr, 0);
    }

    Writer(const Writer&) = delete;
    Writer& operator=(const Writer&) = delete;

private:
    pid_t _process;
};

/// The numbers from `first` on.
inline std::vector<NativeInt64> countingItems(std::size_t count, std::uint64_t first = 0)
{
    std::vector<NativeInt64> items(count);
    std::iota(items.begin(), items.end(), first);
    return items;
}

/// Keeps a file from being removed while it lives. The file is made immutable where this process may do so, as root
/// may, and else its folder is made read-only, which stops any other user.
class Unremovable
{
public:
    explicit Unremovable(const std::string& path) : _path(std::filesystem::absolute(path))
    {
        if (setImmutable(true))
            return;
        // Root passes through the rights of a folder.
        _isEffective = geteuid() != 0;
        _folder = _path.parent_path();
        _permissions = std::filesystem::status(_folder).permissions();
        std::filesystem::permissions(_folder, std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    }

    ~Unremovable()
    {
        if (_folder.empty())
            setImmutable(false);
        else
            std::filesystem::permissions(_folder, _permissions);
    }

    Unremovable(const Unremovable&) = delete;
    Unremovable& operator=(const Unremovable&) = delete;

    /// False where neither way is open to this process, which then says so on the standard error.
    bool isEffective() const
    {
        if (!_isEffective)
            std::fprintf(stderr, "not tried: %s cannot be made unremovable here\n", _path.c_str());
        return _isEffective;
    }

private:
    bool setImmutable(bool isImmutable) const
    {
        const int descriptor = open(_path.c_str(), O_RDONLY | O_CLOEXEC);
        int flags = 0;
        bool isSet = descriptor >= 0 && ioctl(descriptor, FS_IOC_GETFLAGS, &flags) == 0;
        flags = isImmutable ? flags | FS_IMMUTABLE_FL : flags & ~FS_IMMUTABLE_FL;
        isSet = isSet && ioctl(descriptor, FS_IOC_SETFLAGS, &flags) == 0;
        if (descriptor >= 0)
            close(descriptor);
        return isSet;
    }

    std::filesystem::path _path;
    std::filesystem::path _folder;
    std::filesystem::perms _permissions = std::filesystem::perms::none;
    bool _isEffective = true;
};

} // namespace quorl::tests
