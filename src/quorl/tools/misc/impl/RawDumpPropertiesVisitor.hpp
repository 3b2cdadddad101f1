#pragma once

#include <quorl/tools/misc/impl/AbstractOutputPropertiesVisitor.hpp>

#include <iostream>

namespace quorl::core::tools::misc::impl
{

/// Writes a line for each entry, indented by its depth, with the values of one depth aligned.
class RawDumpPropertiesVisitor : public AbstractOutputPropertiesVisitor
{
public:
    explicit RawDumpPropertiesVisitor(std::ostream& stream = std::cout) : AbstractOutputPropertiesVisitor(stream) {}
    explicit RawDumpPropertiesVisitor(const std::string& path) : AbstractOutputPropertiesVisitor(path) {}

    void visitBegin() override {}
    void visitProperty(IProperty* property) override;
    void visitEnd() override {}
};

} // namespace quorl::core::tools::misc::impl
