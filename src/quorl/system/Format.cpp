/*
 * Formats in two runs of vsnprintf, the first to measure the text and the second to write it.
 */
#include <quorl/system/Format.hpp>

#include <algorithm>
#include <cstdio>

namespace quorl::core::system
{

std::string formatList(const char* format, std::va_list arguments, std::size_t limit)
{
    if (format == nullptr)
        return {};

    std::va_list measured;
    // A run uses up its argument list, so measuring takes a copy.
    va_copy(measured, arguments);
    const int length = std::vsnprintf(nullptr, 0, format, measured);
    va_end(measured);
    if (length <= 0)
        return {};

    std::string text(std::min(static_cast<std::size_t>(length), limit), '\0');
    // The extra character is the terminating null, for which the string has room.
    std::vsnprintf(text.data(), text.size() + 1, format, arguments);
    return text;
}

} // namespace quorl::core::system
