/*
 * Climbs the parent links on each call and caches nothing, so the answer follows the tree as it is
 * now.
 */
#include <quorl/tools/storage/impl/StorageOf.hpp>

#include <quorl/system/Exception.hpp>
#include <quorl/tools/storage/impl/Storage.hpp>

namespace quorl::core::tools::storage::impl
{

Storage& storageOf(ICell* cell)
{
    ICell* top = cell;
    while (top != nullptr && top->getParent() != nullptr)
        top = top->getParent();

    auto* storage = dynamic_cast<Storage*>(top);
    // A null cell leaves `top` null and ends here too, with an empty name in the message.
    if (storage == nullptr)
        throw system::Exception("cell '%s' belongs to no storage", cell != nullptr ? cell->getId().c_str() : "");
    return *storage;
}

StorageFactory* factoryOf(ICell* cell)
{
    return storageOf(cell).getFactory();
}

} // namespace quorl::core::tools::storage::impl
