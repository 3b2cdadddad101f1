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
    /// Throws Exception when a file to be written is one that the bank reads, is named twice or has no folder.
    GraphFiles(bank::IBank& bank, const GraphOptions& options);

    const std::string& getGraph() const { return _graph; }
    const std::string& getBinaryBank() const { return _binaryBank; }

    /// The file of the solid k-mers, when they don't go into the graph's.
    const std::optional<std::string>& getSolid() const { return _solid; }

private:
    std::string _graph;
    std::string _binaryBank;
    std::optional<std::string> _solid;
    std::optional<system::impl::ScratchFolder> _scratch;
};

} // namespace quorl::core::debruijn::impl
