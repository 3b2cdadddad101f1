#pragma once

#include <quorl/system/impl/Stream.hpp>
#include <quorl/tools/misc/IPropertiesVisitor.hpp>

#include <ostream>
#include <string>

namespace quorl::core::tools::misc::impl
{

/// The base of the visitors that write a property list to a stream or into a file.
class AbstractOutputPropertiesVisitor : public IPropertiesVisitor
{
protected:
    /// The stream must outlive the visitor.
    explicit AbstractOutputPropertiesVisitor(std::ostream& stream) : _stream(&stream) {}

    /// Replaces the file. When the path is empty or cannot be opened, the output is dropped.
    explicit AbstractOutputPropertiesVisitor(const std::string& path) : _file(system::impl::tryToOpenStream(path, "w"))
    {
    }

    void write(const std::string& text)
    {
        if (_stream != nullptr)
            *_stream << text;
        else if (_file)
            std::fwrite(text.data(), 1, text.size(), _file.get());
    }

private:
    system::impl::Stream _file;
    std::ostream* _stream = nullptr;
};

} // namespace quorl::core::tools::misc::impl
