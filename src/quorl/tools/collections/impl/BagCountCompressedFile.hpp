#pragma once

#include <quorl/system/IMemory.hpp>
#include <quorl/system/impl/FailureLatch.hpp>
#include <quorl/tools/collections/impl/BagCache.hpp>
#include <quorl/tools/collections/impl/BagFile.hpp>
#include <quorl/tools/collections/impl/RunRecord.hpp>

#include <atomic>
#include <cstdio>
#include <memory>

namespace quorl::core::tools::collections::impl
{

/// Writes a count-compressed item file, in which each run of equal items within one insert is a single record.
///
/// The first failure is thrown again by every later flush. Destruction writes what is left, and prints the sizes before
/// and after compression on the standard output. One thread at a time may use it.
template <typename Item>
class BagCountCompressedFile : public Bag<Item>, public system::SmartPointer
{
public:
    /// Replaces any file of that name by an empty one, or throws Exception.
    explicit BagCountCompressedFile(const std::string& path)
        : _runs(new BagFile<Run>(path), std::max<std::size_t>(BUFFER_SIZE / sizeof(Run), 1))
    {
    }

    BagCountCompressedFile(const BagCountCompressedFile&) = delete;
    BagCountCompressedFile& operator=(const BagCountCompressedFile&) = delete;

    ~BagCountCompressedFile() override
    {
        _failure.runLast([this] { _runs.flush(); });
        std::printf("In %llu B  (%llu MB ) Out %llu  B  (%llu MB ) ratio  %f \n", _bytesIn, _bytesIn / system::MBYTE,
                    _bytesOut, _bytesOut / system::MBYTE, static_cast<float>(_bytesIn) / static_cast<float>(_bytesOut));
    }

    using Bag<Item>::insert;

    void insert(const Item& item) override { insert(&item, 1); }

    void insert(const Item* items, std::size_t length) override
    {
        for (std::size_t start = 0; start < length;)
        {
            const std::size_t longest = std::min(length - start, Run::MAX_COUNT);
            std::size_t count = 1;
            while (count < longest && items[start + count] == items[start])
                ++count;

            _failure.run([&] { _runs.insert(Run::of(items[start], count)); });
            _bytesOut += sizeof(Run);
            start += count;
        }
        _bytesIn += length * sizeof(Item);
        _nbInserted += length;
    }

    void flush() override
    {
        const std::uint64_t nbInserted = _nbInserted;
        _failure.run([this] { _runs.flush(); });
        *_nbFlushed = nbInserted;
    }

    /// How many items are known to have reached the file. The count follows the bag, and may outlive it.
    std::shared_ptr<const std::atomic<std::uint64_t>> getNbFlushed() const { return _nbFlushed; }

private:
    using Run = RunRecord<Item>;

    static constexpr std::size_t BUFFER_SIZE = 16 * system::KBYTE;

    BagCache<Run> _runs;
    system::impl::FailureLatch _failure;
    unsigned long long _bytesIn = 0;
    unsigned long long _bytesOut = 0;
    std::uint64_t _nbInserted = 0;
    std::shared_ptr<std::atomic<std::uint64_t>> _nbFlushed = std::make_shared<std::atomic<std::uint64_t>>(0);
};

} // namespace quorl::core::tools::collections::impl
