#pragma once

#include <quorl/tools/misc/IProperties.hpp>

#include <set>
#include <string>
#include <utility>

namespace quorl::core::tools::misc::impl
{

/// Appends copies of the visited entries to a list, `depth` levels deeper, except for those with certain keys.
class InsertionVisitor : public IPropertiesVisitor
{
public:
    /// The target must outlive the visitor. With a null one nothing is copied.
    InsertionVisitor(std::size_t depth, IProperties* target, std::set<std::string> skippedKeys = {})
        : _depth(depth), _target(target), _skippedKeys(std::move(skippedKeys))
    {
    }

    void visitBegin() override {}

    void visitProperty(IProperty* property) override
    {
        if (property != nullptr && _target != nullptr && !_skippedKeys.contains(property->key))
            _target->add(_depth + property->depth, property->key, property->value);
    }

    void visitEnd() override {}

private:
    std::size_t _depth;
    IProperties* _target;
    std::set<std::string> _skippedKeys;
};

} // namespace quorl::core::tools::misc::impl
