#pragma once

#include <quorl/bank/Sequence.hpp>
#include <quorl/system/impl/CheckedFile.hpp>
#include <quorl/system/impl/FailureLatch.hpp>
#include <quorl/tools/collections/impl/GzWriter.hpp>

#include <string>
#include <variant>

namespace quorl::core::bank::impl
{

/// Writes sequences of any encoding as text records. A failed write throws Exception, and so does every call after it.
class FastaWriter
{
public:
    /// Creates or empties the file, or throws Exception.
    FastaWriter(const std::string& path, bool gzip);

    /// Cuts the letters into lines of `lineSize`; 0 keeps them on one.
    void writeFasta(const Sequence& sequence, std::size_t lineSize);

    void writeFastq(const Sequence& sequence);
    void flush();

private:
    using File = std::variant<system::impl::CheckedFile, tools::collections::impl::GzWriter>;

    void addLine(std::string_view line);
    void writeRecord();

    File _file;
    system::impl::FailureLatch _failure;
    std::string _record;
    std::string _decoded;
};

} // namespace quorl::core::bank::impl
