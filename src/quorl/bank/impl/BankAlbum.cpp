#include <quorl/bank/impl/BankAlbum.hpp>

#include <quorl/bank/impl/BankFile.hpp>
#include <quorl/bank/impl/BankRegistery.hpp>
#include <quorl/system/Exception.hpp>
#include <quorl/system/impl/System.hpp>
#include <quorl/tools/misc/impl/TokenizerIterator.hpp>

#include <algorithm>
#include <climits>
#include <filesystem>
#include <memory>
#include <string_view>

namespace quorl::core::bank::impl
{

using system::Exception;
using system::impl::CheckedFile;
using system::impl::System;

namespace
{

/// Where a name that an album lists leads.
std::string resolve(const std::string& album, const std::string& name)
{
    return BankAlbum::isOnlyFilename(name) ? System::file().getDirectory(album) + "/" + name : name;
}

bool isReadableText(const std::string& path)
{
    try
    {
        CheckedFile file = openBankFile(path, "rb");
        // What was read from a terminal, say, would be missing on the next reading, so it must fail here.
        file.seek(0);
        return isText(readBytes(file, TEXT_PROBE_SIZE));
    }
    catch (const Exception&)
    {
        return false;
    }
}

/// The name that a line gives: the line without its end and without trailing blanks, which an editor may leave and a
/// file from another system may end in (a carriage return). Blanks inside a name belong to it.
std::string nameOfLine(std::string_view line)
{
    return {line.begin(), std::find_if_not(line.rbegin(), line.rend(), isWhiteSpace).base()};
}

/// Reads the next line, whatever its length, without its newline; it stops as soon as the line holds more than
/// `maxLength` bytes. False at the end of the file.
bool readLine(system::IFile& file, std::string& line, std::size_t maxLength)
{
    line.clear();
    int byte = file.get();
    if (byte == EOF)
        return false;
    for (; byte != EOF && byte != '\n' && line.size() <= maxLength; byte = file.get())
        line.push_back(static_cast<char>(byte));
    return true;
}

/// Hands the names that an album lists to `take`, in order and with the number of their line, until it returns false,
/// and then returns false too. Empty lines, and lines of blanks, name nothing. Throws Exception when the file cannot be
/// read to its end, or is no text.
template <typename Take>
bool takeNames(const std::string& album, system::IFile& file, Take take, std::size_t maxLength = std::string::npos)
{
    std::size_t lineNumber = 1;
    for (std::string line; readLine(file, line, maxLength); ++lineNumber)
    {
        // Some editors begin a text with the byte-order mark of UTF-8, which no name holds.
        if (lineNumber == 1 && line.starts_with(UTF8_BYTE_ORDER_MARK))
            line.erase(0, UTF8_BYTE_ORDER_MARK.size());
        // Where a name holds a zero byte, the system would read another name.
        if (line.find('\0') != std::string::npos)
            throw Exception("Unable to use file '%s'", album.c_str());
        if (std::string name = nameOfLine(line); !name.empty() && !take(name, lineNumber))
            return false;
    }
    if (!file.isEOF() || !isReadableText(album))
        throw Exception("Unable to use file '%s'", album.c_str());
    return true;
}

std::vector<std::string> readNames(const std::string& album, system::IFile& file)
{
    std::vector<std::string> names;
    takeNames(album, file,
              [&](std::string& name, std::size_t)
              {
                  names.push_back(std::move(name));
                  return true;
              });
    return names;
}

/// False only when there is no file of that name, nor a folder on the way to it, nor can be, the name being too long.
/// One that the user may not read is listed all the same: its bank then tells the system's reason, as it would if it
/// were named alone.
bool isListedFile(const std::string& path)
{
    std::error_code failure;
    const std::filesystem::file_type type = std::filesystem::status(path, failure).type();
    return type != std::filesystem::file_type::not_found && failure != std::errc::filename_too_long;
}

void appendLine(const std::string& path, const std::string& line)
{
    CheckedFile file(path, "a+");

    // A last line without its newline would merge with the new one.
    char lastByte = '\n';
    if (const std::uint64_t size = file.getSize(); size != 0)
    {
        file.seek(size - 1);
        file.read(&lastByte, 1);
        file.seek(size);
    }
    const std::string text = (lastByte == '\n' ? "" : "\n") + line + "\n";
    file.write(text.data(), text.size());
    file.close();
}

} // namespace

/// Marks an album whose banks this thread is making. They are made through the registry, which passes nothing on but
/// a name, so the marks are kept with the thread.
class BankAlbum::CycleGuard
{
public:
    explicit CycleGuard(const std::string& album) : _album(album), _outer(_innermost)
    {
        for (const CycleGuard* guard = _outer; guard != nullptr; guard = guard->_outer)
        {
            if (isSameFile(guard->_album, album))
                throw Exception("the album %s lists itself", album.c_str());
        }
        _innermost = this;
    }

    ~CycleGuard() { _innermost = _outer; }

