#pragma once

#include <quorl/bank/IBank.hpp>
#include <quorl/debruijn/impl/GraphOptions.hpp>
#include <quorl/system/impl/ScratchFolder.hpp>

#include <optional>
#include <string>

namespace quorl::core::debruijn::impl
{

/// Where a build writes. The files that the user doesn't keep lie in a scratch folder, which goes with this object.
class GraphFiles
{
public:
    /// Throws Exception when a file to be written is one that the bank reads, is named twice, cannot be made under
    /// its name or, for a storage, is held open for writing by a build that still runs.
    GraphFiles(bank::IBank& bank, const GraphOptions& options);

    const std::string& getGraph() const { return _graph; }

    /// Always in the scratch folder, where no other build can replace it.
    std::string getBinaryBank() const { return *_scratch / "bank.bin"; }

    /// When the user keeps a binary bank, the one in the scratch folder that holds every piece of the reads. It goes
    /// to the working directory at the end, named after the input: a list's after each of its members, joined by "+",
    /// since "-in" would split a name with a comma.
    std::optional<std::string> getKeptBinaryBank() const;

    /// Deletes the binary bank, and moves the kept one to the working directory. Throws Exception.
    void releaseBinaryBank() const;

    /// The file of the solid k-mers, when they don't go into the graph's.
    const std::optional<std::string>& getSolid() const { return _solid; }

private:
    std::string _graph;
    std::optional<std::string> _keptBank;
    std::optional<std::string> _solid;
    std::optional<system::impl::ScratchFolder> _scratch;
};

} // namespace quorl::core::debruijn::impl
