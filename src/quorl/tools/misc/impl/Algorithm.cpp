/*
 * Gives the steps of a graph build their common state and reads two of their options, the number
 * of cores and the verbosity. The constructor puts an empty property list in place of a null
 * input, so later lookups need no null test. An absent option counts as 0.
 */
#include <quorl/tools/misc/impl/Algorithm.hpp>

#include <quorl/tools/designpattern/impl/Dispatcher.hpp>
#include <quorl/tools/misc/impl/ProgressTimer.hpp>
#include <quorl/tools/misc/impl/Properties.hpp>

#include <sstream>
#include <utility>

namespace quorl::core::tools::misc::impl
{

namespace
{

constexpr char NB_CORES[] = "-nb-cores";
constexpr char VERBOSE[] = "-verbose";

constexpr std::int64_t VERBOSE_TIMED_LINE = 1;
constexpr std::int64_t VERBOSE_BAR = 2;

std::int64_t numberOrZero(const IProperties& options, const char* key)
{
    return options.get(key) != nullptr ? options.getInt(key) : 0;
}

int nbCoresIn(const IProperties& options)
{
    const std::int64_t nbCores = numberOrZero(options, NB_CORES);
    // The option is read with 64 bits and checked before it is narrowed: 4294967297 would
    // otherwise turn into 1 core.
    if (nbCores < 0 || !std::in_range<int>(nbCores))
        throw system::Exception("bad number of cores '%s' for %s", options.getStr(NB_CORES).c_str(), NB_CORES);
    return static_cast<int>(nbCores);
}

} // namespace

// _input is declared before _dispatcher and therefore initialised first, which the call of
// nbCoresIn relies on.
Algorithm::Algorithm(std::string name, int nbCores, IProperties* input)
    : _name(std::move(name)), _input(input != nullptr ? input : new Properties), _output(new Properties),
      _info(new Properties), _dispatcher(new dp::impl::Dispatcher(nbCores >= 0 ? nbCores : nbCoresIn(*_input)))
{
    _info->add(0, _name);
}

dp::IteratorListener* Algorithm::createIteratorListener(std::uint64_t nbIterations, const char* message)
{
    switch (numberOrZero(*getInput(), VERBOSE))
    {
    case VERBOSE_TIMED_LINE:
        return new ProgressTimer(nbIterations, message);
    case VERBOSE_BAR:
        return new Progress(nbIterations, message);
    default:
        return new dp::IteratorListener;
    }
}

void Algorithm::restoreInfo(const std::string& xml)
{
    std::istringstream stream(xml);
    getInfo()->readXML(stream);
}

} // namespace quorl::core::tools::misc::impl
