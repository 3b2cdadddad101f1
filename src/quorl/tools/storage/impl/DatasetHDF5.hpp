#pragma once

#include <quorl/system/impl/FailureLatch.hpp>
#include <quorl/tools/storage/StoredType.hpp>
#include <quorl/tools/storage/impl/ObjectHDF5.hpp>

#include <atomic>
#include <memory>

namespace quorl::core::tools::storage::impl
{

class OperationHDF5;

/// A growing array of items in an HDF5 file, seen as bytes. Any number of threads may use it at once. Every failure
/// throws Exception.
///
/// The objects of one dataset share its size and its first failure, whichever path or link led each of them there.
class DatasetHDF5 : public system::SmartPointer
{
public:
    /// The number of items in a chunk of the file. It is part of the stored format.
    static constexpr std::size_t CHUNK_LENGTH = 4096;

    /// Opens the dataset at a path, which must hold items of this type, or creates it empty.
    DatasetHDF5(const Ref<FileHDF5>& file, const std::string& path, const StoredType& type, std::size_t itemSize);

    /// The number of items, as of the last append through any object of the dataset.
    std::uint64_t size() const { return _shared->size; }

    /// Puts the items after the stored ones: all of them or, when it throws, none. Its failure is thrown again by
    /// every later `append` and `flush` of any object of the dataset.
    void append(const void* items, std::uint64_t count);

    void read(void* items, std::uint64_t start, std::uint64_t count) const;

    /// Makes the file complete up to the last append.
    void flush();

    /// The carrier of the dataset's properties.
    ObjectHDF5& getObject() { return _object; }

private:
    /// What the objects of one dataset share.
    struct Shared
    {
        std::atomic<std::uint64_t> size = 0;
        system::impl::FailureLatch failure;
    };

    /// The state of a dataset that another object has open already, or else a new one.
    static std::shared_ptr<Shared> share(const OperationHDF5& operation, IdentifierHDF5::Value dataset);

    void write(const void* items, std::uint64_t count);
    std::uint64_t getStoredSize(const OperationHDF5& operation) const;

    std::size_t _itemSize;
    IdentifierHDF5 _type;
    ObjectHDF5 _object;
    std::shared_ptr<Shared> _shared;
};

} // namespace quorl::core::tools::storage::impl
