/*
 * Opens a bank's file and turns a failed open into an exception that names the path.
 */
#include <quorl/bank/impl/BankFile.hpp>

#include <quorl/system/Exception.hpp>

namespace quorl::core::bank::impl
{

system::impl::CheckedFile openBankFile(const std::string& path, const char* mode)
{
    // "rb" is checked here, but "wb" is not, so output may go to a pipe.
    if (mode[0] == 'r')
        system::impl::refusePipe(path, READ_MORE_THAN_ONCE);

    system::impl::Stream stream = system::impl::tryToOpenStream(path, mode);
    if (!stream)
        throw system::ExceptionErrno("error opening file: %s", path.c_str());
    return {path, std::move(stream)};
}

} // namespace quorl::core::bank::impl
