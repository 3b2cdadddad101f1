/*
 * Formats printf-style arguments into a new string, with no limit on its length.
 */
#include <quorl/tools/misc/impl/Stringify.hpp>

namespace quorl::core::tools::misc::impl
{

std::string Stringify::format(const char* format, ...)
{
    std::string text;
    QUORL_FORMAT_ARGUMENTS(text, format, system::NO_LIMIT);
    return text;
}

} // namespace quorl::core::tools::misc::impl
