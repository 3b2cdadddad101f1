#pragma once

#include <quorl/tools/misc/IProperties.hpp>
#include <quorl/tools/misc/impl/Option.hpp>

#include <cstdio>
#include <list>
#include <span>
#include <string>
#include <vector>

namespace quorl::core::tools::misc::impl
{

/// Turns a command line into properties. It prints nothing unless it is asked to.
///
/// A copy shares the options and the resulting list with the original.
class OptionsParser : public system::SmartPointer
{
public:
    /// The name is shown in the help.
    explicit OptionsParser(std::string name = "");

    /// They declare an option, on which a reference is held, and return the number of options. Null is ignored.
    std::size_t push_back(Option* option);
    std::size_t push_front(Option* option);

    /// They declare each option of another parser in turn, so `push_front` reverses their order.
    void push_back(const OptionsParser& other);
    void push_front(const OptionsParser& other);

    /// Drops the first option of that name, and returns the number of options.
    std::size_t remove(const std::string& name);

    /// Reads the words after the program's name, and throws OptionFailure when there were errors.
    ///
    /// Otherwise it appends a root "input" to the parser's own list, and below it each option that was given or has a
    /// value, and returns that list. Values and entries stay from one parse to the next.
    IProperties* parse(int argc, const char* const* argv);

    /// The same for words that are separated by blanks, without a program's name.
    IProperties* parse(const std::string& text);

    /// They write a line for each message of the last parse.
    void displayErrors(std::FILE* file = stdout) const;
    void displayWarnings(std::FILE* file = stdout) const;

    /// Lists the options with their current values.
    void displayHelp(std::FILE* file = stdout) const;

    /// Describes the library's build.
    void displayVersion(std::FILE* file = stdout) const;

    /// Hands the word to the first option without a name, if there is one.
    void giveToNoOption(const std::string& word);

    /// Takes the next word of the running parse; null at the end.
    const char* nextArg();

    /// The declared option of that name, or null.
    Option* lookForOption(const std::string& name) const;

    /// The option of that name if the last parse processed it, or null.
    Option* getSeenOption(const std::string& name) const;
    bool saw(const std::string& name) const { return getSeenOption(name) != nullptr; }

private:
    using Options = std::vector<Ref<Option>>;

    void process(Option& option);

    /// They return false after recording an error.
    bool getOptionArgs(const Option& option, std::list<std::string>& arguments);
    bool checkExcludingOptions(const Option& option);

    void checkMandatoryOptions();
    void checkIncludingOptions();
    void buildProperties();

    /// The first option seen whose name occurs in the text, or null.
    const Option* seenAmong(const std::string& names) const;

    std::string _name;
    Ref<IProperties> _properties;
    Options _options;
    Options _seen;
    std::vector<std::string> _errors;
    std::vector<std::string> _warnings;
    std::span<const char* const> _unread;
};

/// Thrown by a parse that met errors. It does not derive from Exception.
class OptionFailure
{
public:
    /// Keeps a copy, since the parser itself may be gone by the time the failure is caught.
    explicit OptionFailure(const OptionsParser& parser) : _parser(new OptionsParser(parser)) {}

    /// The parser as the parse left it, to display its errors, warnings and help.
    const OptionsParser& getParser() const { return *_parser; }

private:
    Ref<OptionsParser> _parser;
};

} // namespace quorl::core::tools::misc::impl
