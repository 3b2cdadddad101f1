/*
 * Opens or creates groups and keeps text properties as attributes of an HDF5 object. Each method
 * first makes an OperationHDF5, through which it checks results and takes ownership of new
 * identifiers. A change is flushed before the method returns.
 */
#include <quorl/tools/storage/impl/ObjectHDF5.hpp>

#include <quorl/tools/storage/impl/OperationHDF5.hpp>

#include <hdf5.h>

#include <algorithm>
#include <vector>

namespace quorl::core::tools::storage::impl
{

namespace
{

// The type describes text of variable length, so each element in memory is a char pointer, and not
// the characters themselves.
IdentifierHDF5 newTextType(const OperationHDF5& operation)
{
    IdentifierHDF5 type = operation.own(H5Tcopy(H5T_C_S1));
    operation.check(H5Tset_size(type, H5T_VARIABLE));
    return type;
}

} // namespace

ObjectHDF5 ObjectHDF5::openGroup(const Ref<FileHDF5>& file, const std::string& path)
{
    const OperationHDF5 operation(*file, "open group", path);
    if (operation.findObject())
        return ObjectHDF5(file, path, operation.own(H5Gopen2(file->getId(), path.c_str(), H5P_DEFAULT)));

    IdentifierHDF5 group =
        operation.own(H5Gcreate2(file->getId(), path.c_str(), H5P_DEFAULT, H5P_DEFAULT, H5P_DEFAULT));
    operation.flush();
    return ObjectHDF5(file, path, std::move(group));
}

bool ObjectHDF5::hasChild(const std::string& name) const
{
    return OperationHDF5(*_file, "read group", _path).check(H5Lexists(_id, name.c_str(), H5P_DEFAULT)) > 0;
}

void ObjectHDF5::addProperty(const std::string& key, const std::string& value)
{
    const std::string action = "write property '" + key + "' of";
    const OperationHDF5 operation(*_file, action, _path);
    // An existing attribute is left untouched: setting "k" to "a" and then to "b" keeps "a".
    if (operation.check(H5Aexists(_id, key.c_str())) == 0)
    {
        operation.beginChange();
        const hsize_t nbTexts = 1;
        const IdentifierHDF5 type = newTextType(operation);
        const IdentifierHDF5 space = operation.own(H5Screate_simple(1, &nbTexts, nullptr));
        const IdentifierHDF5 attribute =
            operation.own(H5Acreate2(_id, key.c_str(), type, space, H5P_DEFAULT, H5P_DEFAULT));
        const char* text = value.c_str();
        // HDF5 takes the address of the pointer and follows it up to the terminating zero.
        operation.check(H5Awrite(attribute, type, &text));
        operation.flush();
    }
    operation.checkWritten();
}

std::string ObjectHDF5::getProperty(const std::string& key) const
{
    const std::string action = "read property '" + key + "' of";
    const OperationHDF5 operation(*_file, action, _path);
    if (key.empty() || operation.check(H5Aexists(_id, key.c_str())) == 0)
        return "";

    const IdentifierHDF5 type = newTextType(operation);
    const IdentifierHDF5 attribute = operation.own(H5Aopen(_id, key.c_str(), H5P_DEFAULT));
    const IdentifierHDF5 space = operation.own(H5Aget_space(attribute));
    // The read fills one pointer for each element of the attribute, so the buffer must match the
    // stored extent, although only the first text is returned.
    std::vector<char*> texts(operation.check(H5Sget_simple_extent_npoints(space)));
    if (texts.empty())
        return "";

    operation.check(H5Aread(attribute, type, texts.data()));
    std::string value = texts.front() != nullptr ? texts.front() : "";
    // HDF5 allocated these texts during the read, so its own function must free them, and only
    // after the first has been copied into the result.
    std::ranges::for_each(texts, H5free_memory);
    return value;
}

} // namespace quorl::core::tools::storage::impl
