#pragma once

#include <quorl/tools/designpattern/impl/Subject.hpp>
#include <quorl/tools/misc/impl/XmlEvent.hpp>

#include <iosfwd>
#include <string>

namespace quorl::core::tools::misc::impl
{

/// Turns the XML that property lists write into XmlEvents for its observers.
///
/// It knows elements, text and attributes without blanks, and reports no error: malformed input gives whatever events
/// its tags amount to.
class XmlReader : public dp::impl::Subject
{
public:
    /// The stream must outlive the reader.
    explicit XmlReader(std::istream& stream) : _stream(stream) {}

    /// Reads to the end of the stream. Text after the last tag is dropped.
    void read() { processMainState(_stream); }

    /// Turns line breaks into blanks, and decodes each reference to &, <, > and " once.
    static void normalizeText(std::string& text);

    /// Replaces every `from` in the text, but none that a replacement brings in.
    static void replace(std::string& text, const std::string& from, const std::string& to);

private:
    void processMainState(std::istream& stream);

    /// Reads a tag from behind its '<' to its '>'.
    void processTagState(std::istream& stream);

    std::istream& _stream;
};

} // namespace quorl::core::tools::misc::impl
