#pragma once

#include <quorl/tools/storage/impl/FileHDF5.hpp>

namespace quorl::core::tools::storage::impl
{

/// An open group or dataset, whose properties are its attributes. It holds its file.
class ObjectHDF5
{
public:
    ObjectHDF5(Ref<FileHDF5> file, std::string path, IdentifierHDF5 id)
        : _file(std::move(file)), _path(std::move(path)), _id(std::move(id))
    {
    }

    /// Opens the group at a path, or creates it.
    static ObjectHDF5 openGroup(const Ref<FileHDF5>& file, const std::string& path);

    const FileHDF5& getFile() const { return *_file; }
    const std::string& getPath() const { return _path; }
    const IdentifierHDF5& getId() const { return _id; }

    /// True when this is a group that holds an object of that name.
    bool hasChild(const std::string& name) const;

    /// Stores the value up to its first zero byte, and flushes the file. A key that is set already keeps its first
    /// value. Throws Exception when the file is read-only or refuses the write.
    void addProperty(const std::string& key, const std::string& value);

    /// Empty when the key is absent.
    std::string getProperty(const std::string& key) const;

private:
    Ref<FileHDF5> _file;
    std::string _path;
    IdentifierHDF5 _id;
};

} // namespace quorl::core::tools::storage::impl
