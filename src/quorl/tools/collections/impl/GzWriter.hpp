#pragma once

#include <quorl/system/Exception.hpp>

#include <memory>
#include <string>

struct gzFile_s;

namespace quorl::core::tools::collections::impl
{

/// Writes a gzip file. A failure throws an Exception that names the file and the cause, and so does every call after
/// it. Destruction completes the file and can only print a failure, so a writer ends with `flush`.
class GzWriter
{
public:
    /// Creates or empties the file. The mode is one of `gzopen`, such as "wb1" for the fastest compression.
    GzWriter(std::string path, const char* mode);

    GzWriter(GzWriter&&) = default;
    ~GzWriter();

    void write(const void* bytes, std::size_t size);

    /// Ends the current gzip member and hands it to the system; what is written next starts a new member.
    void flush();

private:
    /// Throws unless the call into zlib, and every one before it, has succeeded.
    void check(bool succeeded);

    system::Exception failure(const std::string& cause) const;

    std::string _path;
    int _descriptor;                                     ///< Owned by `_file`.
    std::unique_ptr<gzFile_s, int (*)(gzFile_s*)> _file; ///< Null after a failure.
    std::string _refusal;
};

} // namespace quorl::core::tools::collections::impl
