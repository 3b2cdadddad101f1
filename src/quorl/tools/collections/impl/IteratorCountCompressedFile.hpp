#pragma once

#include <quorl/system/Exception.hpp>
#include <quorl/tools/collections/impl/IteratorFile.hpp>
#include <quorl/tools/collections/impl/RunRecord.hpp>

#include <utility>

namespace quorl::core::tools::collections::impl
{

/// Reads a count-compressed item file, up to its last whole record. A failed read or a count of 0 throws Exception.
template <typename Item>
class IteratorCountCompressedFile : public BlockIterator<Item>
{
public:
    /// Opens the file, or throws Exception. The size of its buffer is given in bytes.
    explicit IteratorCountCompressedFile(const std::string& path, std::size_t bufferSize = DEFAULT_BLOCK_SIZE)
        : BlockIterator<Item>(recordsIn(bufferSize)), _path(path), _runs(path, recordsIn(bufferSize))
    {
    }

private:
    using Run = RunRecord<Item>;

    static std::size_t recordsIn(std::size_t bytes) { return std::max<std::size_t>(bytes / sizeof(Run), 1); }

    void rewind() override
    {
        _atStart = true;
        _repeatsLeft = 0;
    }

    std::size_t read(Item* items, std::size_t count) override
    {
        std::size_t written = 0;
        while (written < count && (_repeatsLeft != 0 || nextRun()))
        {
            const std::size_t repeats = std::min(_repeatsLeft, count - written);
            std::fill_n(items + written, repeats, _runs.item().getItem());
            _repeatsLeft -= repeats;
            written += repeats;
        }
        return written;
    }

    /// False at the end of the file.
    bool nextRun()
    {
        if (std::exchange(_atStart, false))
            _runs.first();
        else
            _runs.next();
        if (_runs.isDone())
            return false;

        _repeatsLeft = _runs.item().count;
        if (_repeatsLeft == 0)
            throw system::Exception("unable to read file %s (a record has a count of 0)", _path.c_str());
        return true;
    }

    std::string _path;
    IteratorFile<Run> _runs;
    bool _atStart = true;
    std::size_t _repeatsLeft = 0;
};

} // namespace quorl::core::tools::collections::impl
