#pragma once

#include <quorl/tools/misc/IProperty.hpp>

namespace quorl::core::tools::misc
{

/// Is led through the entries of a property list, in order.
class IPropertiesVisitor : public system::SmartPointer
{
public:
    virtual void visitBegin() = 0;
    virtual void visitProperty(IProperty* property) = 0;
    virtual void visitEnd() = 0;
};

} // namespace quorl::core::tools::misc
