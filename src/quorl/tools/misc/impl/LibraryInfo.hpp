#pragma once

#include <quorl/tools/misc/IProperties.hpp>

namespace quorl::core::tools::misc::impl
{

/// Describes this build of the library.
class LibraryInfo
{
public:
    /// The k-mer spans that the library is built for, as they are shown.
    static constexpr char KMER_SIZES[] = "32 64 96 128";

    /// The version, the build's date, system and compiler, and the spans. Every call gives the same list, which the
    /// library holds until the process ends.
    static IProperties* getInfo();
};

} // namespace quorl::core::tools::misc::impl
