#include <quorl/bank/impl/BankFile.hpp>

#include <quorl/system/Exception.hpp>

namespace quorl::core::bank::impl
{

system::impl::CheckedFile openBankFile(const std::string& path, const char* mode)
{
    if (mode[0] == 'r')
        system::impl::refusePipe(path);

    system::impl::Stream stream = system::impl::tryToOpenStream(path, mode);
    if (!stream)
        throw system::ExceptionErrno("error opening file: %s", path.c_str());
    return {path, std::move(stream)};
}

bool holdsGzip(system::impl::CheckedFile& file)
{
    // The two bytes that start every gzip member.
    constexpr std::string_view GZIP_MAGIC = "\x1f\x8b";

    const std::string start = readBytes(file, GZIP_MAGIC.size());
    file.seek(0);
    return start == GZIP_MAGIC || (start.empty() && file.getPath().ends_with(".gz"));
}

} // namespace quorl::core::bank::impl
