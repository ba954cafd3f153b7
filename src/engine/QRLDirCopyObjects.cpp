/*
 * Copies or moves the files of one folder tree into another. A file finder lists the source's
 * files, each file goes to the same relative path under the target, OverwriteMode settles
 * conflicts with files already there, and links the finder passes over are carried as links
 * afterwards. A move deletes its sources only after every copy succeeded and the optional verify
 * passed, and then removes the source folder if nothing is left in it. Execute clears all result
 * lists first; CheckConflicts refills only the conflict pairs.
 */
#include "engine/QRLDirCopyObjects.h"

#include "base/ProgramEnd.h"
#include "base/QRLFileAndDirFuncs.h"
#include "base/QRLFileFinderObjects.h"
#include "base/SmallHelpers.h"
#include "engine/ExecutorFileHelpers.h"
#include "platform/EventLoopWait.h"

#include <filesystem>
#include <system_error>

namespace zarnic::QRLDirCopyObjects {

namespace ef = ExecutorFiles;

// A non-empty path gets a trailing slash, so targetOf can strip Source and append the rest to
// Target; an empty path stays empty, so Execute rejects it. ExtensionFilter and NameFilter point
// into the finder the object owns.
TDirCopyObj::TDirCopyObj(const std::string &Source, const std::string &Target, bool Move,
                         int32_t OverwriteMode, int32_t VerifyMode)
    : VerifyMode(VerifyMode), OverwriteMode(OverwriteMode),
      Source(Source.empty() ? Source : WithTrailingSlash(Source)),
      Target(Target.empty() ? Target : WithTrailingSlash(Target)), Move(Move),
      Finder(std::make_unique<TFileFinderObj>())
{
    ExtensionFilter = Finder->ExtensionFilter.get();
    NameFilter = Finder->NameFilter.get();
}

TDirCopyObj::~TDirCopyObj()
{
    NotDeleted.clear();
    NotCopied.clear();
    ConflictSources.clear();
    ConflictTargets.clear();
    Copied.clear();
}

void TDirCopyObj::pause(int32_t milliseconds) const
{
    // A Sleep callback set by the caller replaces the event-loop wait.
    if (Sleep)
        Sleep(milliseconds);
    else
        SleepKeepingEventsAlive(milliseconds);
}

bool TDirCopyObj::search()
{
    Finder->ClearResults();
    Finder->StartFolder = Source;
    Finder->SearchSubDirs = IncludeSubFolders;
    Finder->AddHiddenFiles = IncludeHidden;
    Finder->AddFiles = true;
    Finder->AddFolders = false;
    Finder->SortAscending = SortAscending;
    Finder->SortGroupByFolder = GroupByFolder;
    Finder->SetSortByDate(SortByDate);
    Finder->SetSortByName(SortByName);
    Finder->SetSortBySize(SortBySize);
    return Finder->Find();
}

std::string TDirCopyObj::targetOf(const std::string &file) const
{
    // Source is found anywhere in the path, not only at its start, and its first occurrence is
    // removed. With Source "/a/" and Target "/b/", "/a/x/f" gives "/b/x/f"; a path that does not
    // contain Source is appended whole.
    const size_t pos = file.find(Source);
    std::string relative = file;
    if (pos != std::string::npos)
        relative.erase(pos, Source.size());
    return Target + relative;
}

bool TDirCopyObj::Execute()
{
    NotDeleted.clear();
    NotCopied.clear();
    ConflictSources.clear();
    ConflictTargets.clear();
    Copied.clear();
    if (Source.empty() || Target.empty() || !ef::isFolder(Source))
        return false;
    // Copying a folder into itself would never end, and a move would delete what it copied.
    if (ef::isSameOrInside(Target, Source))
        return false;
    if (!ef::isFolder(Target)) {
        std::error_code ec;
        // The folder is checked again after a short pause, and a target that is still not a folder
        // ends the run.
        std::filesystem::create_directories(Target, ec);
        pause(50);
        if (!ef::isFolder(Target))
            return false;
    }
    CopyFlags = 1 | (KeepFileDate ? 4 : 0) | (CreateFolders ? 2 : 0);
    if (CreateFolders) {
        // Folders are made in the target before any file is copied, hidden ones included whatever
        // IncludeHidden says.
        TFileFinderObj folders(Source, true);
        folders.AddFiles = false;
        folders.AddFolders = true;
        folders.AddHiddenFiles = true;
        folders.Find();
        for (const std::string &folder : folders.FoundFolders) {
            std::error_code ec;
            if (!std::filesystem::is_symlink(folder, ec)) // links are never entered
                std::filesystem::create_directories(targetOf(folder), ec);
        }
    }
    if (!search())
        return false;
    const TStrArray files = Finder->FoundFiles;
    TStrArray toDelete;
    for (const std::string &file : files) {
        // The program is ending: what is copied stays, its sources too.
        if (ProgramEndRequested())
            return false;
        const std::string target = targetOf(file);
        bool copy = true;
        if (ef::isFile(target)) {
            // Mode 0 records the conflict and counts the file as not copied, and mode 1
            // overwrites. Mode 3 asks OnExists with overwrite preset to false, so an unset
            // callback skips the file. Mode 2 and any other value skip it without a record.
            switch (OverwriteMode) {
            case 0:
                ConflictSources.push_back(file);
                ConflictTargets.push_back(target);
                NotCopied.push_back(target);
                copy = false;
                break;
            case 1:
                break;
            case 3: {
                bool overwrite = false;
                if (OnExists)
                    OnExists(this, target, overwrite);
                copy = overwrite;
                break;
            }
            default:
                copy = false;
            }
        }
        if (!copy)
            continue;
        if (CopyFileWithOptions(file, target, false, CopyFlags)) {
            Copied.push_back(target);
            // Sources are only collected here and deleted after the loop, so a failed copy or
            // verify leaves every source in place.
            if (Move)
                toDelete.push_back(file);
        } else {
            NotCopied.push_back(target);
        }
    }
    // Links are carried after the files so that their sources join the same delete list.
    carryLinks(toDelete);
    // VerifyMode 1..3 passes 0..2 to CompareFolderTrees; a mismatch returns before anything is
    // deleted.
    if (VerifyMode >= 1 && VerifyMode <= 3 && !CompareFolderTrees(Source, Target, VerifyMode - 1))
        return false;
    // A move deletes nothing unless every file and link was copied; a source that still exists
    // after its removal goes into NotDeleted.
    if (Move && !toDelete.empty() && NotCopied.empty()) {
        for (const std::string &file : toDelete) {
            ef::removeEntry(file);
            if (ef::existsAtAll(file))
                NotDeleted.push_back(file);
        }
    }
    if (!NotCopied.empty() || !NotDeleted.empty())
        return false;
    if (!Move)
        return true;
    // Whatever is left keeps the source folder; the report names it.
    if (ef::countLeftEntries(Source) > 0) {
        listLeftEntries(Source);
        return false;
    }
    // The source folder is checked 100 ms after its removal; if it is still there, removal is
    // tried once more after 400 ms and checked again.
    ef::removeEntry(Source);
    pause(100);
    if (!ef::existsAtAll(WithoutTrailingSlash(Source)))
        return true;
    pause(400);
    ef::removeEntry(Source);
    pause(100);
    return !ef::existsAtAll(WithoutTrailingSlash(Source));
}

// The file search passes over links to folders and dangling links; they go as links, never
// followed, and one that cannot go is named among the entries not copied.
void TDirCopyObj::carryLinks(TStrArray &toDelete)
{
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::recursive_directory_iterator it(WithoutTrailingSlash(Source), ec), end;
    for (; !ec && it != end; it.increment(ec)) {
        std::error_code typeError;
        // Only links that do not resolve to a file are handled here: links to folders and dangling
        // links. The iterator does not follow folder links by default, so their contents are never
        // walked.
        if (!it->is_symlink(typeError) || ef::isFile(it->path().string()))
            continue;
        // A name starting with a dot counts as hidden.
        if (!IncludeHidden && it->path().filename().string().rfind('.', 0) == 0)
            continue;
        const std::string link = it->path().string();
        const std::string target = targetOf(link);
        // A link is copied only when nothing stands at its target. With OverwriteMode 2 an
        // existing target is skipped without a record; in any other mode it is listed as not
        // copied.
        if (!ef::existsAtAll(target) && ef::copyLink(link, target)) {
            Copied.push_back(target);
            if (Move)
                toDelete.push_back(link);
        } else if (!(OverwriteMode == 2 && ef::existsAtAll(target))) {
            NotCopied.push_back(target);
        }
    }
}

void TDirCopyObj::listLeftEntries(const std::string &folder)
{
    namespace fs = std::filesystem;
    std::error_code ec;
    for (fs::directory_iterator it(WithoutTrailingSlash(folder), ec), end; !ec && it != end;
         it.increment(ec)) {
        std::error_code typeError;
        // Real folders are walked into and only their entries are listed, so NotDeleted names each
        // leftover file or link, not the folders that hold them.
        if (!it->is_symlink(typeError) && it->is_directory(typeError))
            listLeftEntries(it->path().string());
        else
            NotDeleted.push_back(it->path().string());
    }
}

bool TDirCopyObj::CheckConflicts()
{
    // Searches with the current settings and lists every source file whose target already is a
    // file. The result is false when the search failed or any conflict was found; the other result
    // lists are left as they are.
    const bool found = search();
    const TStrArray files = Finder->FoundFiles;
    ConflictSources.clear();
    ConflictTargets.clear();
    bool result = found;
    for (const std::string &file : files) {
        const std::string target = targetOf(file);
        if (ef::isFile(target)) {
            ConflictSources.push_back(file);
            ConflictTargets.push_back(target);
            result = false;
        }
    }
    return result;
}

} // namespace zarnic::QRLDirCopyObjects
