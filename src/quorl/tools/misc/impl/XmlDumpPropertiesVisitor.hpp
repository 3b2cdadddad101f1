#pragma once

#include <quorl/system/Format.hpp>
#include <quorl/tools/misc/impl/AbstractOutputPropertiesVisitor.hpp>

#include <string>
#include <vector>

namespace quorl::core::tools::misc::impl
{

/// Writes the entries as nested XML elements, named by their keys. The characters &, < and > of a value are escaped.
class XmlDumpPropertiesVisitor : public AbstractOutputPropertiesVisitor
{
public:
    /// An opening tag and its value are cut to this many characters together, though never within an escape.
    static constexpr std::size_t MAX_PIECE_LENGTH = 4095;

    /// The top tag is an element "properties" around all others. Without indentation the XML takes one line.
    explicit XmlDumpPropertiesVisitor(std::ostream& stream, bool withTopTag = true, bool indented = true);
    explicit XmlDumpPropertiesVisitor(const std::string& path, bool withTopTag = true, bool indented = true);

    /// Closes the top tag and ends the line.
    ~XmlDumpPropertiesVisitor() override;

    void visitBegin() override {}
    void visitProperty(IProperty* property) override;
    void visitEnd() override { pop(0); }

private:
    void openTopTag();

    /// Starts the line of an element; the outermost entries are at level 1.
    void indent(std::size_t level);

    /// Closes the open elements from the innermost up to that of the level.
    void pop(std::size_t level);

    void safeprintf(const char* format, ...) QUORL_PRINTF(2, 3);

    bool _withTopTag;
    bool _indented;
    bool _atStart = true;
    std::vector<std::string> _openKeys;
};

} // namespace quorl::core::tools::misc::impl
