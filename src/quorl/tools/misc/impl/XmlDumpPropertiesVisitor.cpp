/*
 * Writes the opening tag and value of a property when it is visited, and holds its closing tag
 * back until a later visit shows that nothing more goes inside. The keys of the open elements form
 * a stack, whose size is the level of the innermost one. The destructor closes just the top tag,
 * so `visitEnd` has to run before it to close the rest.
 */
#include <quorl/tools/misc/impl/XmlDumpPropertiesVisitor.hpp>

#include <algorithm>
#include <string_view>
#include <utility>

namespace quorl::core::tools::misc::impl
{

namespace
{

constexpr char TOP_TAG[] = "properties";
constexpr std::size_t BLANKS_PER_LEVEL = 3;

/// The XML form of as many characters of the value as fit into `room`.
std::string escape(const std::string& value, std::size_t room)
{
    std::string text;
    for (const char& c : value)
    {
        const std::string_view escaped = c == '&'   ? "&amp;"
                                         : c == '<' ? "&lt;"
                                         : c == '>' ? "&gt;"
                                                    : std::string_view(&c, 1);
        // With a room of 4, "a&b" gives "a", as the escape would bring the text to 6.
        if (text.size() + escaped.size() > room)
            break;
        text += escaped;
    }
    return text;
}

} // namespace

XmlDumpPropertiesVisitor::XmlDumpPropertiesVisitor(std::ostream& stream, bool withTopTag, bool indented)
    : AbstractOutputPropertiesVisitor(stream), _withTopTag(withTopTag), _indented(indented)
{
    openTopTag();
}

XmlDumpPropertiesVisitor::XmlDumpPropertiesVisitor(const std::string& path, bool withTopTag, bool indented)
    : AbstractOutputPropertiesVisitor(path), _withTopTag(withTopTag), _indented(indented)
{
    openTopTag();
}

XmlDumpPropertiesVisitor::~XmlDumpPropertiesVisitor()
{
    if (_withTopTag)
    {
        indent(0);
        safeprintf("</%s>", TOP_TAG);
    }
    write("\n");
}

void XmlDumpPropertiesVisitor::visitProperty(IProperty* property)
{
    if (property == nullptr)
        return;

    // With a at depth 0 and b at depth 1 open, a new property at depth 1 has level 2: `pop` closes
    // b and leaves a open around it.
    const std::size_t level = property->depth + 1;
    pop(level);
    indent(level);

    const std::string tag = '<' + property->key + '>';
    // The `min` keeps the unsigned difference from wrapping when the tag alone exceeds the limit;
    // no room is then left for the value.
    const std::size_t room = MAX_PIECE_LENGTH - std::min(tag.size(), MAX_PIECE_LENGTH);
    safeprintf("%s%s", tag.c_str(), escape(property->value, room).c_str());
    _openKeys.push_back(property->key);
}

void XmlDumpPropertiesVisitor::openTopTag()
{
    if (_withTopTag)
    {
        safeprintf("<%s>", TOP_TAG);
        _atStart = false;
    }
}

void XmlDumpPropertiesVisitor::indent(std::size_t level)
{
    if (!_indented)
        return;
    if (!std::exchange(_atStart, false))
        write("\n");
    // Without a top tag level 1 starts at column 0. Level 0 comes only from the destructor with a
    // top tag, so `level - 1` does not wrap there.
    write(std::string(BLANKS_PER_LEVEL * (_withTopTag ? level : level - 1), ' '));
}

void XmlDumpPropertiesVisitor::pop(std::size_t level)
{
    // The innermost element has no children, and closes on the line that it opened on.
    for (bool innermost = true; !_openKeys.empty() && _openKeys.size() >= level; innermost = false)
    {
        if (!innermost)
            indent(_openKeys.size());
        safeprintf("</%s>", _openKeys.back().c_str());
        _openKeys.pop_back();
    }
}

void XmlDumpPropertiesVisitor::safeprintf(const char* format, ...)
{
    std::string piece;
    QUORL_FORMAT_ARGUMENTS(piece, format, MAX_PIECE_LENGTH);
    write(piece);
}

} // namespace quorl::core::tools::misc::impl
