#pragma once

#include <cstdio>
#include <memory>
#include <string>

namespace quorl::core::system::impl
{

/// Closes a stream, but only flushes the standard output; 0 on success.
int closeStream(std::FILE* stream);

struct StreamCloser
{
    void operator()(std::FILE* stream) const { closeStream(stream); }
};

/// Owns a stream of the C library.
using Stream = std::unique_ptr<std::FILE, StreamCloser>;

/// Opens a file in a mode of `fopen`, such that no program started by this process inherits it. Null, with `errno` set,
/// on failure.
Stream tryToOpenStream(const std::string& path, const char* mode);

/// The same, but it throws Exception, and the path "stdout" is the standard output.
Stream openStream(const std::string& path, const char* mode);

/// Throws Exception when the path leads to a pipe, which gives its data only once, saying why the file is read more
/// than once. It comes before the opening of such a file, since opening a named pipe waits for a writer.
void refusePipe(const std::string& path, const char* why);

/// False, with `errno` set, when closing the descriptor would fail. A network file system may refuse a write only then,
/// which is too late for a file that a destructor closes; so a flush asks this, and the file stays open.
bool wouldCloseCleanly(int descriptor);

} // namespace quorl::core::system::impl
