/*
 * Turns the words of a command line into a property list by matching them against the registered
 * options. A parse resets the errors, warnings and seen options, then walks _unread, from which
 * nextArg serves both the option names and their arguments. Accepted options go into _seen, which
 * the checks between options consult. Errors gather until all words are read and then end the
 * parse with OptionFailure, while unknown words and ignored repetitions only leave warnings.
 */
#include <quorl/tools/misc/impl/OptionsParser.hpp>

#include <quorl/system/impl/System.hpp>
#include <quorl/tools/misc/impl/LibraryInfo.hpp>
#include <quorl/tools/misc/impl/Properties.hpp>
#include <quorl/tools/misc/impl/TokenizerIterator.hpp>

#include <algorithm>
#include <utility>

namespace quorl::core::tools::misc::impl
{

namespace
{

QUORL_PRINTF(1, 2) std::string shortMessage(const char* format, ...)
{
    constexpr std::size_t MAX_LENGTH = 127;
    std::string message;
    QUORL_FORMAT_ARGUMENTS(message, format, MAX_LENGTH);
    return message;
}

// When several options share a name, the first in the list is found. The pointer is borrowed from
// the list.
Option* optionNamed(const std::vector<Ref<Option>>& options, const std::string& name)
{
    const auto found = std::ranges::find(options, name, &Option::getName);
    return found != options.end() ? found->get() : nullptr;
}

} // namespace

OptionsParser::OptionsParser(std::string name) : _name(std::move(name)), _properties(new Properties) {}

std::size_t OptionsParser::push_back(Option* option)
{
    if (option != nullptr)
        _options.push_back(option);
    return _options.size();
}

std::size_t OptionsParser::push_front(Option* option)
{
    if (option != nullptr)
        _options.insert(_options.begin(), option);
    return _options.size();
}

void OptionsParser::push_back(const OptionsParser& other)
{
    // The loop walks a copy of the list, because `other` may be this very parser and push_back
    // would then invalidate the iterators.
    for (const auto& option : Options(other._options))
        push_back(option.get());
}

void OptionsParser::push_front(const OptionsParser& other)
{
    // Each option goes to the very front, so the added ones end up in reverse: a and b pushed
    // before c give b, a, c.
    for (const auto& option : Options(other._options))
        push_front(option.get());
}

std::size_t OptionsParser::remove(const std::string& name)
{
    if (const auto found = std::ranges::find(_options, name, &Option::getName); found != _options.end())
        _options.erase(found);
    return _options.size();
}

IProperties* OptionsParser::parse(int argc, const char* const* argv)
{
    _errors.clear();
    _warnings.clear();
    _seen.clear();
    // A negative argc would become a huge size when converted, so it is taken as 0.
    _unread = std::span(argv, std::max(argc, 0));

    nextArg(); // The program's name.
    // Processing an option also consumes its arguments, so the next word read here is the first
    // one that no option has taken.
    while (const char* word = nextArg())
    {
        if (Option* option = lookForOption(word))
            process(*option);
        else
            _warnings.push_back(std::string("Unknown '") + word + "'");
    }
    // The words belong to the caller, so no view of them is kept after the loop.
    _unread = {};

    // These two checks need the complete set of seen options, since a required option may come
    // anywhere on the line.
    checkMandatoryOptions();
    checkIncludingOptions();
    if (!_errors.empty())
        throw OptionFailure(*this);

    buildProperties();
    return _properties.get();
}

IProperties* OptionsParser::parse(const std::string& text)
{
    // The first word takes the place of the program's name, which the other overload skips.
    std::vector<const char*> words = {"foo"};
    TokenizerIterator tokens(text.c_str(), " ");
    for (tokens.first(); !tokens.isDone(); tokens.next())
        words.push_back(tokens.item());
    return parse(static_cast<int>(words.size()), words.data());
}

void OptionsParser::displayErrors(std::FILE* file) const
{
    for (const std::string& error : _errors)
        std::fprintf(file, "Error : %s\n", error.c_str());
}

void OptionsParser::displayWarnings(std::FILE* file) const
{
    for (const std::string& warning : _warnings)
        std::fprintf(file, "Warning : %s\n", warning.c_str());
}

void OptionsParser::displayHelp(std::FILE* file) const
{
    std::size_t width = 0;
    for (const auto& option : _options)
        width = std::max(width, option->getName().size());

    std::fprintf(file, "USAGE for '%s'\n", _name.c_str());
    for (const auto& option : _options)
    {
        // An option with an empty name is the one that giveToNoOption looks up. It cannot be typed
        // as a word of its own, so the help leaves it out.
        if (option->getName().empty())
            continue;
        std::fprintf(file, "    %-*s (%zu arg) :    %s", static_cast<int>(width), option->getName().c_str(),
                     option->getNbArgs(), option->getHelp().c_str());
        if (option->getNbArgs() != 0)
            std::fprintf(file, "  [default '%s']", option->getValue().c_str());
        std::fputc('\n', file);
    }
}

void OptionsParser::displayVersion(std::FILE* file) const
{
    const system::ISystemInfo& build = system::impl::System::info();
    std::fprintf(file, "* version %s (%s)\n* built on %s with compiler '%s'\n* supported kmer sizes %s\n",
                 build.getVersion().c_str(), build.getBuildDate().c_str(), build.getBuildSystem().c_str(),
                 build.getBuildCompiler().c_str(), LibraryInfo::KMER_SIZES);
}

// This goes around `process`, so the option is not marked as seen. buildProperties still lists it
// if its value is then not empty.
void OptionsParser::giveToNoOption(const std::string& word)
{
    if (Option* option = lookForOption(""))
        option->proceed({word});
}

const char* OptionsParser::nextArg()
{
    if (_unread.empty())
        return nullptr;
    const char* const word = _unread.front();
    _unread = _unread.subspan(1);
    return word;
}

Option* OptionsParser::lookForOption(const std::string& name) const
{
    return optionNamed(_options, name);
}

Option* OptionsParser::getSeenOption(const std::string& name) const
{
    return optionNamed(_seen, name);
}

void OptionsParser::process(Option& option)
{
    std::list<std::string> arguments;
    // The arguments are taken before the option can be turned down, so that they are not read as
    // options themselves. With "-k 21 -k 31" and an unrepeatable -k, the second pair is dropped
    // whole, the value stays 21 and one warning is left.
    if (!getOptionArgs(option, arguments))
        return;

    if (!option.isRepeatable() && saw(option.getName()))
    {
        _warnings.push_back(shortMessage("Option %s already seen, ignored...", option.getName().c_str()));
    }
    else if (checkExcludingOptions(option))
    {
        option.proceed(arguments);
        // A repeatable option enters once for each occurrence.
        _seen.push_back(&option);
    }
}

bool OptionsParser::getOptionArgs(const Option& option, std::list<std::string>& arguments)
{
    // The words are taken as they come, even one that names an option: if -in needs one argument,
    // "-in -out" gives it the value "-out".
    while (arguments.size() < option.getNbArgs())
    {
        const char* const word = nextArg();
        if (word == nullptr)
        {
            _errors.push_back(shortMessage("Too few arguments for the %s option...", option.getName().c_str()));
            return false;
        }
        arguments.push_back(word);
    }
    return true;
}

// Only options seen earlier count. If just a excludes b, then "b a" is an error and "a b" passes,
// so a ban in both orders must be declared on both options. Although the message says "ignored",
// it is an error and makes the parse throw.
bool OptionsParser::checkExcludingOptions(const Option& option)
{
    // An empty text must not reach seenAmong, where a seen option with an empty name would match
    // it.
    const Option* const rival = option.getExcluding().empty() ? nullptr : seenAmong(option.getExcluding());
    if (rival != nullptr)
        _errors.push_back(shortMessage("Option %s can't be used with option %s, ignored...", option.getName().c_str(),
                                       rival->getName().c_str()));
    return rival == nullptr;
}

void OptionsParser::checkMandatoryOptions()
{
    for (const auto& option : _options)
    {
        if (option->isMandatory() && !saw(option->getName()))
            _errors.push_back(shortMessage("Option '%s' is mandatory", option->getName().c_str()));
    }
}

void OptionsParser::checkIncludingOptions()
{
    for (const auto& option : _seen)
    {
        if (!option->getIncluding().empty() && seenAmong(option->getIncluding()) == nullptr)
            _errors.push_back(shortMessage("Option %s must be used with one of the following options : %s",
                                           option->getName().c_str(), option->getIncluding().c_str()));
    }
}

void OptionsParser::buildProperties()
{
    _properties->add(0, "input");
    for (const auto& option : _options)
    {
        // A given option without arguments has an empty value, so being seen is enough to list it.
        // An option that was not given is listed only for a default that is not empty; otherwise
        // its key is absent.
        if (saw(option->getName()) || !option->getValue().empty())
            _properties->add(1, option->getName(), option->getValue());
    }
}

const Option* OptionsParser::seenAmong(const std::string& names) const
{
    // The options are tried in the order in which they were given, and the first whose name occurs
    // in the text wins. It is a search for a substring: a seen "-k" also matches the text "-kmer".
    for (const auto& option : _seen)
    {
        if (names.find(option->getName()) != std::string::npos)
            return option.get();
    }
    return nullptr;
}

} // namespace quorl::core::tools::misc::impl
