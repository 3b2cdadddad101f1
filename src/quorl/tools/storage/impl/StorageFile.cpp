/*
 * Makes plain groups and derives item file names, both through the storage found at the top of the
 * parent's tree.
 */
#include <quorl/tools/storage/impl/StorageFile.hpp>

#include <quorl/tools/storage/impl/Storage.hpp>

namespace quorl::core::tools::storage::impl
{

Group* ItemFileFactoryBase::createGroup(ICell* parent, const std::string& name)
{
    return new Group(factoryOf(parent), parent, name);
}

std::string ItemFileFactoryBase::getFileName(ICell* parent, const std::string& name)
{
    const std::string& folder = storageOf(parent).getFolder();
    // Folder "out" and name "0" give "out/tmp.0"; no folder gives "tmp.0".
    return (folder.empty() ? "" : folder + "/") + "tmp." + name;
}

} // namespace quorl::core::tools::storage::impl
