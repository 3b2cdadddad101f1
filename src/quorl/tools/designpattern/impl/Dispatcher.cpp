#include <quorl/tools/designpattern/impl/Dispatcher.hpp>

#include <quorl/system/impl/System.hpp>
#include <quorl/system/impl/ThreadGroup.hpp>

#include <cassert>

namespace quorl::core::tools::dp::impl
{

using system::IThreadGroup;
using system::impl::System;
using system::impl::ThreadGroup;

namespace
{

/// The body of a dispatcher thread. It takes over the fresh Info and the fresh command in it.
void* runCommand(void* argument)
{
    const Ref<IThreadGroup::Info> info = static_cast<IThreadGroup::Info*>(argument);
    IThreadGroup* const threadGroup = info->group;
    const Ref<ICommand> cmd = info->command;
    assert(threadGroup != 0);
    assert(cmd != 0);

    try
    {
        cmd->execute();
    }
    catch (...)
    {
        threadGroup->addException(system::currentException());
    }
    return nullptr;
}

/// Gives each command to a waiting thread of the group. After a failure the threads that exist have nothing to do.
void addThreads(IThreadGroup& group, std::vector<Ref<ICommand>> commands)
{
    std::vector<CommandStartSynchro*> waiting;
    try
    {
        waiting.reserve(commands.size());
        for (const Ref<ICommand>& command : commands)
        {
            auto starter = std::make_unique<CommandStartSynchro>(command.get(), group.getSynchro());
            auto info = std::make_unique<IThreadGroup::Info>(&group, starter.get());
            group.add(runCommand, info.get());
            info.release();

            // A starter without a command does not wait, so its thread may have deleted it already.
            if (CommandStartSynchro* const handedOver = starter.release(); command)
                waiting.push_back(handedOver);
        }
    }
    catch (...)
    {
        for (CommandStartSynchro* starter : waiting)
            starter->cancel();
        throw;
    }
}

} // namespace

Dispatcher::Dispatcher(std::size_t nbUnits, std::size_t groupSize)
    : _nbUnits(nbUnits != 0 ? nbUnits : System::info().getNbCores()), _groupSize(groupSize)
{
}

std::size_t Dispatcher::dispatchCommands(const std::vector<ICommand*>& commands, ICommand* postTreatment)
{
    const std::uint64_t begin = System::time().getTimeStamp();
    const Ref<ICommand> last = postTreatment;
    std::vector<Ref<ICommand>> held(commands.begin(), commands.end());

    const std::unique_ptr<IThreadGroup, decltype(&ThreadGroup::destroy)> group(ThreadGroup::create(),
                                                                               ThreadGroup::destroy);
    addThreads(*group, std::move(held));
    group->start();
    if (group->hasExceptions())
        throw group->getException();

    if (last)
        last->execute();
    return System::time().getTimeStamp() - begin;
}

system::ISynchronizer* Dispatcher::newSynchro()
{
    return System::thread().newSynchronizer();
}

void CommandStartSynchro::execute()
{
    if (!_command || _startLock == nullptr)
        return;

    _startLock->lock();
    _startLock->unlock();
    if (!_cancelled)
        _command->execute();
}

} // namespace quorl::core::tools::dp::impl
