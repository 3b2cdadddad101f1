#pragma once

#include <quorl/system/Exception.hpp>
#include <quorl/tools/storage/impl/Storage.hpp>

namespace quorl::core::kmer::impl
{

/// Where a step of a build stores its result: a collection in a group of its own, and last a property of that group.
/// The three names are part of the stored format.
struct StepGroup
{
    using Group = tools::storage::impl::Group;
    using Storage = tools::storage::impl::Storage;

    const char* name;
    const char* collection;
    const char* lastProperty;

    /// The group of a run that has finished. Without one it throws Exception, and touches nothing.
    Group& reopen(Storage& storage) const
    {
        if (!isFinished(storage))
            throw system::Exception("the storage holds no finished step '%s' to reopen", name);
        return storage.getGroup(name);
    }

    /// Throws Exception when an earlier run, finished or not, has left a result to which another would be appended.
    template <typename Item>
    void refuseSecondRun(Storage& storage) const
    {
        Group& group = storage.getGroup(name);
        if (isFinished(storage) ||
            (group.isStored(collection) && group.addCollection<Item>(collection).getNbItems() != 0))
            throw system::Exception("the storage already holds a result of the step '%s'", name);
    }

    bool isFinished(Storage& storage) const
    {
        return storage.getRoot().isStored(name) && !storage.getGroup(name).getProperty(lastProperty).empty();
    }
};

} // namespace quorl::core::kmer::impl
