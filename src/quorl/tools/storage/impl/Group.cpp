/*
 * Keeps the children of a tree node and applies an operation to each of them in turn. A flush or
 * removal of a group reaches its whole subtree, since child groups run the same walk over their
 * own children.
 */
#include <quorl/tools/storage/impl/Group.hpp>

namespace quorl::core::tools::storage::impl
{

Group::~Group()
{
    forEachChild(orphan);
}

Group& Group::getGroup(const std::string& name)
{
    for (const Ref<Group>& group : _groups)
    {
        if (group->getId() == name)
            return *group;
    }
    // The vector holds a Ref, so the reference returned here stays valid when later additions move
    // the vector's elements.
    _groups.push_back(_factory->createGroup(this, name));
    return *_groups.back();
}

void Group::flush()
{
    forEachChild([](Cell& child) { child.flush(); });
}

void Group::remove()
{
    forEachChild([](Cell& child) { child.remove(); });
}

void Group::addProperty(const std::string&, std::string) {}

std::string Group::getProperty(const std::string&)
{
    return "?";
}

void Group::forEachChild(void (*action)(Cell&))
{
    for (const Ref<Cell>& collection : _collections)
        action(*collection);
    for (const Ref<Cell>& partition : _partitions)
        action(*partition);
    for (const Ref<Group>& group : _groups)
        action(*group);
}

} // namespace quorl::core::tools::storage::impl
