#pragma once

#include <quorl/system/impl/FailureLatch.hpp>
#include <quorl/system/impl/System.hpp>
#include <quorl/tools/collections/Bag.hpp>
#include <quorl/tools/collections/impl/ItemRecord.hpp>

#include <atomic>
#include <memory>

namespace quorl::core::tools::collections::impl
{

/// A bag that writes its items as records into a new file, through a `File` that has `write` and `flush`.
///
/// The first failure is thrown again by every later insert and flush. Destruction writes what is left and can only
/// print a failure, so a writer ends with `flush`.
template <typename Item, typename File>
class BagItemFile : public Bag<Item>, public system::SmartPointer
{
    static_assert(IS_OWN_RECORD<ItemRecord<Item>>, "an item file needs items that can be copied as bytes");

public:
    using Bag<Item>::insert;

    void insert(const Item& item) final { insert(&item, 1); }

    void insert(const Item* items, std::size_t length) final
    {
        _latch.run([&] { write(items, length); });
        _nbInserted += length;
    }

    void flush() final
    {
        const std::uint64_t nbInserted = _nbInserted;
        _latch.run([&] { _file.flush(); });
        *_nbFlushed = nbInserted;
    }

    /// How many items are known to have reached the file. The count follows the bag, and may outlive it.
    std::shared_ptr<const std::atomic<std::uint64_t>> getNbFlushed() const { return _nbFlushed; }

protected:
    BagItemFile(const std::string& path, const char* mode) : _file(create(path, mode)) {}

    File& getFile() { return _file; }

private:
    static File create(const std::string& path, const char* mode)
    {
        // Deleting an older file, instead of emptying it, lets its readers finish.
        system::impl::System::file().remove(path);
        return File(path, mode);
    }

    void write(const Item* items, std::size_t length)
    {
        if constexpr (IS_OWN_RECORD<Item>)
            _file.write(items, length * sizeof(Item));
        else
        {
            const std::vector<ItemRecord<Item>> records(items, items + length);
            _file.write(records.data(), length * sizeof(ItemRecord<Item>));
        }
    }

    File _file;
    system::impl::FailureLatch _latch;
    std::atomic<std::uint64_t> _nbInserted = 0;
    std::shared_ptr<std::atomic<std::uint64_t>> _nbFlushed = std::make_shared<std::atomic<std::uint64_t>>(0);
};

} // namespace quorl::core::tools::collections::impl
