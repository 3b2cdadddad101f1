/*
 * Finds a bank for a name by asking factories in turn and keeping the first answer. Both creation
 * calls share one loop and differ only in the factory method they hand to it. The constructor
 * fills the list, whose order decides which factory wins when several accept a name.
 */
#include <quorl/bank/impl/BankRegistery.hpp>

#include <quorl/bank/impl/BankAlbum.hpp>
#include <quorl/bank/impl/BankBinary.hpp>
#include <quorl/bank/impl/BankFasta.hpp>

#include <algorithm>

namespace quorl::core::bank::impl
{

IBank* BankBinaryFactory::createBank(const std::string& uri)
{
    return new BankBinary(uri);
}

BankRegistery& BankRegistery::singleton()
{
    static BankRegistery registry;
    return registry;
}

BankRegistery::BankRegistery()
{
    registerFactory("album", new BankAlbumFactory);
    registerFactory("fasta", new BankFastaFactory);
    // This factory declines nothing, so ahead of the other two it would take their files as well.
    registerFactory("binary", new BankBinaryFactory);
}

void BankRegistery::registerFactory(const std::string& name, IBankFactory* factory)
{
    if (getFactory(name) != nullptr)
        throw "Bank factory " + name + " already registered";
    _entries.push_back({name, factory});
}

IBankFactory* BankRegistery::getFactory(const std::string& name) const
{
    const auto entry = std::ranges::find(_entries, name, &Entry::name);
    return entry != _entries.end() ? entry->factory.get() : nullptr;
}

template <typename Create>
IBank* BankRegistery::createWith(Create create) const
{
    for (const Entry& entry : _entries)
    {
        // Only null passes the name on to the next factory; an exception from one ends the search.
        if (IBank* const bank = create(*entry.factory))
            return bank;
    }
    throw std::string("Bad bank creation from bank registery");
}

IBank* BankRegistery::createBank(const std::string& uri) const
{
    return createWith([&uri](IBankFactory& factory) { return factory.createBank(uri); });
}

IBank* BankRegistery::createBankOfFile(const std::string& path) const
{
    return createWith([&path](IBankFactory& factory) { return factory.createBankOfFile(path); });
}

std::string BankRegistery::getType(const std::string& uri) const
{
    for (const Entry& entry : _entries)
    {
        // A bank is really made to learn whether the factory accepts the name, and the Ref lets go
        // of it on return.
        if (const Ref<IBank> bank = entry.factory->createBank(uri))
            return entry.name;
    }
    return "unknown";
}

} // namespace quorl::core::bank::impl
