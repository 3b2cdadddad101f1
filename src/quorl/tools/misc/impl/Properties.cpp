/*
 * Keeps properties as a flat vector in which order and depth together express the tree. Single
 * entries are appended by the `add` overload that takes a string value, while whole lists are
 * copied by a visitor that `insert` sends through the other list's `accept`. Lookups scan from the
 * front, so the first of several equal keys wins, and typed getters and setters convert to and
 * from the stored text. XML and raw output are visitors too, and XML input arrives as events that
 * an observer turns into entries.
 */
#include <quorl/tools/misc/impl/Properties.hpp>

#include <quorl/system/Exception.hpp>
#include <quorl/tools/misc/impl/InsertionVisitor.hpp>
#include <quorl/tools/misc/impl/RawDumpPropertiesVisitor.hpp>
#include <quorl/tools/misc/impl/Stringify.hpp>
#include <quorl/tools/misc/impl/XmlDumpPropertiesVisitor.hpp>
#include <quorl/tools/misc/impl/XmlReader.hpp>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace quorl::core::tools::misc::impl
{

namespace
{

/// Turns the events of an XmlReader into entries.
class XmlObserver : public dp::IObserver
{
public:
    explicit XmlObserver(IProperties& target) : _target(target) {}

    void update(dp::EventInfo* event, dp::ISubject* /*subject*/) override
    {
        // The number of open tags is the depth, so `<a><b>5</b></a>` gives `a` at depth 0 and `b`
        // at depth 1 with the value 5.
        if (const auto* open = dynamic_cast<XmlTagOpenEvent*>(event))
        {
            _awaitingValue = _target.add(_nbOpen++, open->name);
        }
        else if (dynamic_cast<XmlTagCloseEvent*>(event) != nullptr)
        {
            // Unbalanced input may close more than it opened.
            if (_nbOpen != 0)
                --_nbOpen;
        }
        else if (const auto* text = dynamic_cast<XmlTagTextEvent*>(event); text != nullptr && _awaitingValue != nullptr)
        {
            _awaitingValue->value = text->text;
            // Just the first text event after an opening tag is kept; a later one must not
            // overwrite it.
            _awaitingValue = nullptr;
        }
    }

private:
    IProperties& _target;
    std::size_t _nbOpen = 0;
    IProperty* _awaitingValue = nullptr;
};

} // namespace

Properties::Properties(const std::string& rootName)
{
    if (!rootName.empty())
        add(0, rootName);
}

// Makes new entries instead of sharing the references, so that a later `setStr` on one list leaves
// the other unchanged.
Properties::Properties(const Properties& other) : ISmartPointer(), IProperties()
{
    for (const auto& entry : other._entries)
        add(entry->depth, entry->key, entry->value);
}

Properties& Properties::operator=(const Properties& other)
{
    // Goes through a temporary copy, because assigning the vector directly would share the
    // entries. If copying throws, the old ones are still in place.
    if (this != &other)
        _entries = Properties(other)._entries;
    return *this;
}

void Properties::accept(IPropertiesVisitor* visitor) const
{
    visitor->visitBegin();
    // A copy, since the visitor may be appending to this very list.
    for (const auto& entry : std::vector(_entries))
        visitor->visitProperty(entry.get());
    visitor->visitEnd();
}

IProperty* Properties::add(std::size_t depth, const std::string& key, const char* format, ...)
{
    std::string value;
    QUORL_FORMAT_ARGUMENTS(value, format, MAX_FORMATTED_LENGTH);
    return add(depth, key, value);
}

IProperty* Properties::add(std::size_t depth, const std::string& key, const std::string& value)
{
    // The list holds the reference; the caller gets a borrowed pointer, which stays valid while
    // the entry is in the list, even when the vector grows.
    _entries.push_back(new IProperty(depth, key, value));
    return _entries.back().get();
}

void Properties::add(std::size_t depth, IProperties* other)
{
    insert(other, depth, {});
}

// The arguments must end with a null pointer, which stops the loop. Each property is held while it
// is copied, and its own depth is replaced by 0.
void Properties::add(IProperty* property, std::va_list others)
{
    for (Ref<IProperty> held = property; held; held = va_arg(others, IProperty*))
        add(0, held->key, held->value);
}

void Properties::merge(IProperties* other)
{
    // The keys to skip are collected before the first entry is copied.
    insert(other, 0, getKeys());
}

IProperty* Properties::get(const std::string& key) const
{
    const auto found = std::ranges::find(_entries, key, &IProperty::key);
    return found != _entries.end() ? found->get() : nullptr;
}

std::string Properties::getStr(const std::string& key) const
{
    return require(key).value;
}

std::int64_t Properties::getInt(const std::string& key) const
{
    // Reads a leading number and ignores the rest: "12 reads" gives 12, and text without a number
    // gives 0. Only a missing key throws.
    return std::strtoll(require(key).value.c_str(), nullptr, 10);
}

double Properties::getDouble(const std::string& key) const
{
    return std::strtod(require(key).value.c_str(), nullptr);
}

void Properties::setStr(const std::string& key, const std::string& value)
{
    require(key).value = value;
}

void Properties::setInt(const std::string& key, std::int64_t value)
{
    setStr(key, std::to_string(value));
}

void Properties::setDouble(const std::string& key, double value)
{
    // Six decimals are kept, so 0.0000001 is stored as "0.000000" and reads back as 0.
    setStr(key, Stringify::format("%f", value));
}

std::set<std::string> Properties::getKeys() const
{
    std::set<std::string> keys;
    for (const auto& entry : _entries)
        keys.insert(entry->key);
    return keys;
}

// The others keep their order: moving `c` in `a b c` gives `c a b`. An unknown key changes
// nothing.
void Properties::setToFront(const std::string& key)
{
    if (const auto found = std::ranges::find(_entries, key, &IProperty::key); found != _entries.end())
        std::rotate(_entries.begin(), found, found + 1);
}

std::string Properties::getXML() const
{
    std::ostringstream stream;
    XmlDumpPropertiesVisitor writer(stream, /*withTopTag=*/false);
    accept(&writer);
    // Taken while the writer lives, which leaves its final line break out.
    return stream.str();
}

void Properties::readXML(std::istream& stream)
{
    _entries.clear();
    // Declared before the reader, so that it is destroyed after it.
    XmlObserver observer(*this);
    XmlReader reader(stream);
    reader.addObserver(&observer);
    reader.read();
}

void Properties::dump(std::ostream& stream) const
{
    RawDumpPropertiesVisitor writer(stream);
    accept(&writer);
}

void Properties::readFile(const std::string& path)
{
    std::ifstream file(path);
    for (std::string line; std::getline(file, line);)
    {
        if (line.ends_with('\r'))
            line.pop_back();

        // "size  31 x" gives the key "size" and the value "31 x", and a key alone gets an empty
        // value. On a blank line the extraction fails first, so `front` is not called on an empty
        // string.
        std::istringstream words(line);
        std::string key;
        std::string value;
        if (words >> key && std::isalpha(static_cast<unsigned char>(key.front())))
        {
            std::getline(words >> std::ws, value);
            add(0, key, value);
        }
    }
}

// The typed getters and the setters come through here, so a setter changes an existing entry but
// never creates one.
IProperty& Properties::require(const std::string& key) const
{
    IProperty* const entry = get(key);
    if (entry == nullptr)
        throw system::Exception("Empty property '%s'", key.c_str());
    return *entry;
}

void Properties::insert(IProperties* other, std::size_t depth, std::set<std::string> skippedKeys)
{
    // Holds the source during the visit, and ignores null.
    if (const Ref<IProperties> held = other)
    {
        InsertionVisitor copier(depth, this, std::move(skippedKeys));
        held->accept(&copier);
    }
}

} // namespace quorl::core::tools::misc::impl
