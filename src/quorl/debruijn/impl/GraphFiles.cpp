#include <quorl/debruijn/impl/GraphFiles.hpp>

#include <quorl/system/impl/System.hpp>
#include <quorl/tools/storage/impl/StorageHDF5Factory.hpp>

#include <filesystem>

namespace quorl::core::debruijn::impl
{

using system::impl::System;
using tools::storage::impl::StorageHDF5Factory;

namespace
{

namespace fs = std::filesystem;

/// Empty for a path that cannot be examined.
fs::path resolve(const std::string& path)
{
    std::error_code ignored;
    return fs::weakly_canonical(fs::absolute(path, ignored), ignored);
}

/// The files need not exist yet.
void refuseSameFile(const std::string& first, const std::string& second)
{
    if (const fs::path resolved = resolve(first); !resolved.empty() && resolved == resolve(second))
        throw system::Exception("two outputs of the graph would be the same file: %s and %s", first.c_str(),
                                second.c_str());
}

/// The storages are made after the bank was read, which is a late time to learn that they cannot be.
void refuseBadOutput(bank::IBank& bank, const std::string& path)
{
    if (bank.readsFile(path))
        throw system::Exception("the output %s would replace an input of the graph", path.c_str());

    std::error_code ignored;
    if (const fs::path folder = fs::path(path).parent_path(); !folder.empty() && !fs::is_directory(folder, ignored))
        throw system::Exception("unable to create %s: there is no folder %s", path.c_str(), folder.c_str());
}

} // namespace

GraphFiles::GraphFiles(bank::IBank& bank, const GraphOptions& options)
{
    const std::string base = System::file().getBaseName(bank.getId());
    const std::string binaryName = base + ".bin";
    const bool keepsBinaryBank = options.kinds.bankConvert != tools::misc::BANK_CONVERT_TMP;
    const bool discardsSolid = options.solidOutput == "none" || options.solidOutput == "null";

    _graph = StorageHDF5Factory::getFileName(options.output.value_or(options.outputFolder + "/" + base));
    refuseBadOutput(bank, _graph);

    if (options.solidOutput)
    {
        _solid = StorageHDF5Factory::getFileName(*options.solidOutput);
        refuseSameFile(_graph, *_solid);
        if (!discardsSolid)
            refuseBadOutput(bank, *_solid);
    }

    if (keepsBinaryBank)
    {
        _binaryBank = System::file().getCurrentDirectory() + "/" + binaryName;
        refuseBadOutput(bank, _binaryBank);
        refuseSameFile(_graph, _binaryBank);
        if (_solid)
            refuseSameFile(*_solid, _binaryBank);
    }

    // Only now, so that a refused build makes nothing at all.
    _scratch.emplace();
    if (!keepsBinaryBank)
        _binaryBank = *_scratch / binaryName;
    if (discardsSolid)
        _solid = *_scratch / *_solid;
}

} // namespace quorl::core::debruijn::impl
