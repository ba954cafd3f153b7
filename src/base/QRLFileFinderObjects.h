#pragma once

#include "base/QRLBasic.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace zarnic {

class TFileExtensionFilterObj;
class TFileNameFilterObj;

struct TAdvandedFileRec
{
    std::string Path;   // searched folder with "/", then the entry name
    std::string Folder; // Path up to and including its last "/"
    std::string Name;   // entry name without its last extension
    int64_t Size = 0;   // 0 for folders
    double Date = 0;    // modification time as a local date-time value
};
using TAdvancedFileRecArr = std::vector<TAdvandedFileRec>;

// What the folder walk knows of one entry, for OnItemFoundSearchRec.
struct TFinderSearchRec
{
    std::string Name;
    int32_t Attr = 0; // faDirectory, faHidden of QRLFileAndDirFuncs.h
    int64_t Size = 0;
    double Time = 0;
    uint32_t Mode = 0; // st_mode
};

// True when a file holds binary data. Raises (any std::exception) for a file it cannot read;
// the finder then passes over that file.
using TBinaryFileTest = std::function<bool(const std::string &FileName)>;
// The finder's own test: a control character other than TAB, LF, VT, FF, CR, 0x15 and 0x1A
// among the first MaxBytes bytes (the last 10 left out of a cut text longer than 1000 bytes);
// a UTF-16 text with its byte-order mark is tested by 16-bit units. Raises EFOpenError when
// the file cannot be read.
bool IsBinaryFileByBytes(const std::string &FileName, int64_t MaxBytes);
// The test new finders start with; the program installs one that detects code pages. An
// empty test restores IsBinaryFileByBytes with the finder's limit of 10000 bytes.
void SetDefaultBinaryFileTest(TBinaryFileTest Test);

// Searches a start folder, and by default every folder below it, for files and folders that
// pass its filters. Symbolic links to folders are listed but never entered, so link loops end;
// entries that are neither files nor folders, and files whose content cannot be read for the
// text or binary test, are passed over.
class TFileFinderObj final
{
public:
    using TSearchFolderEvent =
        std::function<void(TFileFinderObj &Sender, const std::string &Folder, int64_t FilesFound,
                           int64_t FilesSeen, int64_t FoldersFound, int64_t FoldersSeen)>;
    using TItemFoundEvent = std::function<void(
        TFileFinderObj &Sender, const std::string &Path, int64_t FilesFound, int64_t FilesSeen,
        int64_t FoldersFound, int64_t FoldersSeen, bool IsFolder)>;
    using TItemFoundDetailsEvent =
        std::function<void(TFileFinderObj &Sender, const std::string &Path, int64_t Size,
                           double Date, int64_t TotalSize, int64_t FilesFound, int64_t FilesSeen,
                           int64_t FoldersFound, int64_t FoldersSeen, bool IsFolder)>;
    using TItemFoundSearchRecEvent = std::function<void(
        TFileFinderObj &Sender, const std::string &Path, const TFinderSearchRec &SearchRec,
        int64_t TotalSize, int64_t FilesFound, int64_t FilesSeen, int64_t FoldersFound,
        int64_t FoldersSeen, bool IsFolder)>;
    using TEntryExaminedEvent = std::function<void(
        TFileFinderObj &Sender, const std::string &Folder, const std::string &EntryPath,
        int64_t FilesFound, int64_t FilesSeen, int64_t FoldersFound, int64_t FoldersSeen)>;

    TFileFinderObj();
    TFileFinderObj(const std::string &StartFolder, bool SearchSubDirs);
    ~TFileFinderObj();
    TFileFinderObj(const TFileFinderObj &) = delete;
    TFileFinderObj &operator=(const TFileFinderObj &) = delete;

    // False, with nothing changed, when StartFolder is no folder; otherwise searches, adds to
    // the results and sorts them (also after a cancel).
    bool Find();
    void ClearResults();
    // A true value first clears all three sort keys.
    void SetSortByDate(bool Value);
    void SetSortByName(bool Value);
    void SetSortBySize(bool Value);
    bool SortByDate() const { return m_sortByDate; }
    bool SortByName() const { return m_sortByName; }
    bool SortBySize() const { return m_sortBySize; }
    // Found files that begin with Folder and end with "." + Ext, compared byte for byte.
    TStrArray GetFoundFilesInFolderWithExt(const std::string &Folder, const std::string &Ext) const;

    std::string StartFolder;
    bool CancelSearch = false;
    TStrArray FoundFolders;
    TAdvancedFileRecArr FoundFolderRecs;
    bool StoreInLists = true;
    bool AddOnlyTextFiles = false;
    bool AddOnlyBinaryFiles = false;
    TItemFoundDetailsEvent OnItemFoundDetails;
    TItemFoundSearchRecEvent OnItemFoundSearchRec;
    bool AddFiles = true;
    bool AddFolders = false;
    bool SearchSubDirs = true;
    bool UpperCaseExtensions = true;
    bool AddHiddenFiles = false;
    std::unique_ptr<TFileExtensionFilterObj> ExtensionFilter;
    std::unique_ptr<TFileNameFilterObj> NameFilter;
    TStrArray FoundFiles;
    TAdvancedFileRecArr FoundFileRecs;
    int64_t TotalSize = 0;
    TItemFoundEvent OnItemFound;
    TEntryExaminedEvent OnEntryExamined;
    TSearchFolderEvent OnSearchFolder;
    bool SortAscending = true;
    bool SortGroupByFolder = true;
    bool StoreRecords = true;
    // Used for AddOnlyTextFiles and AddOnlyBinaryFiles.
    TBinaryFileTest IsBinaryFileTest;

private:
    struct Counters;
    struct ScanState;

    void scanFolder(int Fd, const std::string &Folder, ScanState &State);
    void completePending(ScanState &State);
    void resetSortKeys();
    void sortFoundFiles();

    bool m_sortByDate = false;
    bool m_sortByName = false;
    bool m_sortBySize = false;
};

} // namespace zarnic
