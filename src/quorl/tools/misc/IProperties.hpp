#pragma once

#include <quorl/system/Format.hpp>
#include <quorl/tools/misc/IPropertiesVisitor.hpp>

#include <cstdarg>
#include <cstdint>
#include <iosfwd>
#include <list>
#include <set>
#include <string>

namespace quorl::core::tools::misc
{

/// An ordered list of named values whose depths draw a tree: options, parameters, statistics.
///
/// Keys may repeat; a key then stands for its first entry. The entries that are handed out belong to the list.
class IProperties : public system::SmartPointer
{
public:
    /// A formatted value is cut to this many characters.
    static constexpr std::size_t MAX_FORMATTED_LENGTH = 255;

    /// Leads the visitor through the entries. No reference is taken on it.
    virtual void accept(IPropertiesVisitor* visitor) const = 0;

    /// Appends an entry with a formatted value, or without a format an empty one.
    QUORL_PRINTF(4, 5)
    virtual IProperty* add(std::size_t depth, const std::string& key, const char* format = nullptr, ...) = 0;

    /// Appends an entry with the value as it is.
    virtual IProperty* add(std::size_t depth, const std::string& key, const std::string& value) = 0;

    /// Appends copies of the entries of another list, `depth` levels deeper. A reference is held on that list
    /// meanwhile, so it must have been made with `new`, and a fresh one is deleted. A null list is ignored.
    virtual void add(std::size_t depth, IProperties* other) = 0;

    /// Appends, at depth 0, copies of the entry and of those in the arguments up to a null one. Fresh ones are deleted.
    virtual void add(IProperty* property, std::va_list others) = 0;

    /// Appends copies of the entries whose key this list lacked. The other list is held as by `add`.
    virtual void merge(IProperties* other) = 0;

    /// They give the entry with the key, or null.
    virtual IProperty* operator[](const std::string& key) const = 0;
    virtual IProperty* get(const std::string& key) const = 0;

    /// They throw Exception for a missing key. A number is read from the start of the value; 0 when none is there.
    virtual std::string getStr(const std::string& key) const = 0;
    virtual std::int64_t getInt(const std::string& key) const = 0;
    virtual double getDouble(const std::string& key) const = 0;

    /// They replace a value, and throw Exception for a missing key.
    virtual void setStr(const std::string& key, const std::string& value) = 0;
    virtual void setInt(const std::string& key, std::int64_t value) = 0;
    virtual void setDouble(const std::string& key, double value) = 0;

    /// A fresh copy, for the caller to own.
    virtual IProperties* clone() const = 0;

    /// Always empty.
    virtual std::list<IProperties*> map(const std::string& prefix) const = 0;

    virtual std::set<std::string> getKeys() const = 0;

    /// Moves the entry with the key, if there is one, to the front. Its children stay where they are.
    virtual void setToFront(const std::string& key) = 0;

    /// The entries as indented XML, without a final line break.
    virtual std::string getXML() const = 0;

    /// Replaces the entries by the elements of the XML. A value is the first text after the opening tag, untrimmed.
    virtual void readXML(std::istream& stream) = 0;

    /// Writes the entries as aligned text.
    virtual void dump(std::ostream& stream) const = 0;
};

} // namespace quorl::core::tools::misc
