#pragma once

#include <quorl/tools/storage/impl/ObjectHDF5.hpp>
#include <quorl/tools/storage/impl/Storage.hpp>

namespace quorl::core::tools::storage::impl
{

/// A storage in one HDF5 file, which stays open until the storage and all its nodes and iterators are gone. Closing
/// can only print a failure, so a writer ends with `flush`, which also fails when the file's name no longer leads to
/// the file.
class StorageHDF5Factory::StorageHDF5 : public Storage
{
public:
    /// Opens the file read-only when it exists (after `deleteIfExists` has had its effect) and creates it otherwise;
    /// throws Exception when that fails. With `deleteIfExists` it throws, and changes nothing, when the file is held
    /// open for writing (`refuseIfWritten`) or cannot be deleted. With `autoRemove` the file is deleted when the
    /// storage is released, unless it was opened read-only while another storage writes it: the standard error then
    /// tells so.
    StorageHDF5(StorageMode_e mode, const std::string& name, bool deleteIfExists, bool autoRemove);

    /// A storage over a file that is already open.
    StorageHDF5(StorageMode_e mode, Ref<FileHDF5> file, bool autoRemove);

    ~StorageHDF5() override;

    /// Deletes the file that it opened, unless another has taken its name, or throws Exception when the system
    /// refuses. What is open stays usable.
    void remove() override;

    /// Flushes, and then no longer holds the file open for writing: another storage of that name may replace it, which
    /// a later flush would report. For a writer that is done.
    void finishWriting();

    const Ref<FileHDF5>& getFile() const { return _file; }

private:
    Ref<FileHDF5> _file;
    bool _autoRemove;
};

/// A group of an HDF5 storage. Its properties are those of ObjectHDF5.
class StorageHDF5Factory::GroupHDF5 : public Group
{
public:
    GroupHDF5(StorageHDF5* storage, ICell* parent, const std::string& name);

    void flush() override;
    bool isStored(const std::string& name) override { return _group.hasChild(name); }

    void addProperty(const std::string& key, std::string value) override { _group.addProperty(key, value); }
    std::string getProperty(const std::string& key) override { return _group.getProperty(key); }

private:
    ObjectHDF5 _group;
};

} // namespace quorl::core::tools::storage::impl
