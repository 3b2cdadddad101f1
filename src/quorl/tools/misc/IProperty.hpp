#pragma once

#include <quorl/system/SmartPointer.hpp>

#include <cstddef>
#include <string>
#include <utility>

namespace quorl::core::tools::misc
{

/// One entry of a property list. It belongs to the nearest entry before it that has a lower depth.
struct IProperty : system::SmartPointer
{
    IProperty(std::size_t depth, std::string key, std::string value)
        : depth(depth), key(std::move(key)), value(std::move(value))
    {
    }

    std::size_t depth;
    std::string key;
    std::string value;
};

} // namespace quorl::core::tools::misc
