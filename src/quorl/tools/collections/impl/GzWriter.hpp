#pragma once

#include <memory>
#include <string>

struct gzFile_s;

namespace quorl::core::tools::collections::impl
{

/// Writes a gzip file. Every failure throws an Exception that names the file and the cause. Destruction completes the
/// file and reports nothing, so a writer ends with `flush`.
class GzWriter
{
public:
    /// Creates or empties the file. The mode is one of `gzopen`, such as "wb1" for the fastest compression.
    GzWriter(std::string path, const char* mode);

    void write(const void* bytes, std::size_t size);

    /// Ends the current gzip member and hands it to the system; what is written next starts a new member.
    void flush();

private:
    void check(bool succeeded) const;

    std::string _path;
    int _descriptor; ///< Owned by `_file`.
    std::unique_ptr<gzFile_s, int (*)(gzFile_s*)> _file;
};

} // namespace quorl::core::tools::collections::impl
