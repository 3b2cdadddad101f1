#pragma once

#include <quorl/tools/misc/IPropertiesVisitor.hpp>

#include <fstream>
#include <string>

namespace quorl::core::tools::misc::impl
{

/// The base of the visitors that write a property list to a stream or into a file.
class AbstractOutputPropertiesVisitor : public IPropertiesVisitor
{
protected:
    /// The stream must outlive the visitor.
    explicit AbstractOutputPropertiesVisitor(std::ostream& stream) : _stream(stream) {}

    /// Replaces the file. When the path is empty or cannot be opened, the output is dropped.
    explicit AbstractOutputPropertiesVisitor(const std::string& path) : _file(path), _stream(_file) {}

    void write(const std::string& text) { _stream << text; }

private:
    std::ofstream _file;
    std::ostream& _stream;
};

} // namespace quorl::core::tools::misc::impl
