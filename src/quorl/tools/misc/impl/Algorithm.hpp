#pragma once

#include <quorl/tools/designpattern/IDispatcher.hpp>
#include <quorl/tools/designpattern/impl/SubjectIterator.hpp>
#include <quorl/tools/misc/IProperties.hpp>
#include <quorl/tools/misc/impl/TimeInfo.hpp>

#include <string>

namespace quorl::core::tools::misc::impl
{

/// The base of the steps that build a graph: it holds their options, their report, their threads and their timer.
///
/// What the getters return belongs to the algorithm.
class Algorithm : public system::SmartPointer
{
public:
    /// Holds a reference on the input, which may be null. No cores stands for all of them, and a negative number for
    /// what the input's "-nb-cores" says; it throws Exception when that is negative too.
    explicit Algorithm(std::string name, int nbCores = -1, IProperties* input = nullptr);

    /// Does the work.
    virtual void execute() = 0;

    const std::string& getName() const { return _name; }

    /// The options.
    virtual IProperties* getInput() { return _input.get(); }

    /// The results that the algorithm publishes.
    virtual IProperties* getOutput() { return _output.get(); }

    /// Parameters, statistics and times, below a root entry with the algorithm's name.
    virtual IProperties* getInfo() { return _info.get(); }

    virtual dp::IDispatcher* getDispatcher() { return _dispatcher.get(); }
    virtual TimeInfo& getTimeInfo() { return _timeInfo; }

    /// A fresh listener, for the caller to own. On the standard error stream it shows a timed line when the input's
    /// "-verbose" is 1 and a bar when it is 2; otherwise it is silent.
    virtual dp::IteratorListener* createIteratorListener(std::uint64_t nbIterations, const char* message);

protected:
    /// Replaces the information by that of an earlier run, given as XML.
    void restoreInfo(const std::string& xml);

    /// Holds the iterator and has its walks reported, a hundredth of `nbItems` at a time, to a listener from
    /// `createIteratorListener`. When no item is expected, nothing is reported.
    template <typename Item>
    Ref<dp::Iterator<Item>> withProgress(dp::Iterator<Item>* iterator, std::uint64_t nbItems, const char* message)
    {
        Ref<dp::Iterator<Item>> items = iterator;
        if (nbItems == 0)
            return items;
        return new dp::impl::SubjectIterator<Item>(iterator, nbItems / 100, createIteratorListener(nbItems, message));
    }

private:
    std::string _name;
    Ref<IProperties> _input;
    Ref<IProperties> _output;
    Ref<IProperties> _info;
    Ref<dp::IDispatcher> _dispatcher;
    TimeInfo _timeInfo;
};

} // namespace quorl::core::tools::misc::impl
