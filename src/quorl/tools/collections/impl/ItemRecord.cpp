#include <quorl/tools/collections/impl/ItemRecord.hpp>

#include <quorl/system/Exception.hpp>

#include <map>
#include <mutex>

namespace quorl::core::tools::collections::impl
{

namespace
{

struct StringTable
{
    std::mutex lock;
    std::map<std::uint64_t, std::string> texts;
};

StringTable& stringTable()
{
    static StringTable table;
    return table;
}

} // namespace

// A hash, unlike a counter, keeps the record of another process from naming one of this process's strings.
StringRecord::StringRecord(const std::string& text) : _key(std::hash<std::string>()(text))
{
    StringTable& table = stringTable();
    const std::lock_guard guard(table.lock);
    while (table.texts.try_emplace(_key, text).first->second != text)
        ++_key;
}

std::string StringRecord::getText() const
{
    StringTable& table = stringTable();
    const std::lock_guard guard(table.lock);
    const auto found = table.texts.find(_key);
    if (found == table.texts.end())
        throw system::Exception("a file of strings can be read only by the process that wrote it");
    return found->second;
}

} // namespace quorl::core::tools::collections::impl
