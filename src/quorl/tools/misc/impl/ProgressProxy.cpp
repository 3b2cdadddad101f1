/*
 * Formats the message in full, then forwards it through "%s" so that its percent signs stay
 * literal.
 */
#include <quorl/tools/misc/impl/ProgressProxy.hpp>

namespace quorl::core::tools::misc::impl
{

void ProgressProxy::setMessage(const char* format, ...)
{
    std::string message;
    QUORL_FORMAT_ARGUMENTS(message, format, system::NO_LIMIT);
    _listener->setMessage("%s", message.c_str());
}

} // namespace quorl::core::tools::misc::impl
