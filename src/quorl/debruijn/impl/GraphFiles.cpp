#include <quorl/debruijn/impl/GraphFiles.hpp>

#include <quorl/system/impl/System.hpp>
#include <quorl/tools/misc/impl/TokenizerIterator.hpp>
#include <quorl/tools/storage/impl/StorageHDF5Factory.hpp>

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <filesystem>
#include <string_view>
#include <vector>

namespace quorl::core::debruijn::impl
{

using system::impl::System;
using tools::storage::impl::StorageHDF5Factory;

namespace
{

namespace fs = std::filesystem;

/// Empty for a path that cannot be examined. A last part that is a link is not followed, since an output replaces the
/// link and not what it leads to.
fs::path resolve(const std::string& path)
{
    std::error_code ignored;
    const fs::path absolute = fs::absolute(path, ignored);
    const fs::path folder = fs::weakly_canonical(absolute.parent_path(), ignored);
    return folder.empty() ? folder : folder / absolute.filename();
}

/// The base names of the parts of a bank's name between commas, joined by "+": the name of a list of banks, or one
/// with a comma inside, would be split again by "-in". Where that is longer than a file's name may be, a list's kept
/// bank is named after its first member and the number of the others.
std::string keptBankName(const std::string& bankId)
{
    constexpr std::string_view EXTENSION = ".bin";

    std::vector<std::string> members;
    tools::misc::impl::TokenizerIterator parts(bankId.c_str(), ",");
    for (parts.first(); !parts.isDone(); parts.next())
        members.push_back(System::file().getBaseName(parts.item()));

    std::string name;
    for (const std::string& member : members)
        name.append(name.empty() ? "" : "+").append(member);
    if (members.size() > 1 && name.size() + EXTENSION.size() > NAME_MAX)
    {
        const std::string others = std::string("+").append(std::to_string(members.size() - 1)).append("-more");
        name = members.front();
        std::size_t cut = NAME_MAX - EXTENSION.size() - others.size();
        // A cut inside a letter of UTF-8 goes back to its first byte, which follows no other byte of it.
        while (cut > 0 && cut < name.size() && (static_cast<unsigned char>(name[cut]) & 0xC0) == 0x80)
            --cut;
        name.resize(std::min(name.size(), cut));
        name += others;
    }
    return name.append(EXTENSION);
}

/// The files need not exist yet. One folder may have two names that no link tells, through a mount.
void refuseSameFile(const std::string& first, const std::string& second)
{
    const fs::path resolved = resolve(first);
    const fs::path other = resolve(second);
    std::error_code ignored;
    if (!resolved.empty() &&
        (resolved == other || (resolved.filename() == other.filename() &&
                               fs::equivalent(resolved.parent_path(), other.parent_path(), ignored))))
        throw system::Exception("two outputs of the graph would be the same file: %s and %s", first.c_str(),
                                second.c_str());
}

/// The outputs are made after the bank was read, which is a late time to learn that they cannot be.
void refuseBadOutput(bank::IBank& bank, const std::string& path)
{
    if (bank.readsFile(path))
        throw system::Exception("the output %s would replace an input of the graph", path.c_str());

    std::error_code error;
    if (fs::is_directory(fs::symlink_status(path, error)))
        throw system::Exception("unable to create %s: a folder has that name", path.c_str());
    if (error == std::errc::filename_too_long)
        throw system::Exception("unable to create a file (%s): %s", error.message().c_str(), path.c_str());
    const fs::path folder = fs::path(path).parent_path();
    if (!folder.empty() && !fs::is_directory(folder, error))
        throw system::Exception("unable to create %s: there is no folder %s", path.c_str(), folder.c_str());
    // A folder on a read-only mount, or an older file that is immutable: the older files of the build are still whole
    // now. The rights of the file itself do not matter, since it is removed, nor does what a link leads to, since only
    // the link is replaced.
    const bool isLink = fs::is_symlink(fs::symlink_status(path, error));
    if (access(folder.empty() ? "." : folder.c_str(), W_OK | X_OK) != 0 ||
        (!isLink && access(path.c_str(), W_OK) != 0 && (errno == EPERM || errno == EROFS)))
        throw system::ExceptionErrno("unable to create %s", path.c_str());
}

/// The check comes again when the storage is made, but then the bank has been read.
void refuseBadStorage(bank::IBank& bank, const std::string& path)
{
    refuseBadOutput(bank, path);
    StorageHDF5Factory::refuseIfWritten(path);
}

} // namespace

GraphFiles::GraphFiles(bank::IBank& bank, const GraphOptions& options)
{
    const std::string base = System::file().getBaseName(bank.getId());
    const bool discardsSolid = options.solidOutput == "none" || options.solidOutput == "null";

    _graph = StorageHDF5Factory::getFileName(options.output.value_or(options.outputFolder + "/" + base));
    refuseBadStorage(bank, _graph);

    if (options.solidOutput)
    {
        _solid = StorageHDF5Factory::getFileName(*options.solidOutput);
        refuseSameFile(_graph, *_solid);
        if (!discardsSolid)
            refuseBadStorage(bank, *_solid);
    }

    if (options.kinds.bankConvert != tools::misc::BANK_CONVERT_TMP)
    {
        _keptBank = System::file().getCurrentDirectory() + "/" + keptBankName(bank.getId());
        refuseBadOutput(bank, *_keptBank);
        refuseSameFile(_graph, *_keptBank);
        if (_solid)
            refuseSameFile(*_solid, *_keptBank);
    }

    // Only now, so that a refused build makes nothing at all.
    _scratch.emplace();
    if (discardsSolid)
        _solid = *_scratch / *_solid;
}

std::optional<std::string> GraphFiles::getKeptBinaryBank() const
{
    if (!_keptBank)
        return std::nullopt;
    return *_scratch / "kept.bin";
}

void GraphFiles::releaseBinaryBank() const
{
    System::file().remove(getBinaryBank());
    if (!_keptBank)
        return;
    const std::string bank = *getKeptBinaryBank();
    if (!System::file().doesExist(bank))
        // Input without any letter gives no file, and an older bank must not pass for its own.
        System::file().remove(*_keptBank);
    else if (System::file().rename(bank, *_keptBank) != 0)
        throw system::ExceptionErrno("unable to create %s", _keptBank->c_str());
}

} // namespace quorl::core::debruijn::impl
