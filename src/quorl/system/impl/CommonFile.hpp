#pragma once

#include <quorl/system/IFile.hpp>
#include <quorl/system/impl/Stream.hpp>

namespace quorl::core::system::impl
{

/// The operations of a file that the C library offers on every platform.
class CommonFile : public IFile
{
public:
    /// Opens the path as `openStream` does.
    CommonFile(const std::string& path, const char* mode) : _path(path), _stream(openStream(path, mode)) {}

    bool isOpen() override { return getHandle() != nullptr; }
    bool isEOF() override;
    int get() override;
    int unget(int byte) override;
    int gets(char* buffer, int size) override;
    void print(const char* format, ...) override QUORL_PRINTF(2, 3);
    std::size_t fread(void* items, std::size_t size, std::size_t count) override;
    std::size_t fwrite(const void* items, std::size_t size, std::size_t count) override;
    int flush() override;
    std::uint64_t getSize() override;
    const std::string& getPath() const override { return _path; }

protected:
    /// The stream; throws Exception when there is none.
    std::FILE* getHandle() const;

private:
    std::string _path;
    Stream _stream;
};

} // namespace quorl::core::system::impl
