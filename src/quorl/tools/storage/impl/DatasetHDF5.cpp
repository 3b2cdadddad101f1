/*
 * Keeps items in a one-dimensional HDF5 dataset that grows at its end. Construction turns the
 * item's description into an HDF5 type, opens or creates the dataset with it, and joins a record
 * that the objects on the same dataset share within the process. An append extends the dataset,
 * writes the items slice by slice, and updates the shared size last. Reads use the same slicing,
 * but do not go through the shared `failure` as appends and flushes do.
 */
#include <quorl/tools/storage/impl/DatasetHDF5.hpp>

#include <quorl/tools/storage/impl/OperationHDF5.hpp>

#include <hdf5.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <mutex>

namespace quorl::core::tools::storage::impl
{

namespace
{

constexpr const char* OPENING = "open collection";

/// HDF5 spends kilobytes of memory on every chunk that one call touches, which is more than a chunk of bytes holds. So
/// a long transfer goes in slices of this many items.
constexpr hsize_t SLICE_LENGTH = 64 * DatasetHDF5::CHUNK_LENGTH;

IdentifierHDF5 newType(const OperationHDF5& operation, const StoredInteger& integer)
{
    // The unsigned type starts at one byte, so that 8 bits stay one byte, while a signed one of
    // 128 bits grows from a native int to 16.
    IdentifierHDF5 type = operation.own(H5Tcopy(integer.isSigned ? H5T_NATIVE_INT : H5T_NATIVE_UINT8));
    // The type grows to hold its precision, and never shrinks.
    operation.check(H5Tset_precision(type, integer.nbBits));
    return type;
}

IdentifierHDF5 newType(const OperationHDF5& operation, const StoredRecord& record)
{
    IdentifierHDF5 type = operation.own(H5Tcreate(H5T_COMPOUND, record.size));
    // H5Tinsert keeps its own copy of a member's type, so each temporary may be closed at the end
    // of its statement.
    for (const StoredRecord::Member& member : record.members)
        operation.check(H5Tinsert(type, member.name, member.offset, newType(operation, member.type)));
    return type;
}

IdentifierHDF5 newItemType(const FileHDF5& file, const std::string& path, const StoredType& stored,
                           std::size_t itemSize)
{
    const OperationHDF5 operation(file, OPENING, path);
    IdentifierHDF5 type = std::visit([&](const auto& description) { return newType(operation, description); }, stored);
    // Transfers step through memory by `itemSize`, but HDF5 by the size of the type. If the two
    // differed, every slice after the first would start at the wrong item.
    if (H5Tget_size(type) != itemSize)
        operation.fail("the stored type does not have the size of the item");
    return type;
}

IdentifierHDF5 openOrCreate(const FileHDF5& file, const std::string& path, hid_t type)
{
    const OperationHDF5 operation(file, OPENING, path);
    if (operation.findObject())
    {
        IdentifierHDF5 dataset = operation.own(H5Dopen2(file.getId(), path.c_str(), H5P_DEFAULT));
        // Between different types HDF5 would convert member by member, and lose the bytes that no member covers.
        if (operation.check(H5Tequal(operation.own(H5Dget_type(dataset)), type)) == 0)
            operation.fail("it holds items of another type");
        return dataset;
    }

    // The dataset starts empty and without an upper limit, so that appends can extend it. HDF5
    // allows this only with a chunked layout, hence the chunk setting below.
    const hsize_t size = 0;
    const hsize_t maxSize = H5S_UNLIMITED;
    const hsize_t chunkLength = DatasetHDF5::CHUNK_LENGTH;
    const IdentifierHDF5 space = operation.own(H5Screate_simple(1, &size, &maxSize));
    const IdentifierHDF5 settings = operation.own(H5Pcreate(H5P_DATASET_CREATE));
    operation.check(H5Pset_chunk(settings, 1, &chunkLength));
    IdentifierHDF5 dataset =
        operation.own(H5Dcreate2(file.getId(), path.c_str(), type, space, H5P_DEFAULT, settings, H5P_DEFAULT));
    operation.flush();
    return dataset;
}

/// Calls `transfer(memorySpace, fileSpace, nbItemsDone)` for each slice of a run of items.
template <typename Transfer>
void forEachSlice(const OperationHDF5& operation, hid_t dataset, hsize_t start, hsize_t count, Transfer transfer)
{
    // One file space serves all slices, because H5S_SELECT_SET replaces the selection before it.
    // It is fetched here, so a writer must have extended the dataset already, or the selection
    // would lie beyond the extent.
    const IdentifierHDF5 fileSpace = operation.own(H5Dget_space(dataset));
    for (hsize_t done = 0; done < count; done += SLICE_LENGTH)
    {
        // For slices of S items, a start of 10 and a count of S + 5 give S items at 10 with `done`
        // 0, then 5 items at 10 + S with `done` S.
        const hsize_t first = start + done;
        const hsize_t length = std::min(SLICE_LENGTH, count - done);
        IdentifierHDF5 memorySpace = operation.own(H5Screate_simple(1, &length, nullptr));
        operation.check(H5Sselect_hyperslab(fileSpace, H5S_SELECT_SET, &first, nullptr, &length, nullptr),
                        "H5Sselect_hyperslab");
        transfer(memorySpace, fileSpace, done);
        // Closed by hand so that a failure to close is checked too; `release` gives the identifier
        // up first, so it is not closed twice.
        operation.check(H5Sclose(memorySpace.release()), "H5Sclose");
    }
}

/// Tells one dataset of the process from another: the number that HDF5 gives its file, and its place in the file.
using DatasetKey = std::pair<unsigned long, std::string>;

DatasetKey keyOf(const OperationHDF5& operation, hid_t dataset)
{
#if H5_VERSION_GE(1, 12, 0)
    H5O_info2_t info;
    operation.check(H5Oget_info3(dataset, &info, H5O_INFO_BASIC));
    // The token is opaque and has no order of its own, so its bytes go into a string that can
    // serve in a map key.
    std::string place(sizeof(info.token), '\0');
    std::memcpy(place.data(), &info.token, sizeof(info.token));
    return {info.fileno, place};
#else
    H5O_info_t info;
    operation.check(H5Oget_info2(dataset, &info, H5O_INFO_BASIC));
    return {info.fileno, std::to_string(info.addr)};
#endif
}

} // namespace

// The class must declare `_type` ahead of `_object`, since opening compares the dataset with that
// type or creates it from it.
DatasetHDF5::DatasetHDF5(const Ref<FileHDF5>& file, const std::string& path, const StoredType& type,
                         std::size_t itemSize)
    : _itemSize(itemSize), _type(newItemType(*file, path, type, itemSize)),
      _object(file, path, openOrCreate(*file, path, _type))
{
    // Under the lock, so that no append comes between the count and the sharing.
    const OperationHDF5 operation(*file, OPENING, path);
    _shared = share(operation, _object.getId());
    _shared->size = getStoredSize(operation);
}

void DatasetHDF5::append(const void* items, std::uint64_t count)
{
    // A null pointer or a count of zero returns before the shared `failure` is involved.
    if (items != nullptr && count != 0)
        _shared->failure.run([&] { write(items, count); });
}

// The buffer must have room for `count` items, and the range must lie within the stored ones, as
// HDF5 refuses to read a selection beyond the extent.
void DatasetHDF5::read(void* items, std::uint64_t start, std::uint64_t count) const
{
    if (count == 0)
        return;
    const OperationHDF5 operation(_object.getFile(), "read collection", _object.getPath());
    forEachSlice(operation, _object.getId(), start, count,
                 [&](hid_t memorySpace, hid_t fileSpace, hsize_t done)
                 {
                     // The step is in bytes: with items of 16 bytes, a slice after 100 items
                     // starts 1600 bytes into the buffer.
                     void* slice = static_cast<char*>(items) + done * _itemSize;
                     operation.check(H5Dread(_object.getId(), _type, memorySpace, fileSpace, H5P_DEFAULT, slice),
                                     "H5Dread");
                 });
}

void DatasetHDF5::flush()
{
    _shared->failure.run([&] { _object.getFile().flush(); });
}

void DatasetHDF5::write(const void* items, std::uint64_t count)
{
    const OperationHDF5 operation(_object.getFile(), "append to collection", _object.getPath());
    const hid_t dataset = _object.getId();
    // Another object may have appended to the same dataset.
    const hsize_t start = getStoredSize(operation);
    // With 100 items stored, appending 20 extends the dataset to 120 and fills positions 100 to
    // 119; a failure while writing sets it back to 100.
    const hsize_t end = start + count;

    operation.beginChange("H5Dset_extent");
    operation.check(H5Dset_extent(dataset, &end), "H5Dset_extent");
    try
    {
        forEachSlice(operation, dataset, start, count,
                     [&](hid_t memorySpace, hid_t fileSpace, hsize_t done)
                     {
                         const void* slice = static_cast<const char*>(items) + done * _itemSize;
                         operation.check(H5Dwrite(dataset, _type, memorySpace, fileSpace, H5P_DEFAULT, slice),
                                         "H5Dwrite");
                         operation.checkWritten("H5Dwrite");
                     });
    }
    catch (...)
    {
        // Left in the dataset, the items that were not written would read as zeros.
        H5Dset_extent(dataset, &start);
        // The result of shrinking is not checked, so the caller gets the error that stopped the
        // write.
        throw;
    }
    // Reached only when every slice is written, so a failed append leaves the shared size as it
    // was.
    _shared->size = end;
}

// Objects on one dataset get the same record even if they opened it by different paths. The map
// holds it weakly, so it goes with the last object that uses it.
std::shared_ptr<DatasetHDF5::Shared> DatasetHDF5::share(const OperationHDF5& operation, IdentifierHDF5::Value dataset)
{
    static std::mutex lock;
    static std::map<DatasetKey, std::weak_ptr<Shared>> open;

    const std::lock_guard guard(lock);
    // This keeps the map from growing; an expired entry under the wanted key would be renewed
    // below in any case.
    std::erase_if(open, [](const auto& entry) { return entry.second.expired(); });
    std::weak_ptr<Shared>& entry = open[keyOf(operation, dataset)];
    std::shared_ptr<Shared> shared = entry.lock();
    if (!shared)
    {
        shared = std::make_shared<Shared>();
        entry = shared;
    }
    return shared;
}

std::uint64_t DatasetHDF5::getStoredSize(const OperationHDF5& operation) const
{
    const IdentifierHDF5 space = operation.own(H5Dget_space(_object.getId()));
    // A dataset that was already in the file may have another shape. With more dimensions, its
    // number of points would not be the position at which to append.
    if (operation.check(H5Sget_simple_extent_ndims(space)) != 1)
        operation.fail("it is not one-dimensional");
    return operation.check(H5Sget_simple_extent_npoints(space));
}

} // namespace quorl::core::tools::storage::impl
