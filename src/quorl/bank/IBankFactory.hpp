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

    /// The same for a name that is that of one file, whatever its letters: a factory that reads a list of names in a
    /// uri does not look for one in it.
    virtual IBank* createBankOfFile(const std::string& path) { return createBank(path); }
};

} // namespace quorl::core::bank
