#pragma once

#include <quorl/bank/IBankFactory.hpp>
#include <quorl/bank/impl/BankComposite.hpp>
#include <quorl/system/IFile.hpp>

#include <string>

namespace quorl::core::bank::impl
{

/// The banks that a text file names, one a line. A line's name is the line without its end (LF or CR LF) and without
/// trailing blanks, whatever its length; a line of blanks names nothing. A name that starts with neither "." nor "/" is
/// taken from the folder of the album. A line names one file, a comma in it included: an album, a FASTA or FASTQ file
/// or a binary bank.
class BankAlbum : public BankComposite
{
public:
    /// Reads the album, or creates it empty when it is missing or `deleteIfExists` is set. Throws Exception when the
    /// file cannot be used, and when the album lists itself, directly or not.
    explicit BankAlbum(std::string uri, bool deleteIfExists = false);

    std::string getId() override { return _uri; }

    /// True for the album's own file as well.
    bool readsFile(const std::string& path) override;

    /// Adds the bank of the file of that name, as the last one and as a line of the file. The album holds the bank that
    /// it returns. Throws Exception when the line cannot be written, would make the album list itself, or would be
    /// read back as another name (it holds a line end or ends in a blank).
    IBank* addBank(const std::string& uri);

    /// The same, but the line holds the name alone, so the directory is meant to be the album's folder.
    IBank* addBank(const std::string& directory, const std::string& name);

    /// True when the file is readable text and each name that it lists leads to a file, which the user may not be
    /// allowed to read: the bank of that file tells so when it is read.
    static bool isAlbumValid(const std::string& uri);

    /// For readable text that would be a valid album but for a name that leads to no file, the first such line and
    /// where its file was looked for, which tells more of a typo than the failure of any other bank. It is such text
    /// when another of its names, in its first 64 KiB, leads to a file. Empty otherwise.
    static std::string findMissingFile(const std::string& uri);

    /// Opens a file for the caller to delete; without a mode for reading and writing, creating it when it is missing.
    static system::IFile* getFile(const std::string& uri, const char* mode = nullptr);

    /// True for a name that is taken from the album's folder. Throws Exception for the empty one.
    static bool isOnlyFilename(const std::string& name);

private:
    class CycleGuard;

    IBank* addListedBank(const std::string& uri, const std::string& line);

    std::string _uri;
};

/// Accepts a valid album, and makes a composite of names that are separated by commas.
class BankAlbumFactory : public IBankFactory
{
public:
    IBank* createBank(const std::string& uri) override;

    /// A valid album alone.
    IBank* createBankOfFile(const std::string& path) override;
};

} // namespace quorl::core::bank::impl
