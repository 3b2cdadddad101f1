#pragma once

#include <quorl/system/IThread.hpp>
#include <quorl/tools/designpattern/ICommand.hpp>
#include <quorl/tools/designpattern/Iterator.hpp>

#include <atomic>
#include <memory>
#include <mutex>
#include <span>
#include <vector>

namespace quorl::core::tools::dp
{

/// Runs commands, and walks an iterator with one functor for each of its execution units.
class IDispatcher : public system::SmartPointer
{
public:
    /// How a call of `iterate` went.
    struct Status
    {
        std::uint64_t nbCores = 0;   ///< The commands that ran.
        std::uint64_t time = 0;      ///< Milliseconds.
        std::uint64_t groupSize = 0; ///< The batch size that was used.
    };

    static constexpr std::size_t DEFAULT_GROUP_SIZE = 1000;

    /// Runs the commands, then the post-treatment, and returns the milliseconds that it took. It takes a reference on
    /// each command and drops it when the command has run, so a fresh one is deleted, whether or not the call fails.
    virtual std::size_t dispatchCommands(const std::vector<ICommand*>& commands, ICommand* postTreatment = nullptr) = 0;

    /// The number of commands worth running at once.
    virtual std::size_t getExecutionUnitsNumber() = 0;

    /// A batch size that overrides the one given to `iterate`; 0 for none.
    virtual void setGroupSize(std::size_t groupSize) = 0;
    virtual std::size_t getGroupSize() const = 0;

    /// A new lock that suits this dispatcher's commands, for the caller to own.
    virtual system::ISynchronizer* newSynchro() = 0;

    /// Calls copies of the functor, one for each execution unit, on all items. The copies take the items in batches of
    /// `groupSize` and are destroyed on their own threads. After a failure no further batch is read. The iterator is
    /// reset in any case; with `holdIterator` a reference is held on it meanwhile, which deletes a fresh one.
    template <typename Item, typename Functor>
    Status iterate(Iterator<Item>* iterator, const Functor& functor, std::size_t groupSize = DEFAULT_GROUP_SIZE,
                   bool holdIterator = false)
    {
        const Ref<Iterator<Item>> held = holdIterator ? iterator : nullptr;
        std::vector<std::unique_ptr<Functor>> copies(getExecutionUnitsNumber());
        for (auto& copy : copies)
            copy = std::make_unique<Functor>(functor);
        return walk(*iterator, std::move(copies), groupSize);
    }

    /// The same with one command for each of the caller's functors, which the call deletes.
    template <typename Item, typename Functor>
    Status iterate(Iterator<Item>* iterator, const std::vector<Functor*>& functors,
                   std::size_t groupSize = DEFAULT_GROUP_SIZE)
    {
        return walk(*iterator, std::vector<std::unique_ptr<Functor>>(functors.begin(), functors.end()), groupSize);
    }

    /// As `iterate` with a reference held on the iterator, but the copies are called once with each batch, as a
    /// `std::span`, and so can overlap their waits for memory.
    template <typename Item, typename Functor>
    Status iterateBatches(Iterator<Item>* iterator, const Functor& functor)
    {
        return iterate(iterator, Batchwise<Functor>{functor}, BATCHWISE_GROUP_SIZE, /*holdIterator=*/true);
    }

private:
    static constexpr std::size_t BATCHWISE_GROUP_SIZE = 4096;

    template <typename Functor>
    struct Batchwise
    {
        Functor functor;
    };

    template <typename Item, typename Functor>
    static void apply(Functor& functor, std::span<Item> batch)
    {
        for (Item& item : batch)
            functor(item);
    }

    template <typename Item, typename Functor>
    static void apply(Batchwise<Functor>& batchwise, std::span<Item> batch)
    {
        batchwise.functor(batch);
    }

    /// The iterator of one parallel walk, as its commands share it.
    template <typename Item>
    class BatchSource
    {
    public:
        BatchSource(Iterator<Item>& iterator, system::ISynchronizer* lock) : _iterator(iterator), _lock(lock) {}
        ~BatchSource() { _iterator.reset(); }

        /// As `Iterator::get`.
        bool get(std::vector<Item>& batch)
        {
            const std::lock_guard guard(*_lock);
            if (_stopped)
            {
                batch.clear();
                return false;
            }
            try
            {
                return _iterator.get(batch);
            }
            catch (...)
            {
                // Before the lock is released, so that nobody steps the broken iterator.
                stop();
                throw;
            }
        }

        void stop() { _stopped = true; }

    private:
        Iterator<Item>& _iterator;
        std::unique_ptr<system::ISynchronizer> _lock;
        std::atomic<bool> _stopped = false;
    };

    template <typename Item, typename Functor>
    class IteratorCommand : public ICommand, public system::SmartPointer
    {
    public:
        IteratorCommand(BatchSource<Item>& source, std::unique_ptr<Functor> functor, std::size_t groupSize)
            : _source(source), _functor(std::move(functor)), _groupSize(groupSize)
        {
        }

        void execute() override
        {
            const std::unique_ptr<Functor> functor = std::move(_functor);
            try
            {
                std::vector<Item> batch(_groupSize);
                for (bool more = true; more;)
                {
                    more = _source.get(batch);
                    apply(*functor, std::span(batch));
                }
            }
            catch (...)
            {
                _source.stop();
                throw;
            }
        }

    private:
        BatchSource<Item>& _source;
        std::unique_ptr<Functor> _functor;
        std::size_t _groupSize;
    };

    template <typename Item, typename Functor>
    Status walk(Iterator<Item>& iterator, std::vector<std::unique_ptr<Functor>> functors, std::size_t groupSize)
    {
        if (getGroupSize() != 0)
            groupSize = getGroupSize();
        if (groupSize == 0)
            throw system::Exception("a parallel iteration needs batches of at least one item");

        BatchSource<Item> source(iterator, newSynchro());
        std::vector<Ref<ICommand>> held;
        std::vector<ICommand*> commands;
        for (auto& functor : functors)
        {
            held.emplace_back(new IteratorCommand<Item, Functor>(source, std::move(functor), groupSize));
            commands.push_back(held.back().get());
        }
        return {commands.size(), dispatchCommands(commands), groupSize};
    }
};

} // namespace quorl::core::tools::dp
