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
    /// Opens the file, or throws Exception. So does a walk that meets the end before `nbWritten` items. The size of its
    /// buffer is given in bytes.
    explicit IteratorCountCompressedFile(const std::string& path, std::size_t bufferSize = DEFAULT_BLOCK_SIZE,
                                         std::uint64_t nbWritten = 0)
        : IteratorCountCompressedFile(std::make_shared<ItemFileLocation>(path), bufferSize, nbWritten)
    {
    }

    /// The same for the file that the location leads to.
    IteratorCountCompressedFile(const std::shared_ptr<const ItemFileLocation>& location, std::size_t bufferSize,
                                std::uint64_t nbWritten)
        : BlockIterator<Item>(recordsIn(bufferSize)), _name(location->getName()),
          _runs(location, recordsIn(bufferSize), 0), _nbWritten(nbWritten)
    {
    }

private:
    using Run = RunRecord<Item>;

    static std::size_t recordsIn(std::size_t bytes) { return std::max<std::size_t>(bytes / sizeof(Run), 1); }

    void rewind() override
    {
        _atStart = true;
        _repeatsLeft = 0;
        _nbRead = 0;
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
        _nbRead += written;
        if (written < count)
            checkNbItems(_name, _nbRead, _nbWritten);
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
            throw system::Exception("unable to read file %s (a record has a count of 0)", _name.c_str());
        return true;
    }

    std::string _name;
    IteratorFile<Run> _runs;
    std::uint64_t _nbWritten;
    std::uint64_t _nbRead = 0;
    bool _atStart = true;
    std::size_t _repeatsLeft = 0;
};

} // namespace quorl::core::tools::collections::impl
