#pragma once

#include <cstdint>
#include <string>

namespace quorl::core::tools::misc
{

/// What becomes of the binary copy of a bank once the graph is built.
enum BankConvertKind : std::int32_t
{
    BANK_CONVERT_NONE,
    BANK_CONVERT_TMP,
    BANK_CONVERT_KEEP
};

/// Which Bloom filter holds the solid k-mers.
enum BloomKind : std::int32_t
{
    BLOOM_NONE,
    BLOOM_BASIC,
    BLOOM_CACHE,
    BLOOM_DEFAULT ///< No text parses to it; it is written as BLOOM_CACHE.
};

/// How the critical false positives of the Bloom filter are kept.
enum DebloomKind : std::int32_t
{
    DEBLOOM_NONE,
    DEBLOOM_ORIGINAL,
    DEBLOOM_CASCADING,
    DEBLOOM_DEFAULT ///< No text parses to it; it is written as DEBLOOM_CASCADING.
};

/// Whether the branching nodes are computed in advance.
enum BranchingKind : std::int32_t
{
    BRANCHING_NONE,
    BRANCHING_STORED
};

/// They read the exact name of a kind, or throw Exception and leave the kind as it is. "default" names BLOOM_CACHE and
/// DEBLOOM_CASCADING.
void parse(const std::string& text, BankConvertKind& kind);
void parse(const std::string& text, BloomKind& kind);
void parse(const std::string& text, DebloomKind& kind);
void parse(const std::string& text, BranchingKind& kind);

/// They give the name of a kind, and throw Exception for a value that is none.
std::string toString(BloomKind kind);
std::string toString(DebloomKind kind);
std::string toString(BranchingKind kind);

} // namespace quorl::core::tools::misc
