/*
 * Makes the root group on first use and passes `flush` and `remove` on to it, so even flushing an
 * untouched storage creates the root.
 */
#include <quorl/tools/storage/impl/Storage.hpp>

namespace quorl::core::tools::storage::impl
{

Storage::Storage(StorageMode_e mode, const std::string& /*name*/, bool /*autoRemove*/, std::string folder)
    : Cell(nullptr, ""), _factory(new StorageFactory(mode)), _folder(std::move(folder))
{
}

Storage::~Storage()
{
    // Whoever still holds the root keeps it alive, and it must not go on pointing to this storage.
    if (_root)
        orphan(*_root);
}

Group& Storage::getRoot()
{
    if (!_root)
        _root = _factory->createGroup(this, "");
    return *_root;
}

Group& Storage::getGroup(const std::string& name)
{
    return name.empty() ? getRoot() : getRoot().getGroup(name);
}

void Storage::flush()
{
    getRoot().flush();
}

void Storage::remove()
{
    getRoot().remove();
}

} // namespace quorl::core::tools::storage::impl
