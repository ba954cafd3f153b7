#pragma once

#include "base/QRLBasic.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace zarnic {
class TFileFinderObj;
class TFileExtensionFilterObj;
class TFileNameFilterObj;
} // namespace zarnic

namespace zarnic::QRLDirCopyObjects {

// Copies or moves a whole folder tree into another folder, file by file. A move deletes a
// source file only when every file arrived, and the source folder only when it is empty then.
class TDirCopyObj
{
public:
    // Source and Target get a trailing "/"; OverwriteMode: 0 collect conflicts, 1 overwrite,
    // 2 skip, 3 ask OnExists; VerifyMode: 0 none, 1 files exist, 2 same size, 3 same content.
    TDirCopyObj(const std::string &Source, const std::string &Target, bool Move,
                int32_t OverwriteMode, int32_t VerifyMode);
    TDirCopyObj(const TDirCopyObj &) = delete;
    TDirCopyObj &operator=(const TDirCopyObj &) = delete;
    ~TDirCopyObj();

    // True only when everything arrived and, for a move, the source folder is gone. A target
    // that is the source or lies inside it gives false without touching anything.
    bool Execute();
    // True when the search works and no source file has an existing target file.
    bool CheckConflicts();

    int32_t VerifyMode = 0;
    // The finder's filters, empty at first (every file passes); owned through the finder.
    TFileExtensionFilterObj *ExtensionFilter = nullptr;
    TFileNameFilterObj *NameFilter = nullptr;
    int32_t OverwriteMode = 0;
    std::function<void(TDirCopyObj *Sender, const std::string &TargetName, bool &Overwrite)>
        OnExists;
    bool SortAscending = true;
    bool SortByDate = false;
    bool GroupByFolder = true;
    bool SortByName = false;
    bool SortBySize = false;
    std::string Source;
    std::string Target;
    bool Move = false;
    TStrArray NotDeleted;
    TStrArray NotCopied;
    TStrArray ConflictSources;
    TStrArray ConflictTargets;
    TStrArray Copied;
    int32_t CopyFlags = 7; // 1 overwrite, 2 create the target folder, 4 keep the file date
    bool IncludeSubFolders = true;
    bool IncludeHidden = true;
    std::unique_ptr<TFileFinderObj> Finder;
    bool KeepFileDate = true;
    bool CreateFolders = true;
    // How the copier pauses between its attempts (a test may record it).
    std::function<void(int32_t Milliseconds)> Sleep;

private:
    bool search();
    void carryLinks(TStrArray &toDelete);
    void listLeftEntries(const std::string &folder);
    std::string targetOf(const std::string &file) const;
    void pause(int32_t milliseconds) const;
};

} // namespace zarnic::QRLDirCopyObjects
