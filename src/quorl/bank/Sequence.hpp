#pragma once

#include <quorl/tools/misc/Data.hpp>

#include <cstdint>
#include <string>
#include <string_view>

namespace quorl::core::bank
{

/// One record of a bank. A copy holds the same nucleotides, in the same encoding, in memory of its own.
class Sequence
{
public:
    using Data = tools::misc::Data;

    Sequence() = default;
    explicit Sequence(Data::Encoding_e encoding) : _data(encoding) {}

    /// A view of a text of letters, which must outlive the sequence.
    explicit Sequence(const char* letters) : _data(letters) {}

    Sequence(const Sequence&) = default;
    Sequence& operator=(const Sequence&) = default;
    virtual ~Sequence() = default;

    /// The header text; empty when the bank keeps none.
    virtual const std::string& getComment() const { return _comment; }

    /// The quality letters of a FASTQ record; empty for any other.
    virtual const std::string& getQuality() const { return _quality; }

    virtual Data& getData() { return _data; }
    const Data& getData() const { return _data; }

    /// The encoded nucleotides. No zero byte is promised after them.
    virtual char* getDataBuffer() const { return _data.getBuffer(); }

    /// The number of nucleotides.
    virtual std::size_t getDataSize() const { return _data.size(); }

    virtual Data::Encoding_e getDataEncoding() const { return _data.getEncoding(); }

    /// The position in the walk of its bank, from 0.
    virtual std::uint64_t getIndex() const { return _index; }

    void setComment(std::string_view comment) { _comment = comment; }
    void setQuality(std::string_view quality) { _quality = quality; }
    void setIndex(std::uint64_t index) { _index = index; }

    /// Empties the comment and the quality. A bank that has neither calls it for each item, since the slot of a batch
    /// may have held a record of another bank before.
    void clearTexts()
    {
        _comment.clear();
        _quality.clear();
    }

private:
    std::string _comment;
    std::string _quality;
    Data _data;
    std::uint64_t _index = 0;
};

} // namespace quorl::core::bank
