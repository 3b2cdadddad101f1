#pragma once

#include <quorl/tools/designpattern/IDispatcher.hpp>

namespace quorl::core::tools::dp::impl
{

/// Runs every command on a thread of its own, where the command is also released.
///
/// Whatever the commands throw is collected; when all have ended, `dispatchCommands` throws one Exception with a line
/// for each failure. When a thread cannot be created it throws without having run any command.
class Dispatcher : public IDispatcher
{
public:
    /// No execution units stands for one for each core.
    explicit Dispatcher(std::size_t nbUnits = 0, std::size_t groupSize = 0);

    std::size_t dispatchCommands(const std::vector<ICommand*>& commands, ICommand* postTreatment = nullptr) override;
    std::size_t getExecutionUnitsNumber() override { return _nbUnits; }
    void setGroupSize(std::size_t groupSize) override { _groupSize = groupSize; }
    std::size_t getGroupSize() const override { return _groupSize; }
    system::ISynchronizer* newSynchro() override;

private:
    std::size_t _nbUnits;
    std::size_t _groupSize;
};

/// Holds a command back until the start lock of its thread group is released.
class CommandStartSynchro : public ICommand, public system::SmartPointer
{
public:
    CommandStartSynchro(ICommand* command, system::ISynchronizer* startLock) : _command(command), _startLock(startLock)
    {
    }

    void execute() override;

    /// Keeps the command from running. Only the holder of the start lock may call it.
    void cancel() { _cancelled = true; }

private:
    Ref<ICommand> _command;
    system::ISynchronizer* _startLock;
    bool _cancelled = false;
};

} // namespace quorl::core::tools::dp::impl
