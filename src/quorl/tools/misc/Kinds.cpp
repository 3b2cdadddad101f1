/*
 * Translates between the kinds stored with a graph and their names. Each enumeration has one
 * table, in which the position of a name is the value of its kind. The parse overloads search the
 * table and the toString overloads index it, both through shared helpers that throw for what the
 * table lacks. "default" has no place in the tables: the Bloom and debloom overloads resolve it
 * themselves.
 */
#include <quorl/tools/misc/Kinds.hpp>

#include <quorl/system/Exception.hpp>

#include <algorithm>
#include <span>
#include <string_view>

namespace quorl::core::tools::misc
{

namespace
{

/// The names of one enumeration, in the order of its values. They are stored with a graph.
using Names = std::span<const std::string_view>;

// The order must follow the enumerators: "keep" at position 2 reads as BANK_CONVERT_KEEP, which is
// 2.
constexpr std::string_view BANK_CONVERT_NAMES[] = {"none", "tmp", "keep"};
constexpr std::string_view BLOOM_NAMES[] = {"none", "basic", "cache"};
constexpr std::string_view DEBLOOM_NAMES[] = {"none", "original", "cascading"};
constexpr std::string_view BRANCHING_NAMES[] = {"none", "stored"};

template <typename Kind>
Kind kindNamed(const std::string& text, Names names, const char* subject)
{
    const auto found = std::ranges::find(names, text);
    if (found == names.end())
        throw system::Exception("bad %s kind '%s'", subject, text.c_str());
    return static_cast<Kind>(found - names.begin());
}

std::string nameOf(std::int32_t kind, Names names, const char* subject)
{
    if (kind < 0 || kind >= std::ssize(names))
        throw system::Exception("bad %s kind %d", subject, kind);
    return std::string(names[kind]);
}

} // namespace

void parse(const std::string& text, BankConvertKind& kind)
{
    kind = kindNamed<BankConvertKind>(text, BANK_CONVERT_NAMES, "bank convert");
}

void parse(const std::string& text, BloomKind& kind)
{
    kind = text == "default" ? BLOOM_CACHE : kindNamed<BloomKind>(text, BLOOM_NAMES, "Bloom");
}

void parse(const std::string& text, DebloomKind& kind)
{
    kind = text == "default" ? DEBLOOM_CASCADING : kindNamed<DebloomKind>(text, DEBLOOM_NAMES, "debloom");
}

void parse(const std::string& text, BranchingKind& kind)
{
    kind = kindNamed<BranchingKind>(text, BRANCHING_NAMES, "branching");
}

std::string toString(BloomKind kind)
{
    // BLOOM_DEFAULT is 3, one past the last position of the three names, so nameOf would throw
    // without this replacement.
    return nameOf(kind == BLOOM_DEFAULT ? BLOOM_CACHE : kind, BLOOM_NAMES, "Bloom");
}

std::string toString(DebloomKind kind)
{
    return nameOf(kind == DEBLOOM_DEFAULT ? DEBLOOM_CASCADING : kind, DEBLOOM_NAMES, "debloom");
}

std::string toString(BranchingKind kind)
{
    return nameOf(kind, BRANCHING_NAMES, "branching");
}

} // namespace quorl::core::tools::misc
