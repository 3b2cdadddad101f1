#pragma once

#include <quorl/tools/misc/Kinds.hpp>

#include <cstdint>

namespace quorl::core::debruijn::impl
{

/// The perfect hash function that a build is asked for. It has no effect.
enum MPHFKind : std::int32_t
{
    MPHF_NONE,
    MPHF_EMPHF
};

/// The variant of each step that a build was asked for.
struct GraphKinds
{
    tools::misc::BankConvertKind bankConvert = tools::misc::BANK_CONVERT_TMP;
    tools::misc::BloomKind bloom = tools::misc::BLOOM_DEFAULT;
    tools::misc::DebloomKind debloom = tools::misc::DEBLOOM_DEFAULT;
    tools::misc::BranchingKind branching = tools::misc::BRANCHING_STORED;
    MPHFKind mphf = MPHF_EMPHF;
};

} // namespace quorl::core::debruijn::impl
