#pragma once

#include <quorl/bank/IBank.hpp>
#include <quorl/system/SmartPointer.hpp>

#include <string>

namespace quorl::core::bank
{

/// Makes banks of one kind from their names.
class IBankFactory : public system::SmartPointer
{
public:
    /// A new bank, which the caller owns, or null when the name is not of this factory's kind.
    virtual IBank* createBank(const std::string& uri) = 0;
};

} // namespace quorl::core::bank
