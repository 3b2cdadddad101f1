#pragma once

#include <quorl/system/SmartPointer.hpp>

namespace quorl::core::tools::dp
{

/// A unit of work for a dispatcher.
class ICommand : public virtual system::ISmartPointer
{
public:
    virtual void execute() = 0;
};

} // namespace quorl::core::tools::dp
