/*
 * Runs commands in order on the calling thread and returns the time stamp difference over the
 * whole run.
 */
#include <quorl/tools/designpattern/impl/SerialDispatcher.hpp>

#include <quorl/system/impl/System.hpp>

namespace quorl::core::tools::dp::impl
{

using system::impl::System;

std::size_t SerialDispatcher::dispatchCommands(const std::vector<ICommand*>& commands, ICommand* postTreatment)
{
    const std::uint64_t begin = System::time().getTimeStamp();
    std::vector<Ref<ICommand>> held(commands.begin(), commands.end());
    // Queued last, so it runs only once every command has returned without throwing; a null one is
    // skipped.
    held.emplace_back(postTreatment);

    for (Ref<ICommand>& command : held)
    {
        if (command)
            command->execute();
        command.reset();
    }
    return System::time().getTimeStamp() - begin;
}

} // namespace quorl::core::tools::dp::impl
