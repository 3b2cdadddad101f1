#pragma once

#include <quorl/bank/IBankFactory.hpp>

#include <string>
#include <vector>

namespace quorl::core::bank::impl
{

/// Turns a name into a bank, by asking named factories in the order in which they were registered.
///
/// It starts with "album", "fasta" and "binary". The last accepts every name, so a missing or unknown file fails only
/// when its bank is read, and a factory that is registered later is reached only through `getFactory`.
class BankRegistery
{
public:
    /// The registry of the process. Nothing may be registered while another thread uses it.
    static BankRegistery& singleton();

    BankRegistery(const BankRegistery&) = delete;
    BankRegistery& operator=(const BankRegistery&) = delete;

    /// Takes a reference on the factory, unless the name is in use: then it throws a std::string.
    void registerFactory(const std::string& name, IBankFactory* factory);

    /// Null when no factory has the name.
    IBankFactory* getFactory(const std::string& name) const;

    /// A new bank from the first factory that accepts the name, for the caller to own. Throws a std::string when none
    /// does.
    IBank* createBank(const std::string& uri) const;

    /// The same for the name of one file, which is not split at its commas: that of a line of an album.
    IBank* createBankOfFile(const std::string& path) const;

    /// The name of that factory, or "unknown".
    std::string getType(const std::string& uri) const;

private:
    struct Entry
    {
        std::string name;
        Ref<IBankFactory> factory;
    };

    BankRegistery();

    template <typename Create>
    IBank* createWith(Create create) const;

    std::vector<Entry> _entries;
};

} // namespace quorl::core::bank::impl