    CycleGuard(const CycleGuard&) = delete;
    CycleGuard& operator=(const CycleGuard&) = delete;

private:
    static inline thread_local const CycleGuard* _innermost = nullptr;

    const std::string& _album;
    const CycleGuard* _outer;
};

BankAlbum::BankAlbum(std::string uri, bool deleteIfExists) : _uri(std::move(uri))
{
    system::impl::refusePipe(_uri, READ_MORE_THAN_ONCE);

    const CycleGuard guard(_uri);
    const bool isNew = deleteIfExists || !System::file().doesExist(_uri);
    const std::unique_ptr<system::IFile> file(getFile(_uri, isNew ? "w+" : "r"));
    for (const std::string& name : readNames(_uri, *file))
        append(BankRegistery::singleton().createBankOfFile(resolve(_uri, name)));
}

bool BankAlbum::readsFile(const std::string& path)
{
    return isSameFile(_uri, path) || BankComposite::readsFile(path);
}

IBank* BankAlbum::addBank(const std::string& uri)
{
    return addListedBank(uri, uri);
}

IBank* BankAlbum::addBank(const std::string& directory, const std::string& name)
{
    return addListedBank(directory + "/" + name, name);
}

IBank* BankAlbum::addListedBank(const std::string& uri, const std::string& line)
{
    if (nameOfLine(line) != line || line.find_first_of(std::string_view("\n\0", 2)) != std::string::npos)
    {
        throw Exception("the name '%s' cannot be a line of the album %s: it would be read back as another",
                        line.c_str(), _uri.c_str());
    }

    // The bank is made first, so that a name which is refused does not reach the file.
    const CycleGuard guard(_uri);
    const Ref<IBank> bank = BankRegistery::singleton().createBankOfFile(uri);
    appendLine(_uri, line);
    append(bank);
    return bank.get();
}

bool BankAlbum::isAlbumValid(const std::string& uri)
{
    // It comes first, since opening a named pipe would wait for a writer.
    if (!isReadableText(uri))
        return false;
    try
    {
        // It is what is left of gzip data that was never written, which its reader tells.
        if (uri.ends_with(".gz") && System::file().getSize(uri) == 0)
            return false;

        const std::unique_ptr<system::IFile> file(getFile(uri, "r"));
        // Any other text, a large file of reads say, stops at its first line, and no longer name leads to a file.
        return takeNames(
            uri, *file,
            [&uri](const std::string& name, std::size_t)
            { return name.size() <= PATH_MAX && isListedFile(resolve(uri, name)); },
            PATH_MAX);
    }
    catch (const Exception&)
    {
        return false;
    }
}

std::string BankAlbum::findMissingFile(const std::string& uri)
{
    if (!isReadableText(uri))
        return {};
    std::string missing;
    bool namesAFile = false;
    try
    {
        const std::unique_ptr<system::IFile> file(getFile(uri, "r"));
        takeNames(
            uri, *file,
            [&](const std::string& name, std::size_t lineNumber)
            {
                // Text with a line that can be no name, as binary data would hold, is no album.
                if (name.size() > PATH_MAX || std::ranges::any_of(name, isControl))
                {
                    namesAFile = false;
                    return false;
                }
                const std::string path = resolve(uri, name);
                if (isListedFile(path))
                    namesAFile = true;
                else if (missing.empty())
                    missing = "its line " + std::to_string(lineNumber) + " names a missing file, looked for at " + path;

                // Nor is prose, or a large file of another kind, that names no file near its start.
                return (missing.empty() || !namesAFile) && file->tell() < TEXT_PROBE_SIZE;
            },
            PATH_MAX);
    }
    catch (const Exception&)
    {
        return {};
    }
    return namesAFile ? missing : std::string();
}

system::IFile* BankAlbum::getFile(const std::string& uri, const char* mode)
{
    if (mode == nullptr)
        mode = System::file().doesExist(uri) ? "r+" : "w+";
    return System::file().newFile(uri, mode);
}

bool BankAlbum::isOnlyFilename(const std::string& name)
{
    if (name.empty())
        throw Exception("Bad '%s' path in isOnlyFilename", name.c_str());
    return name.front() != '.' && name.front() != '/';
}

IBank* BankAlbumFactory::createBank(const std::string& uri)
{
    std::vector<std::string> names;
    tools::misc::impl::TokenizerIterator tokens(uri.c_str(), ",");
    for (tokens.first(); !tokens.isDone(); tokens.next())
        names.emplace_back(tokens.item());

    if (names.size() < 2)
        return names.size() == 1 ? createBankOfFile(uri) : nullptr;

    // The first banks must not be lost when a later name is refused.
    std::vector<Ref<IBank>> held;
    std::vector<IBank*> banks;
    for (const std::string& name : names)
        banks.push_back(held.emplace_back(BankRegistery::singleton().createBank(name)).get());
    return new BankComposite(banks);
}

IBank* BankAlbumFactory::createBankOfFile(const std::string& path)
{
    return BankAlbum::isAlbumValid(path) ? new BankAlbum(path) : nullptr;
}

} // namespace quorl::core::bank::impl
