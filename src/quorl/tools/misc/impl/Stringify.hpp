#pragma once

#include <quorl/system/Format.hpp>

#include <string>

namespace quorl::core::tools::misc::impl
{

/// Makes strings out of values.
class Stringify
{
public:
    /// Formats printf-style, to any length. The result is empty when formatting fails.
    static std::string format(const char* format, ...) QUORL_PRINTF(1, 2);
};

} // namespace quorl::core::tools::misc::impl
