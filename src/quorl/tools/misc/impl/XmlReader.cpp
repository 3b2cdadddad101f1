/*
 * Splits the stream at '<' and '>' by two alternating steps: one collects the text before a tag,
 * the other takes the tag apart. Events go out while reading, in the order of the input, so
 * observers get a text before the tag that follows it.
 */
#include <quorl/tools/misc/impl/XmlReader.hpp>

#include <istream>
#include <utility>

namespace quorl::core::tools::misc::impl
{

void XmlReader::normalizeText(std::string& text)
{
    replace(text, "\n", " ");
    replace(text, "&lt;", "<");
    replace(text, "&gt;", ">");
    replace(text, "&quot;", "\"");
    // Last, so that a decoded ampersand never starts another reference.
    replace(text, "&amp;", "&");
}

void XmlReader::replace(std::string& text, const std::string& from, const std::string& to)
{
    if (from.empty())
        return;
    for (auto at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
}

void XmlReader::processMainState(std::istream& stream)
{
    // When no further '<' comes, `getline` sets the end flag even if it has read text, so `good`
    // is false and that text raises no event.
    for (std::string text; std::getline(stream, text, '<').good();)
    {
        if (!text.empty())
        {
            normalizeText(text);
            notify(new XmlTagTextEvent(text));
        }
        processTagState(stream);
    }
}

void XmlReader::processTagState(std::istream& stream)
{
    std::string name;
    std::string attribute;
    std::string value;
    // Points to the string that takes the next character. In <a b="c"> the blank sends the open
    // event for a and switches to the attribute, '=' switches to the value, and '>' sends b with
    // c.
    std::string* reading = &name;
    bool closing = false;

    const auto endAttribute = [&]
    {
        if (!value.empty())
            notify(new XmlTagAttributeEvent(std::exchange(attribute, {}), std::exchange(value, {})));
    };

    for (char c; stream.get(c) && c != '>';)
    {
        if (c == '/')
        {
            closing = true;
        }
        else if (c == ' ' && reading != &attribute)
        {
            if (!name.empty())
                notify(new XmlTagOpenEvent(std::exchange(name, {})));
            endAttribute();
            reading = &attribute;
        }
        else if (c == '=' && reading == &attribute)
        {
            reading = &value;
        }
        else if (c != '"' || reading != &value)
        {
            reading->push_back(c);
        }
    }
    // A tag cut off by the end of the stream sends nothing further.
    if (!stream)
        return;

    endAttribute();
    if (name.empty())
        return;
    if (closing)
        notify(new XmlTagCloseEvent(name));
    else
        notify(new XmlTagOpenEvent(name));
}

} // namespace quorl::core::tools::misc::impl
