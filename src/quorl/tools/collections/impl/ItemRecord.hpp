#pragma once

#include <cstdint>
#include <string>
#include <type_traits>

namespace quorl::core::tools::collections::impl
{

/// True for the items whose record in a file is their bytes in memory. The library's own records spell out their
/// padding as zeroed members, so that no leftover memory reaches a file.
template <typename Item>
inline constexpr bool IS_OWN_RECORD = std::is_trivially_copyable_v<Item>;

/// The record of a string, which has no fixed size: its key in a table that lasts as long as the process. A file of
/// strings is therefore of use only to the process that wrote it.
class StringRecord
{
public:
    StringRecord() = default;
    explicit StringRecord(const std::string& text);

    /// Throws Exception for a record that this process did not make.
    std::string getText() const;

private:
    std::uint64_t _key = 0;
};

/// What a raw item file holds for each item.
template <typename Item>
using ItemRecord = std::conditional_t<std::is_same_v<Item, std::string>, StringRecord, Item>;

} // namespace quorl::core::tools::collections::impl
