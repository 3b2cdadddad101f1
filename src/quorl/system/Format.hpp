#pragma once

#include <cstdarg>
#include <cstddef>
#include <string>

/// Has the compiler check a printf-style function. In a member function `this` is argument 1.
#define QUORL_PRINTF(formatIndex, firstArgumentIndex) __attribute__((format(printf, formatIndex, firstArgumentIndex)))

/// The text of the arguments that follow `format` in the enclosing variadic function, cut to `limit` characters.
#define QUORL_FORMAT_ARGUMENTS(result, format, limit)                                                                  \
    do                                                                                                                 \
    {                                                                                                                  \
        std::va_list quorlArguments;                                                                                   \
        va_start(quorlArguments, format);                                                                              \
        (result) = ::quorl::core::system::formatList(format, quorlArguments, limit);                                   \
        va_end(quorlArguments);                                                                                        \
    } while (false)

namespace quorl::core::system
{

/// The limit of a text that may have any length.
inline constexpr std::size_t NO_LIMIT = std::string::npos;

/// Formats printf-style and keeps at most `limit` characters. A null or invalid format gives the empty text.
std::string formatList(const char* format, std::va_list arguments, std::size_t limit) QUORL_PRINTF(1, 0);

} // namespace quorl::core::system
