#pragma once

namespace quorl::core::debruijn::impl
{

/// The keys of the properties that a build writes and a reload reads. They are part of the stored format.
struct GraphProperties
{
    /// At the root, the library's information; in the group of a step, that of the step.
    static constexpr char INFO[] = "xml";

    static constexpr char KMER_SIZE[] = "kmer_size";

    /// A file has it only when its build has succeeded.
    static constexpr char STATE[] = "state";
};

} // namespace quorl::core::debruijn::impl
