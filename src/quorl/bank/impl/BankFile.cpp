#include <quorl/bank/impl/BankFile.hpp>

#include <quorl/system/Exception.hpp>

namespace quorl::core::bank::impl
{

system::impl::CheckedFile openBankFile(const std::string& path, const char* mode)
{
    system::impl::Stream stream(std::fopen(path.c_str(), mode));
    if (!stream)
        throw system::ExceptionErrno("error opening file: %s", path.c_str());
    return {path, std::move(stream)};
}

} // namespace quorl::core::bank::impl
