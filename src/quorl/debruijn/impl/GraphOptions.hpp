#pragma once

#include <quorl/debruijn/impl/GraphKinds.hpp>
#include <quorl/tools/misc/IProperties.hpp>

#include <cstdint>
#include <optional>
#include <string>

namespace quorl::core::debruijn::impl
{

/// The options of a build, read and checked before it touches any file.
struct GraphOptions
{
    /// The keys that are needed outside this class.
    static constexpr char INPUT[] = "-in";
    static constexpr char VERBOSE[] = "-verbose";

    /// Throws Exception for a missing key, an unknown kind, a number that is not wholly one or out of range, or an
    /// output that names no file.
    explicit GraphOptions(const tools::misc::IProperties& options);

    std::size_t kmerSize;
    GraphKinds kinds;
    std::uint32_t abundance;

    /// In megabytes. With 0 each step chooses from the machine.
    std::uint32_t maxMemory;
    std::uint64_t maxDisk;

    /// 0 stands for all.
    std::size_t nbCores;

    /// 0 shows no progress.
    std::uint32_t verbosity;

    /// The name of the graph's storage; without one, it is named after the bank and lies in `outputFolder`.
    std::optional<std::string> output;
    std::string outputFolder;

    /// The name of a storage that takes the solid k-mers in the graph's stead.
    std::optional<std::string> solidOutput;
};

} // namespace quorl::core::debruijn::impl
