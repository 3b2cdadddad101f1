#pragma once

#include <quorl/tools/designpattern/IDispatcher.hpp>

namespace quorl::core::tools::dp::impl
{

/// A lock that locks nothing, for work on one thread.
class SynchronizerNull : public system::ISynchronizer, public system::SmartPointer
{
public:
    void lock() override {}
    void unlock() override {}
};

/// Runs the commands one after the other on the calling thread. The first failure reaches the caller as it was thrown.
class SerialDispatcher : public IDispatcher
{
public:
    std::size_t dispatchCommands(const std::vector<ICommand*>& commands, ICommand* postTreatment = nullptr) override;
    std::size_t getExecutionUnitsNumber() override { return 1; }
    void setGroupSize(std::size_t) override {}
    std::size_t getGroupSize() const override { return 1; }
    system::ISynchronizer* newSynchro() override { return new SynchronizerNull; }
};

} // namespace quorl::core::tools::dp::impl
