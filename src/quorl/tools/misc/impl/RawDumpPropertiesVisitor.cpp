/*
 * Formats one entry per call, padding the key to 40 characters, so at depth 1 the colon part
 * starts after 44. A longer key is not cut and pushes its value right.
 */
#include <quorl/tools/misc/impl/RawDumpPropertiesVisitor.hpp>

#include <quorl/tools/misc/impl/Stringify.hpp>

namespace quorl::core::tools::misc::impl
{

void RawDumpPropertiesVisitor::visitProperty(IProperty* property)
{
    constexpr std::size_t BLANKS_PER_LEVEL = 4;
    constexpr int KEY_WIDTH = 40;

    if (property == nullptr)
        return;

    write(std::string(BLANKS_PER_LEVEL * property->depth, ' '));
    write(Stringify::format("%-*s", KEY_WIDTH, property->key.c_str()));
    if (!property->value.empty())
        write(" : " + property->value);
    write("\n");
}

} // namespace quorl::core::tools::misc::impl
