#pragma once

#include <quorl/system/SmartPointer.hpp>

#include <list>
#include <string>
#include <utility>

namespace quorl::core::tools::misc::impl
{

/// An option of a command line, as an OptionsParser knows it.
class Option : public system::SmartPointer
{
public:
    /// Only a repeatable option is processed a second time. `including` names options of which one must be given too,
    /// and `excluding` those that must not come before this one; a name counts wherever it occurs in these texts.
    Option(std::string name, std::size_t nbArgs, bool mandatory, std::string defaultValue, std::string help,
           bool repeatable = false, std::string including = "", std::string excluding = "")
        : _value(std::move(defaultValue)), _name(std::move(name)), _nbArgs(nbArgs), _mandatory(mandatory),
          _help(std::move(help)), _repeatable(repeatable), _including(std::move(including)),
          _excluding(std::move(excluding))
    {
    }

    /// Takes the arguments of one occurrence.
    virtual bool proceed(const std::list<std::string>& arguments) = 0;

    const std::string& getName() const { return _name; }
    std::size_t getNbArgs() const { return _nbArgs; }
    bool isMandatory() const { return _mandatory; }
    const std::string& getHelp() const { return _help; }
    bool isRepeatable() const { return _repeatable; }
    const std::string& getIncluding() const { return _including; }
    const std::string& getExcluding() const { return _excluding; }

    /// The default value, until the option has been given.
    const std::string& getValue() const { return _value; }

protected:
    std::string _value;

private:
    std::string _name;
    std::size_t _nbArgs;
    bool _mandatory;
    std::string _help;
    bool _repeatable;
    std::string _including;
    std::string _excluding;
};

/// An option whose value is the word that follows it.
class OptionOneParam : public Option
{
public:
    OptionOneParam(const std::string& name, const std::string& help, bool mandatory = false,
                   const std::string& defaultValue = "", bool repeatable = false, const std::string& including = "",
                   const std::string& excluding = "")
        : Option(name, 1, mandatory, defaultValue, help, repeatable, including, excluding)
    {
    }

    bool proceed(const std::list<std::string>& arguments) override
    {
        _value = arguments.front();
        return true;
    }
};

/// An option that is only present or absent.
class OptionNoParam : public Option
{
public:
    OptionNoParam(const std::string& name, const std::string& help, bool mandatory = false, bool repeatable = false,
                  const std::string& including = "", const std::string& excluding = "")
        : Option(name, 0, mandatory, "", help, repeatable, including, excluding)
    {
    }

    bool proceed(const std::list<std::string>& /*arguments*/) override { return true; }
};

} // namespace quorl::core::tools::misc::impl
