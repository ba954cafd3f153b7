#pragma once

#include "base/QRLBasic.h"

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

struct zip;
struct zip_file;

namespace zarnic {

// Raised when an archive cannot be opened or read, or is too large to be read safely.
class EZipError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// Reads single entries of an archive into memory.
class TZipFileExtractor final
{
public:
    explicit TZipFileExtractor(std::string AZipFileName);

    // Data is empty for an entry that is not in the archive. Raises EZipError when the archive
    // cannot be opened or read, has more than MaxEntryCount entries, or the entry inflates to
    // more than MaxEntrySize bytes or more than it states; such an entry is never read into
    // memory whole.
    void ExtractFileAsString(std::string_view EntryName, std::string &Data);

    std::string ZipFileName;
    std::string EntryData;
    int64_t MaxEntrySize = int64_t(256) * 1024 * 1024;
    int64_t MaxEntryCount = 100000;

private:
    void readEntry(zip_file *Entry, const std::string &Name, int64_t StatedSize);
};

// Zips a list of files and folders, in list order, with entry names relative to BaseFolder.
class TZipperFilelist final
{
public:
    TZipperFilelist(std::string AZipFileName, const TStrArray &AFiles);

    void SetBaseFolder(std::string_view Folder);
    // False when ZipFileName already exists, when a listed path lies outside BaseFolder (also
    // through a symbolic link), or when any step of reading, packing or writing fails; no
    // archive is left behind then and LastError says why. Listed paths that do not exist are
    // skipped.
    bool ZipFiles();

    std::string BaseFolder;
    TStrArray Files;
    std::string ZipFileName;
    bool StoreFirstUncompressed = false;
    std::string LastError;
};

// Stores Mode's file type and permission bits (never set-user-id, set-group-id or sticky) as
// the entry's Unix attributes; false when the archive refuses them.
bool SetZipEntryMode(zip *Archive, uint64_t Index, uint32_t Mode);

// CodePage 65001 appends escaped bytes as they are, 88591 reads them as Latin-1 characters; any
// other code page drops escapes.
void PercentDecode(std::string_view Text, int32_t CodePage, std::string &Result);
// Removes every span from "<" to the next ">"; a "<" without ">" removes the rest.
std::string StripTags(std::string_view Text);
// The widest cell of column Col in characters, anchors measured without their tags.
int32_t WidestTextInColumn(int32_t Col, const TStrArray2D &Rows);

} // namespace zarnic
