#pragma once

#include <quorl/tools/designpattern/IObserver.hpp>

#include <string>
#include <utility>

namespace quorl::core::tools::misc::impl
{

/// The base of what an XmlReader tells its observers.
struct XmlEvent : dp::EventInfo
{
};

/// An element begins.
struct XmlTagOpenEvent : XmlEvent
{
    explicit XmlTagOpenEvent(std::string name) : name(std::move(name)) {}

    std::string name;
};

/// An element ends.
struct XmlTagCloseEvent : XmlEvent
{
    explicit XmlTagCloseEvent(std::string name) : name(std::move(name)) {}

    std::string name;
};

/// The decoded text before a tag.
struct XmlTagTextEvent : XmlEvent
{
    explicit XmlTagTextEvent(std::string text) : text(std::move(text)) {}

    std::string text;
};

/// An attribute of the element that began last.
struct XmlTagAttributeEvent : XmlEvent
{
    XmlTagAttributeEvent(std::string name, std::string value) : name(std::move(name)), value(std::move(value)) {}

    std::string name;
    std::string value;
};

} // namespace quorl::core::tools::misc::impl
