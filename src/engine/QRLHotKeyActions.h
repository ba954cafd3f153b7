#pragma once

#include "base/QRLBasic.h"
#include "base/SmallArray.h"
#include "docs/FileSaver.h"
#include "docs/QRLDocINI.h"
#include "engine/ActionListChooserHost.h"
#include "engine/BoxList.h"
#include "platform/FileWriters.h"

#include <chrono>
#include <cstdint>
#include <ctime>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <tuple>
#include <unordered_map>
#include <utility>
#include <vector>

namespace zarnic {
class TKeyboardLayout;
class TProcessLauncher;
class TShellOpen;
class TClipboard;
class TDownloader;
class TPrinters;
class TKeyboardInput;
namespace QRLHotKeyObjects {
class THotKeyObj;
}
namespace QRLDirCopyObjects {
class TDirCopyObj;
}
class TFileManagerFolders;
class TWindowActivation;
class TWorkerHandBack;
} // namespace zarnic

namespace zarnic::QRLHotKeyActions {

// The action types by their stored numbers.
enum THotKeyActionType : int32_t {
    atOpenFileOrDir = 1,
    atCopyFileOrDir,
    atMoveFileOrDir,
    atRenameFileOrDir,
    atDeleteFileOrDir,
    atPrint,
    atOpenDirContent,
    atCopyDirContent,
    atMoveDirContent,
    atDeleteDirContent,
    atCreateDir,
    atCreateTextFile,
    atClipboardCopyFileOrDir,
    atClipboardMoveFileOrDir,
    atClipboardCopyDirContent,
    atClipboardMoveDirContent,
    atClipboardText,
    atClipboardPaste,
    atOpenURL,
    atDownloadURL,
    atRunProgram,
    atWait,
    // 23 names no action: a file holding it fails the syntax check.
    atInsertText = 24,
    atSimulateKeyboard,
    atSimulateMouse,
};

// The HotKey types by their stored numbers: a single list that runs at once ("one"), the
// chooser offering the lists ("multiple"), and the chooser with nested lists ("multiple_sf").
enum THotKeyType : int32_t {
    hktOne = 1,
    hktMultiple,
    hktMultipleSF,
};

struct THotKeyActionRec
{
    int32_t ActionType = 0;
    std::string Param;
    bool Active = false;
    int32_t FileFolderExists = 0; // 0 ask, 1 overwrite, 2 skip, 3 report as an error
};
// Most lists hold one action: it stands in the list record itself.
using THotKeyActionRecArr = TSmallArray<THotKeyActionRec, 1>;

// A number no other HotKey or action list made in this run carries. Indexes move with every
// add, delete, sort and reload; a window that holds a record across an event loop finds it
// again by this number, or learns that it is gone.
uint64_t NewRecordUid();

// What a list keeps of the file it was read from, in one word of the list record, as every list
// section of every file makes a record: the part after "|" of its section's name (nearly always
// "AL" and a number, held as that number), and what a newer version or a hand edit put into the
// list that this one does not understand, kept so that a save writes it back (action lines with
// the index of the action they stood before, and other keys with their stored values). The rare
// rest is held apart.
class THotKeyActionListKept
{
public:
    using TLines = std::vector<std::pair<size_t, std::string>>;
    using TKeys = std::vector<std::pair<std::string, std::string>>;

    THotKeyActionListKept() noexcept = default;
    THotKeyActionListKept(const THotKeyActionListKept &other);
    THotKeyActionListKept(THotKeyActionListKept &&other) noexcept
        : m_bits(std::exchange(other.m_bits, 0))
    {
    }
    THotKeyActionListKept &operator=(const THotKeyActionListKept &other);
    THotKeyActionListKept &operator=(THotKeyActionListKept &&other) noexcept;
    ~THotKeyActionListKept() { release(); }

    std::string SectionKey() const;
    bool SectionKeyIs(std::string_view text) const;
    void SetSectionKey(std::string_view text);

    const TLines &Lines() const { return parts() ? parts()->Lines : empty().Lines; }
    const TKeys &Keys() const { return parts() ? parts()->Keys : empty().Keys; }
    void AddLine(size_t beforeAction, std::string line);
    void SetKeys(TKeys keys);
    // Forgets the lines and keys; the section key stays.
    void Clear();

private:
    struct TParts
    {
        std::string SectionKey;
        TLines Lines;
        TKeys Keys;
    };
    static const TParts &empty();
    TParts *parts() const
    {
        return m_bits != 0 && (m_bits & 1) == 0
                   ? reinterpret_cast<TParts *>(static_cast<uintptr_t>(m_bits))
                   : nullptr;
    }
    TParts &ownParts();
    void dropIfEmpty();
    void release() noexcept;
    // 0: nothing; odd: only a section key "AL" and the number above the lowest bit; else the
    // TParts it owns.
    uint64_t m_bits = 0;
};

class TFileSectionReader;

struct THotKeyActionListRec
{
    std::string Name;
    THotKeyActionRecArr Actions;
    int32_t Parent = -1; // an earlier list of the same HotKey, or -1
    bool Active = true;
    THotKeyActionListKept Kept;
    uint64_t Uid = NewRecordUid();

    // The section key: the part after "|" of the name of the section the list was read from.
    std::string Key() const { return Kept.SectionKey(); }
    void SetKey(std::string_view key) { Kept.SetSectionKey(key); }
};
using THotKeyActionListRecArr = std::vector<THotKeyActionListRec>;

struct THotKeyRec
{
    std::string Name;
    int32_t VKMod = 0;
    int32_t VKKey = 0;
    bool Active = false;
    std::string StorageFolder;
    std::string FileName;
    int32_t HotKeyType = hktMultiple;
    THotKeyActionListRecArr ActionLists;
    int32_t ID = -1;
    std::vector<std::pair<std::string, std::string>> KeptKeys; // keys not understood, kept
    uint64_t Uid = NewRecordUid();
};
using THotKeyRecArr = std::vector<THotKeyRec>;

// A HotKey and one of its lists by their Uids (0 where none is held), kept by a window while
// its event loop runs.
struct TRecordUids
{
    uint64_t HotKey = 0;
    uint64_t ActionList = 0;
};

struct THotKeyActionsReplaceResult
{
    double Time = 0; // date-time value
    std::string Search;
    std::string Replace;
    int32_t Kind = 0; // 0 action parameters, 1 printer names
    int32_t Count = 0;
};
using THotKeyActionsReplaceResultArr = std::vector<THotKeyActionsReplaceResult>;

// The engine's language number and its texts, refilled on every language switch.
struct THotKeyActionsObjSprRec
{
    int32_t Language = 0;
    std::string StrError, StrFileNotFound, StrDirectoryNotFound, StrPlaceholderEmpty,
        StrParameterErroneous, StrOK, StrCancel, StrBack, StrTargetFolder, StrNoExplorerWindow,
        StrHotKeyNotRegistered, StrHotKeyInUse, StrNoActionList, StrNoActions, StrFailedToRename,
        StrFailedToCopy, StrFailedToMove, StrFailedToDelete, StrFailedToPrint, StrErrorReport,
        StrURLsMustStartWithHttp, StrFileNotCreated, StrDirectoryNotCreated, StrSourceNotOpened,
        StrFileExists, StrFolderExists, StrFileNotDeleted, StrDirectoryNotDeleted,
        StrFilesNotDeleted, StrFileNotCopied, StrFilesNotCopied, StrOpenFileOrDir, StrCopyFileOrDir,
        StrRenameFileOrDir, StrOpenDirContent, StrCopyDirContent, StrMoveDirContent,
        StrDeleteDirContent, StrOpenURL, StrDownloadURL, StrCreateDir, StrCreateTextFile,
        StrMoveFileOrDir, StrDeleteFileOrDir, StrPrintFileOrDirContent, StrClipboardCopyFileOrDir,
        StrClipboardMoveFileOrDir, StrClipboardText, StrClipboardCopyDirContent,
        StrClipboardMoveDirContent, StrClipboardPaste, StrRunProgram, StrInsertText,
        StrSimulateKeyboard, StrSimulateMouse, StrWait;
    // "<X>" and "<Y>" a HotKey's name and file, "<Z>" the key combination, "<V>" and "<W>" the
    // name and file of the HotKey that holds it.
    std::string StrSharedCombination =
        "The HotKey \"<X>\" in the file \"<Y>\" has the same key combination (<Z>) as the "
        "HotKey \"<V>\" in the file \"<W>\". It stays in its file as it is, but it is not "
        "registered.";
    // Ends a box that lists only its first notes; "<N>" how many more there are.
    std::string StrMoreNotListed = "And <N> more like these, not listed here.";
    // Ends the names of one file's HotKeys where a box cuts them; "<N>" how many more.
    std::string StrMoreHotKeysNotListed = "And <N> more HotKeys of this file, not listed here.";
    // "<X>" the file, "<Y>" one of the three reasons.
    std::string StrNotWrittenInto =
        "The HotKey file \"<X>\" has content that Zarnic cannot read, so nothing is written "
        "into it: <Y>";
    std::string StrReasonByteOrderMark = "it is saved as UTF-16 or UTF-32, not as UTF-8.";
    std::string StrReasonNulBytes = "it holds NUL bytes.";
    std::string StrReasonNoSection = "it holds no section.";
    // "<N>" the line's number, "<X>" the file, "<Y>" the line.
    std::string StrNotAHeader =
        "Line <N> of the HotKey file \"<X>\" begins with \"[\" but is not a section header (a "
        "header is a name in brackets and nothing else), so the keys below it belong to the "
        "section above it: <Y>";
    std::string StrNoWriteAccess = "Possibly, the program does not have write access to the folder.";
    // Leads the files that exist and could not be written.
    std::string StrSavingFailed = "Saving Failed";
    // Then the files, each with the names of its HotKeys changed or deleted here.
    std::string StrChangesDropped =
        "These changes could not be saved and are given up, as the HotKey files are read again:";
    // Closes a box of saves that failed or wait: nothing of those changes is given up.
    std::string StrChangesHeld =
        "These changes are kept and saved as soon as the file can be written.";
    // In its place while a held change is not on disk: an end of Zarnic loses it.
    std::string StrChangesHeldWhileRunning =
        "These changes are kept while Zarnic runs and saved as soon as the file can be written; "
        "they could not be kept on disk for a later start.";
    // Leads the changes kept by an earlier run that a start leaves kept as they are, each with
    // its file, why, and the names of its HotKeys.
    std::string StrKeptChangesWait =
        "Kept from an earlier run and not put in yet; these changes stay kept and are put in once "
        "they can be, when the HotKey files are read again or at a later start:";
    // "<X>" the HotKey kept, "<Z>" its key combination, "<V>" and "<W>" the HotKey and file that
    // hold the combination now.
    std::string StrReasonCombinationTaken =
        "The HotKey \"<X>\" waits: its key combination (<Z>) is taken by the HotKey \"<V>\" in "
        "the file \"<W>\".";
    // The caption of the questions about kept changes: the program's own word for a question.
    std::string StrConfirmation = "Confirmation";
    // Heads the question below: it promises no later start, as the change may be let go.
    std::string StrKeptChangeAsks = "Kept from an earlier run and not put in yet:";
    // Asked under a kept change whose HotKey file is not there, with the buttons below.
    std::string StrLetGoQuestion =
        "Keep this change until its file is back, or let it go? A change let go is removed and "
        "never put in.";
    std::string StrLetGo = "Let It Go";
    std::string StrKeepIt = "Keep It";
    // Asked once under the kept changes of a start whose HotKey files are not there, with the
    // three buttons below: all at once, or each with the question above.
    std::string StrLetGoAllQuestion =
        "Keep these changes until their files are back, or let them all go? You can also decide "
        "for each change on its own. A change let go is removed and never put in.";
    std::string StrLetAllGo = "Let All Go";
    std::string StrOneByOne = "One by One";
    std::string StrKeepAll = "Keep All";
    // Leads the changes let go whose kept copies stay, each with the reason below.
    std::string StrLetGoFailed =
        "These changes could not be let go, as their kept copies could not be removed. They are "
        "not put in while Zarnic runs, and the next start asks about them again:";
    // "<X>" the kept copy, "<Y>" why, as the system says it.
    std::string StrReasonNotRemoved = "The kept copy \"<X>\" could not be removed: <Y>";
    // In place of "The file is missing." where the HotKey stands in another file now: "<X>" the
    // HotKey, "<Y>" that file.
    std::string StrReasonHotKeyElsewhere =
        "The file is not there; the HotKey \"<X>\" is in the file \"<Y>\".";
    // Leads the kept changes set aside at a start, each with its file, where its text is and a
    // line per HotKey.
    std::string StrKeptPassedOver =
        "Kept from an earlier run and not put in: the HotKey was changed in its file after the "
        "change was kept (renamed, moved to another key, edited or deleted there), so the file "
        "keeps the HotKey as it is now:";
    // "<X>" the copy that holds the kept change.
    std::string StrKeptSetAside = "The kept change is in \"<X>\" for 30 days, then removed.";
    // "<X>" the HotKey as the change found it, "<V>" and "<Z>" its name and key combination as
    // the change made them.
    std::string StrKeptChangedTo = "The HotKey \"<X>\": the kept change made it \"<V>\" on <Z>.";
    std::string StrKeptDeletedIt = "The HotKey \"<X>\": the kept change deleted it.";
    // "<X>" the HotKey file; then the names of the HotKeys that came in with the change.
    std::string StrKeptIntoNewFile =
        "A change kept from an earlier run for the HotKey file \"<X>\", which was not there, "
        "was put into the new file of that name made here. With it, the file holds these "
        "HotKeys too:";
    // "<X>" why, as the system says it.
    std::string StrReasonKeptUnreadable = "The kept changes cannot be read: <X>";
    // Leads the files whose save waits, each with why.
    std::string StrSaveWaits = "Not saved yet:";
    std::string StrReasonBeingWritten = "The file is being written by another program.";
    std::string StrReasonOpenBy = "It is open for writing in: <X>";
    std::string StrReasonFileNotWritable =
        "The file cannot be written: it is read-only or belongs to another user.";
    std::string StrSavedOwnNameOnly =
        "Saved under this name only. Its other names (hard links) could not take the change and "
        "still hold the version before it:";
    std::string StrOtherNamesCut =
        "The file's other names hold a copy cut short by the failed write; the version before "
        "the change could not be put back.";
    std::string StrFileCut = "The file was cut short by the failed write; the version before the "
                             "change could not be put back.";
    std::string StrReasonEmpty = "The file is empty.";
    std::string StrReasonMissing = "The file is missing.";
    // "<X>" the folder.
    std::string StrReasonFolderMissing = "The folder \"<X>\" is missing.";
    // Then the files, each with the names of its HotKeys.
    std::string StrSavedChangesLost =
        "These changes were saved, but the HotKey file was written again outside of Zarnic "
        "without them:";
    // Then the files, each with the names of its HotKeys whose changes are not saved.
    std::string StrQuitLosesChanges =
        "These changes could not be saved and are lost when Zarnic ends now:";
    std::string StrQuitAnyway = "End Zarnic anyway?";
    // Why a file the program keeps for itself (a held change, the combination holders) was
    // passed over at the start.
    std::string StrReasonNotAFile = "It is not an ordinary file, but a folder, a pipe or a device.";
    std::string StrReasonTooLarge = "It is larger than any such file Zarnic writes.";
    std::string StrReasonNotWhole =
        "It is not whole: it was cut short or changed outside of Zarnic.";
    // "<X>" the name it is kept under now; removed at a start 30 days later.
    std::string StrKeptAside = "The change it holds is not taken up; the file is kept as \"<X>\" "
                               "for 30 days, then removed.";
    // "<X>" the file the change is for.
    std::string StrReasonNotInStorage =
        "It holds a change to \"<X>\", which is not a HotKey file in the storage folders; the "
        "change is not taken up and the file stays where it is.";
    // "<X>" the folders.
    std::string StrHoldersElsewhere =
        "Some of its lines name HotKey files in folders that are no storage folders now: <X>. "
        "Their key combinations are no longer kept for them. If you want those HotKeys, add the "
        "folder to the storage folders in the settings; otherwise nothing needs to be done.";
    // "<X>" the HotKey file; then the names of its HotKeys the change was for.
    std::string StrKeptChangeLost = "It held a change to the HotKey file \"<X>\", which is lost; "
                                    "make it again in Zarnic for these HotKeys:";
    // "<X>" the folders.
    std::string StrHoldersUnreachable =
        "Some of its lines name HotKey files in folders that cannot be reached now (a drive that "
        "is not mounted, or a folder moved or removed): <X>. Their key combinations are no "
        "longer kept for them, so a HotKey of another file may take them. If the folder was "
        "moved, add its new place to the storage folders in the settings; once it can be "
        "reached, check in the list of HotKeys that its HotKeys are registered.";
    // "<X>" the HotKey file, "<Y>" the copy of the other side's version.
    std::string StrOutsideEditsKept =
        "The HotKey file \"<X>\" was changed outside of Zarnic, also in a HotKey that was "
        "changed here. The change made here has been saved; the file as it was changed outside "
        "has been kept as \"<Y>\".";
};

// One entry of the action editor's list of types.
struct THotKeyActionDescriptionRec
{
    std::string Name;
    int32_t ID = 0;
    std::string Description;
};
using THotKeyActionDescriptionRecArr = std::vector<THotKeyActionDescriptionRec>;

// What the " > "-separated parts of a parameter name. Kinds: 2 folder, 3 file or folder,
// 4 text or name, 5 web address, 6 printer name, 0 no such part.
struct THotKeyActionParamLayout
{
    bool CheckPaths = false;
    int32_t PartCount = 1;
    int32_t PartKind1 = 0;
    int32_t PartKind2 = 0;
    int32_t PartKind3 = 0;
};

// Kinds of ShowActionError; the numbers are fixed.
enum THotKeyActionErrorKind : int32_t {
    aeFileOrFolderNotFound = 1,
    aeFolderNotFound = 2,
    aeFolderNotCreated = 3,
    aeFileNotCreated = 4,
    aeSourceNotOpened = 5,
    aeFileExists = 6,
    aeFolderExists = 7,
    aeCopyFailed = 8,
    aeMoveFailed = 9,
    aeRenameFailed = 10,
    aeDeleteFailed = 11,
    aePrintFailed = 12,
    aeNoHttpAddress = 13,
};

// The platform services through which the executor acts. An action whose service is missing
// fails as if the service had refused it.
struct TActionServices
{
    TProcessLauncher *Launcher = nullptr;
    TShellOpen *Shell = nullptr;
    TClipboard *Clipboard = nullptr;
    TDownloader *Downloader = nullptr;
    TPrinters *Printers = nullptr;
    TKeyboardInput *Keyboard = nullptr;
    // The executor's waits; empty: waits that keep the event loop running.
    std::function<void(int32_t Milliseconds)> Sleep;
    // Removes a file, a link or a folder tree; true when nothing is left. Empty: the real one.
    std::function<bool(const std::string &Path)> RemoveEntry;
    // Who holds a HotKey file open for writing; empty: nobody is ever seen.
    TFileWritersLook FileWriters;
    // Whether anyone does, without a walk of every process; empty or unknown: FileWriters tells.
    TOpenForWritingLook OpenForWriting;
};

// What one run of an action list has produced and collected so far.
struct TActionRunState
{
    TStrArray RunFiles;
    TStrArray RunFolders;
    TStrArray ClipTexts;
    TStrArray ClipCopyFiles;
    TStrArray ClipCutFiles;
};

class ActionRunner;
class TPrintJobs;

using THotKeyOrder = int8_t;       // 0 unsorted, 1 by name, 2 by key combination
using THotKeyStorageType = int8_t;
// How the HotKeys are spread over files: all in one, one per HotKey named by its key
// combination, one per HotKey named by its name.
constexpr THotKeyStorageType hstOneFile = 1;
constexpr THotKeyStorageType hstFilePerKeyCombination = 2;
constexpr THotKeyStorageType hstFilePerName = 3;

class TActionListWindow;

// All HotKeys with their action lists and actions. Everything is addressed by array index; an
// index stays valid until the next operation that adds, deletes or sorts that array. Invalid
// indexes change nothing and give -1 or false. Runs on the GUI thread only.
class THotKeyActionsObj : public TActionListChooserHost
{
public:
    // The engine registers its HotKeys through HotKeyObj and takes over its OnHotKey; both
    // services must outlive the engine.
    THotKeyActionsObj(QRLHotKeyObjects::THotKeyObj &HotKeyObj, const TKeyboardLayout &Layout);
    // The same with the services the executor acts through; they must outlive the engine.
    THotKeyActionsObj(QRLHotKeyObjects::THotKeyObj &HotKeyObj, const TKeyboardLayout &Layout,
                      const TActionServices &Services);
    THotKeyActionsObj(const THotKeyActionsObj &) = delete;
    THotKeyActionsObj &operator=(const THotKeyActionsObj &) = delete;
    ~THotKeyActionsObj() override;

    // ---- HotKeys ----
    // The index of the stored HotKey, after the re-sort when one happens.
    int32_t AddHotKey(int32_t VKMod, int32_t VKKey, const std::string &Name, bool Active,
                      int32_t HotKeyType, const std::string &StorageFolder);
    bool UpdateHotKey(int32_t Index, int32_t VKMod, int32_t VKKey, const std::string &Name,
                      bool Active, int32_t HotKeyType, const std::string &StorageFolder);
    bool DeleteHotKey(int32_t Index);
    bool DeleteHotKeyWithQuestion(int32_t Index, const std::string &Caption,
                                  const std::string &Question, const std::string &YesCaption,
                                  const std::string &NoCaption);
    int32_t IndexOfKeyCombination(int32_t VKMod, int32_t VKKey) const;
    bool KeyCombinationExists(int32_t VKMod, int32_t VKKey) const;
    int32_t IndexOfHotKeyID(int32_t ID) const;
    // Where the HotKey or list with this Uid stands now; -1 when it is gone.
    int32_t IndexOfHotKeyUid(uint64_t Uid) const;
    int32_t IndexOfActionListUid(int32_t HotKeyIndex, uint64_t Uid) const;
    // The Uids of the HotKey and list at these indexes; 0 for an index that names none.
    TRecordUids RecordUidsAt(int32_t HotKeyIndex, int32_t ActionListIndex = -1) const;
    // Where the records held stand now (ActionListIndex -1 when no list is held); false when
    // one of them is gone.
    bool FindRecords(const TRecordUids &Uids, int32_t &HotKeyIndex,
                     int32_t &ActionListIndex) const;
    int32_t CountHotKeysInFile(const std::string &FileName) const;
    std::string GetKeyCombinationText(int32_t Index) const;
    int32_t Count() const { return static_cast<int32_t>(HotKeys.size()); }
    bool IsValidHotKeyIndex(int32_t Index) const;

    // ---- Action lists ----
    int32_t AddEmptyActionList(int32_t HotKeyIndex);
    int32_t AddActionList(int32_t HotKeyIndex, const std::string &Name, bool Active);
    bool UpdateActionList(int32_t HotKeyIndex, int32_t ActionListIndex, const std::string &Name,
                          bool Active);
    bool DeleteActionList(int32_t HotKeyIndex, int32_t ActionListIndex);
    bool DeleteActionListWithQuestion(int32_t HotKeyIndex, int32_t ActionListIndex,
                                      const std::string &Caption, const std::string &Question,
                                      const std::string &YesCaption, const std::string &NoCaption);
    // False, changing nothing, unless NewOrder names every list once, in a pre-order in which
    // each parent comes before its children.
    bool RearrangeActionLists(int32_t HotKeyIndex, int32_t ActionListIndex,
                              const TIntIDParentArray &NewOrder);
    bool HasChildActionLists(int32_t HotKeyIndex, int32_t ActionListIndex) const;
    int32_t ActionListCount(int32_t HotKeyIndex) const;
    bool IsValidActionListIndex(int32_t HotKeyIndex, int32_t ActionListIndex) const;

    // ---- Actions ----
    int32_t AddActionToList(THotKeyActionListRec &List, int32_t ActionType,
                            const std::string &Param, bool Active, int32_t FileFolderExists);
    int32_t AddActionRecToList(THotKeyActionListRec &List, const THotKeyActionRec &Action);
    int32_t AddAction(int32_t HotKeyIndex, int32_t ActionListIndex, int32_t ActionType,
                      const std::string &Param, bool Active, int32_t FileFolderExists);
    int32_t AddActionRec(int32_t HotKeyIndex, int32_t ActionListIndex,
                         const THotKeyActionRec &Action);
    bool UpdateAction(int32_t HotKeyIndex, int32_t ActionListIndex, int32_t ActionIndex,
                      int32_t ActionType, const std::string &Param, bool Active,
                      int32_t FileFolderExists);
    bool SetActions(int32_t HotKeyIndex, int32_t ActionListIndex,
                    const THotKeyActionRecArr &Actions);
    int32_t ActionCount(int32_t HotKeyIndex, int32_t ActionListIndex) const;

    // ---- Files ----
    // Loads every HotKey file of every storage location; a file reached through two locations
    // is loaded once. Always true.
    bool LoadFromStorageLocations();
    // The HotKey files that an end of the program, asked for while they loaded, cut short or
    // left unread, in load order; they are left as they are. Empty unless such an end came.
    const TStrArray &NotLoadedAtEnd() const { return m_notLoadedAtEnd; }
    // Forgets every HotKey (unregistered, its file left alone) and loads the storage locations
    // anew, as a start would. A HotKey that comes back from the same file with the same name
    // and combination keeps its Uid, and so do its lists that come back under the same name
    // and parent.
    bool ReloadFromStorageLocations();
    // The same reload with the files listed and read off the GUI thread, which goes on answering
    // meanwhile: the HotKeys change only when ApplyReload takes the read in. A call while a read
    // runs reads again once it is back, and that older read is dropped.
    void StartReload();
    // Whether a read of StartReload runs or waits for ApplyReload.
    bool ReloadPending() const { return m_reloadRunning || m_reloadJob != nullptr; }
    // Takes in the read that came back, in one step: the HotKeys, their registrations and what
    // the engine knows of the files. False when there is none, or when the engine wrote a file
    // or the storage locations changed since the read began: then a new read has started.
    bool ApplyReload();
    // Called from the event loop when a read has come back with something to take in; the owner
    // calls ApplyReload once no window holds an index. Empty: taken in at once.
    std::function<void()> reloadReady;
    // Reads a HotKey file's text for a load and for a reload's read, the latter off the GUI
    // thread: it must hold nothing of the engine. Raises EFileError. Empty: the file as UTF-8.
    std::function<std::string(const std::string &FileName)> readHotKeyFileText;
    // Called when a save of a HotKey file has its new copy ready, right before the file is
    // looked at again and replaced. Empty: nothing.
    std::function<void(const std::string &FileName)> beforeReplacingHotKeyFile;
    // False for a missing, empty or unreadable file. An unreadable file is never saved over.
    // A HotKey on a combination already loaded stays in its file, unregistered; the person is
    // told once.
    bool LoadHotKeyFile(const std::string &FileName);
    // One line per HotKey of the files as last read that is left out for its combination.
    TStrArray SharedCombinations() const;
    // The N of an "actions|N" key; -1 for any other key.
    static int64_t actionKeyNumber(std::string_view Name);
    bool ReadActionListSection(const std::string &Section, const TDocINI &INI,
                               THotKeyActionListRec &List) const;
    // False for a line without two "|" or with a name that is no action type.
    bool ParseActionLine(const std::string &Line, THotKeyActionRec &Action) const;
    // "" for invalid indexes.
    std::string GetActionLine(int32_t HotKeyIndex, int32_t ActionListIndex,
                              int32_t ActionIndex) const;
    std::string GetHotKeyFileName(const std::string &Folder, int32_t Index) const;
    // Whether a HotKey file of the storage locations was changed, added or removed by someone
    // else since the engine last read or wrote it, or holds such a change that a save wrote
    // onto and the HotKeys do not show yet: then the storage locations want reading again.
    bool HotKeyFilesChangedOutside() const;
    // The same told by the files' sizes, times and presence alone, reading none of them: a file
    // rewritten with the same bytes counts as changed.
    bool HotKeyFilesMayHaveChangedOutside() const;
    // The HotKey files the engine has read or written and that exist.
    TStrArray KnownHotKeyFiles() const;
    // Saves go through the document's safe save; a failure leaves the old file and gives false.
    // Every change whose save fails is told in one box, when the change is done. A change that
    // cannot be saved is held, never given up: it is saved once the file can take it.
    bool SaveHotKey(int32_t Index);
    // Where the file that held each combination is kept between runs: at the next start that
    // file's HotKey holds it again while the file still names it, though another file that
    // appeared meanwhile (a sync tool's conflict copy) loads first. Empty: not kept.
    std::string CombinationHoldersFile;
    // Tries the held changes again, telling nothing; true when none is held any more.
    bool SaveHeldChanges();
    // The same, for a retry from time to time: a held file is tried again only once it, its
    // folder or the room beside it moved, or once it may be still or its writer gone.
    bool RetryHeldChanges();
    bool ChangesHeld() const { return !m_unsavedFiles.empty(); }
    // Where each held change is kept from the moment it is held until it is saved, so that an
    // end the person did not choose (a logout, a signal, a lost display) does not lose it.
    // Empty: not kept.
    std::string HeldChangesFolder;
    // The names of the processes writing a file a save waits for are looked for on a thread of
    // their own, and that change's box is told once they come back: beside many processes the
    // walk takes a second. Needs the GUI thread's event loop; off: named before the box.
    bool NameWritersAside = false;
    // The changes kept there by an earlier run, put back onto their files' HotKeys and saved as
    // any change is; what cannot be saved yet stays held and is told.
    void TakeUpHeldChanges();
    // The person chose to end without them.
    void ForgetHeldChanges();
    // Every held change is kept there for the next start.
    bool HeldChangesKept() const;
    // A line per file with held changes: the file, then the names of its HotKeys changed or
    // deleted here, each on a line of its own.
    TStrArray HeldChanges() const;
    // A box's list of files or HotKeys, cut to a screenful.
    TBoxList BoxList(bool BlankBetween = true) const
    {
        return TBoxList(Texts.StrMoreNotListed, Texts.StrMoreHotKeysNotListed, BlankBetween);
    }
    // Called when a change is held; the owner calls SaveHeldChanges from time to time until
    // none is held.
    std::function<void()> changesHeld;
    // How long a file changed outside must have stood still before a save writes onto it.
    int32_t StillMs = 1000;
    bool SaveHotKeyFile(const std::string &FileName);
    void WriteActionListSection(int32_t HotKeyIndex, int32_t ActionListIndex, TDocINI &INI,
                                const std::string &Section) const;
    bool ExportActionList(int32_t HotKeyIndex, int32_t ActionListIndex,
                          const std::string &FileName);
    // The lists of an action-list file, one per section; empty for a missing file.
    THotKeyActionListRecArr readActionListFile(const std::string &FileName) const;
    std::string actionLineOf(const THotKeyActionRec &Action) const;
    // Clipboard text of actions: one action line per action, joined by CR LF; line breaks inside
    // a parameter are escaped as in the files.
    std::string actionsClipboardText(const THotKeyActionRecArr &Actions) const;
    // Pasted lines, also lines copied from a HotKey file; lines that are no action are skipped.
    THotKeyActionRecArr actionsFromClipboardText(const std::string &Text) const;

    // ---- Action types ----
    // An action type or name that no table row covers shows an internal note in the string box
    // and gives the neutral result ("UNKNOWN", 0, "", the default layout, not valid).
    std::string ActionTypeToName(int32_t ActionType) const;
    int32_t ActionTypeFromName(const std::string &Name) const;
    std::string GetActionDescription(int32_t ActionType) const;
    // The types the action editor offers, 1 to 22, in ascending order.
    THotKeyActionDescriptionRecArr GetActionDescriptions() const;
    THotKeyActionParamLayout GetActionParamLayout(int32_t ActionType) const;
    bool CheckActionSyntax(int32_t ActionType, const std::string &Param) const;

    // ---- Error boxes ----
    // One error box for a failed action when the kind's switch allows it; unknown kinds are
    // always shown, with an empty body. The caller counts the error itself.
    void ShowActionError(int32_t ActionType, const std::string &Param, int32_t Kind,
                         const std::string &Path) const;
    // Shown unconditionally; callers test ShowErrorMessageErroneousParameter first.
    void ShowErroneousParameterMessage(int32_t ActionType, const std::string &Param) const;

    // ---- Executor ----
    // Runs the list's actions in order. True when the run reached the end and the last
    // performed action had no failure. A call while a run is in progress (a HotKey pressed
    // during a wait) starts nothing and gives false. Begins, when given, is asked once as the run
    // starts and stands for the end check before its first action: false runs nothing. What the
    // caller marks there as begun then cannot be cut by an end before anything of it ran.
    bool RunActionList(THotKeyActionListRec List, const std::function<bool()> &Begins = {});
    bool RunInProgress() const { return m_runInProgress; }
    // Called after every run that RunActionList started, once it is no longer in progress.
    std::function<void()> runFinished;
    // Called when a save found its file changed by someone else and wrote its change onto
    // what is there now; the HotKeys lack the other side's changes until they are read again.
    std::function<void()> filesChangedOutside;
    // Called when a reload left files unread because someone was still writing them: the owner
    // asks for another reload once Ms have passed.
    std::function<void(int32_t Ms)> lookAgainIn;
    // Replaces the run placeholders ("%LASTFILE%" ...) in Param, ignoring case; returns how
    // many of them were empty (each shown in a box when ShowMessages and the switch allow).
    int32_t ExpandPlaceholders(std::string &Param, const TActionRunState &State,
                               bool ShowMessages) const;
    // Mode 0 the sources as they are, 1 folders replaced by their contents, 2 (printing)
    // files kept and folders replaced by the files in them. Appends to Items; false when an
    // error box was due and the action must not run.
    bool ExpandSourceItems(int32_t ActionType, const std::string &SourcePart, int32_t Mode,
                           bool CheckExistence, TStrArray &Items) const;
    // Address and file pairs of a download list; false (error box shown) for an address that
    // is not http:// or https://.
    bool ParseDownloadParam(int32_t ActionType, const std::string &DownloadPart,
                            const std::string &TargetFolder, TOldNewStrArray &Pairs) const;
    // The folder copier's question when a target file exists (file-exists mode "ask").
    void AskOverwrite(QRLDirCopyObjects::TDirCopyObj *Sender, const std::string &TargetName,
                      bool &Overwrite) const;

    // ---- Key press ----
    // A press that comes while a list runs waits and is handled after it, behind the presses
    // before it; the HotKeys of the chooser do nothing while it or its list is busy.
    void HotKeyPressed(QRLHotKeyObjects::THotKeyObj *Sender, int32_t HotKeyID);
    // Handles the waiting presses in the order pressed, each once the one before has ended;
    // nothing while a list runs or pressesWait holds them back. The program calls it when a
    // run has ended.
    void RunWaitingPresses();
    // Whether presses wait, or RunWaitingPresses is handling one.
    bool PressesWaiting() const { return !m_waitingPresses.empty() || m_handlingWaitingPress; }
    bool HandlingWaitingPress() const { return m_handlingWaitingPress; }
    // While this answers true, presses wait as they do during a run: the program's own lists
    // that are about to run.
    std::function<bool()> pressesWait;

    // ---- Settings with setters ----
    THotKeyOrder HotKeyOrder() const { return m_hotKeyOrder; }
    void SetHotKeyOrder(THotKeyOrder Value);
    const TStrArray &HotKeyStorageLocations() const { return m_hotKeyStorageLocations; }
    void SetHotKeyStorageLocations(const TStrArray &List);
    const std::string &FileExtensionHotKeys() const { return m_fileExtensionHotKeys; }
    void SetFileExtensionHotKeys(const std::string &Ext);
    const std::string &FileExtensionActionLists() const { return m_fileExtensionActionLists; }
    void SetFileExtensionActionLists(const std::string &Ext);
    int32_t LastHotKeyPressed() const { return m_lastHotKeyPressed; }

    const TKeyboardLayout &keyboardLayout() const { return m_layout; }

    // ---- Replacements ----
    // Kind 0 replaces Search in every parameter, kind 1 the printer of print actions. HotKeyIndex
    // and ActionListIndex -1 mean all. The number of actions changed; 0 for any other kind.
    int32_t ReplaceInActions(int32_t HotKeyIndex, int32_t ActionListIndex,
                             const std::string &Search, const std::string &Replace,
                             bool IncludeChildLists, int32_t Kind);
    // Indexes is emptied, then gets the list (IncludeSelf) and its children or all descendants
    // in pre-order; stays empty for invalid indexes.
    void GetChildActionLists(int32_t HotKeyIndex, int32_t ActionListIndex, bool IncludeSelf,
                             bool DirectChildrenOnly, TIntArray &Indexes) const;
    // Rows "search;replace;kind" of a CSV file, applied in order; the total changed, 0 for a
    // missing file. Rows with other than three cells or a non-numeric kind are skipped.
    int32_t ApplyReplacementsFromFile(int32_t HotKeyIndex, int32_t ActionListIndex,
                                      const std::string &FileName,
                                      THotKeyActionsReplaceResultArr &Results);
    std::string GetStartupReplacementsFileName() const;
    static int32_t AddReplaceResult(THotKeyActionsReplaceResultArr &Results,
                                    const std::string &Search, const std::string &Replace,
                                    int32_t Kind, int32_t Count);
    static int32_t ReplaceKindFromNumber(int32_t N);

    // ---- The press road and the chooser ----
    // Shows the chooser and runs the list picked in it; false when nothing ran, also while the
    // chooser is open or a list is running.
    bool ShowActionListWindow(int32_t HotKeyIndex);
    // Runs one list with the current TargetDir; false for invalid indexes.
    bool ExecuteActionList(int32_t HotKeyIndex, int32_t ActionListIndex);
    bool HotKeyNeedsTargetDir(int32_t HotKeyIndex, bool OnlyActive) const;
    bool ActionListNeedsTargetDir(int32_t HotKeyIndex, int32_t ActionListIndex,
                                  bool OnlyActive) const;
    // Where the folders of open file-manager windows come from; none without it. Must outlive
    // the engine.
    void SetFileManagerFolders(TFileManagerFolders *Folders) { m_fileManagerFolders = Folders; }
    TFileManagerFolders *fileManagerFolders() const { return m_fileManagerFolders; }
    // Server time of the press being handled (0 outside a press); the chooser raises itself
    // with it.
    uint32_t pressTime() const { return m_pressTime; }
    // Raises the chooser past the window manager's focus-stealing prevention; Qt's own
    // activation without it. Must outlive the engine.
    void SetWindowActivation(TWindowActivation *Windows) { m_windows = Windows; }
    // ---- The chooser's view of the engine ----
    std::string ChooserTitle(int32_t HotKeyIndex) const override;
    std::vector<TChooserList> ChooserLists(int32_t HotKeyIndex) const override;
    TChooserTexts ChooserTexts() const override;
    bool ChooserNeedsTargetDir(int32_t HotKeyIndex) const override;
    TFileManagerFolders *ChooserFolders() const override { return m_fileManagerFolders; }
    TWindowActivation *ChooserWindows() const override { return m_windows; }
    bool ChooserBusy() const override { return RunInProgress(); }
    void RunChosenList(int32_t HotKeyIndex, int32_t ListIndex,
                       const std::string &Folder) override;
    // The folder choice of a type "one" HotKey: the confirmed text or kNulText on cancel.
    // Empty: the run-time editable combo dialog.
    std::function<std::string(const std::string &Caption, const std::string &Prompt,
                              const std::string &OKCaption, const std::string &CancelCaption,
                              const std::string &Preset, const TStrArray &Items)>
        inputComboBox;
    // Shows the chooser modally and returns its modal result. Empty: exec().
    std::function<int32_t(TActionListWindow &Window)> showChooser;

private:
    struct TWaitingPress
    {
        int32_t HotKeyID = -1;
        uint32_t PressTime = 0;
    };

    void handlePress(int32_t hotKeyIndex, uint32_t pressTime);
    bool pressMustWait() const;
    void runTypeOne(int32_t hotKeyIndex);
    bool listRunning() const;
    std::string askFolder(const std::string &preset, const TStrArray &items) const;

    TFileManagerFolders *m_fileManagerFolders = nullptr;
    TWindowActivation *m_windows = nullptr;
    uint32_t m_pressTime = 0;
    std::deque<TWaitingPress> m_waitingPresses;
    bool m_handlingWaitingPress = false;

public:
    // ---- Message seams ----
    // Where the engine's boxes go: modal Qt message boxes unless replaced (tests record them).
    // The string box carries internal notes; the error box has an error icon and one OK button.
    std::function<void(const std::string &Text)> stringBox;
    std::function<void(const std::string &Caption, const std::string &Text)> errorBox;
    // Whether the person lets a waiting kept change go: true for the first caption, false for
    // the second (Enter, Esc, closed). Empty: the run-time question box.
    std::function<bool(const std::string &Caption, const std::string &Text,
                       const std::string &LetGoCaption, const std::string &KeepCaption)>
        letGoQuestion;
    // The same for all the waiting kept changes of a start at once, where more than one waits:
    // KeepAll for Enter, Esc and closing. Empty: the run-time question box.
    enum class TLetGoAnswer { KeepAll, LetAllGo, OneByOne };
    std::function<TLetGoAnswer(const std::string &Caption, const std::string &Text,
                               const std::string &LetAllGoCaption,
                               const std::string &OneByOneCaption,
                               const std::string &KeepAllCaption)>
        letGoAllQuestion;
    // The overwrite question with a check box to remember the answer: 6 yes, 7 no, 10 yes
    // remembered, 9 no remembered, 2 closed.
    std::function<int32_t(const std::string &FileName, const std::string &CaptionAddition)>
        askOverwriteRemember;
    // The detailed report of a failed folder copy: a memo with one button.
    std::function<void(const std::string &Caption, const std::string &Text,
                       const std::string &OKCaption)>
        reportBox;
    // Every box and note is also written to standard error, also when a person sees it.
    bool echoToStandardError = false;

    // ---- State ----
    THotKeyRecArr HotKeys;
    QRLHotKeyObjects::THotKeyObj &HotKeyObj;
    THotKeyActionsObjSprRec Texts;
    bool Loading = false;
    bool ActionListWindowOpen = false;
    int32_t RunningActionType = 0;
    // Files that could not be read or parsed at all, each once, in the order met (also
    // written to standard error when met).
    TStrArray UnreadFiles;
    // Those found so since the last call, a line each: the file, and after ": " why when its
    // content is what cannot be read. A file is named again only once it was found in another
    // state: read well meanwhile, or with other bytes.
    TStrArray TakeUnreadFilesToTell();
    // Failures counted by the last RunActionList over all its actions.
    int32_t LastRunErrorCount = 0;
    // Error boxes and internal notes shown (or, with nobody to answer, written to standard
    // error) since the engine was made.
    int32_t ErrorMessageCount() const { return m_errorMessages; }

    // ---- Settings ----
    std::string TargetDir;
    bool AbortActionListAfterFirstError = true;
    bool AutoSaveAfterUpdate = false;
    std::string DefaultFileName = "hotkeys.hk";
    bool ReplaceConstantsTime = true;
    int32_t ActionListWindowPosition = 2;
    int32_t ActionListWindowHeight = 460;
    int32_t ActionListWindowWidth = 320;
    int32_t ActionListWindowItemHeight = 30;
    bool ActionListWindowAutoWidth = true;
    bool ActionListWindowAutoHeight = true;
    bool ActionListWindowCenterText = false;
    bool ForceDirsIfRequired = true;
    THotKeyStorageType HotKeyStorageType = hstOneFile;
    bool ShowErrorMessageFileFolderNotFound = true;
    bool ShowErrorMessageHotKeyRegistrationFailed = true;
    bool ShowErrorMessageEmptyPlaceholders = true;
    bool ShowErrorMessageErroneousParameter = true;
    bool ShowErrorMessageNoActionList = true;
    bool ShowErrorMessageFileOperations = true;
    bool ShowErrorMessageDetailedReport = true;
    bool ShowTargetDirOnlyIfRequired = true;
    bool BackupHotKeyFileBeforeSaving = false;
    std::string BackupHotKeyFileBeforeSavingDir;
    // A print waits this long for the print system's answer before the list goes on and the
    // print on its own; a print not answered within PrintGiveUpMs of its start has failed.
    int32_t PrintAnswerWaitMs = 3000;
    int32_t PrintGiveUpMs = 60000;

private:
    friend class ActionRunner;

    int32_t updateHotKey(int32_t index, int32_t vkMod, int32_t vkKey, const std::string &name,
                         bool active, int32_t hotKeyType, const std::string &storageFolder);
    void registerHotKey(THotKeyRec &hotKey);
    void showRegistrationFailure(const THotKeyRec &hotKey);
    // Whether a question can be put: its seam is set, or a person can answer a dialog.
    template <typename Seam> bool canAsk(const Seam &seam) const
    {
        return seam || personCanAnswer();
    }
    bool personCanAnswer() const;
    void showInternalNote(const std::string &text) const;
    void showErrorBox(const std::string &caption, const std::string &text) const;
    int32_t askOverwriteQuestion(const std::string &fileName, const std::string &caption) const;
    void showReport(const std::string &caption, const std::string &text,
                    const std::string &okCaption) const;
    void sleepFor(int32_t milliseconds) const;
    // ExpandPlaceholders into Expanded, which is only written when the text changes.
    int32_t expandPlaceholders(std::string_view param, const TActionRunState &state,
                               bool showMessages, std::string &expanded, bool &changed) const;
    std::string fileOperationText(int32_t kind) const;
    // A section's keys as they stand in its file: name and stored (escaped) value.
    using TKeyViews = std::vector<std::pair<std::string_view, std::string_view>>;
    void readActionListKeys(const TKeyViews &keys, std::string_view name,
                            THotKeyActionListRec &list) const;
    bool isActionTypeName(const std::string &name) const;
    bool takeActionLine(std::string &&Line, THotKeyActionRec &Action) const;
    size_t parseActionLine(std::string_view line, THotKeyActionRec &Action) const;
    void reportUnreadFile(const std::string &fileName, const std::string &reason,
                          uint64_t bytesHash);
    bool backupHotKeyFile(const std::string &fileName) const;
    // Files whose backup is due before the change waiting for them is written.
    std::set<std::string> m_backupsOwed;
    enum class TWriteEnd {
        Written,
        Failed,
        ChangedMeanwhile, // someone else wrote the file after it was read: left as it is
    };
    // ownFolder: the file's folder must be there; it is never made. check: the file is replaced
    // only while it looks as the caller read it.
    TWriteEnd saveText(const std::string &text, const std::string &fileName, bool ownFolder = false,
                       const ReplaceCheck *check = nullptr);
    // removing: the file was to be taken away, as nothing is left in it.
    void reportSaveFailure(const std::string &fileName, const std::string &reason = {},
                           bool removing = false);
    int32_t sort(int32_t tracked);
    void autoSave(int32_t hotKeyIndex);
    bool ask(const std::string &caption, const std::string &question, const std::string &name,
             const std::string &yesCaption, const std::string &noCaption) const;

    const TKeyboardLayout &m_layout;
    THotKeyOrder m_hotKeyOrder = 0;
    TStrArray m_hotKeyStorageLocations;
    std::string m_fileExtensionHotKeys = "hk";
    std::string m_fileExtensionActionLists = "al";
    int32_t m_lastHotKeyPressed = -1;
    bool m_toldNoX11Session = false;
    std::set<std::string> m_unreadableFiles;
    TStrArray m_notLoadedAtEnd;
    std::map<std::string, std::string> m_toldUnreadFiles; // per file, the state last told
    TStrArray m_unreadFilesToTell;
    // A HotKey left out for its combination, and the one that held the combination then.
    struct TSharedNote
    {
        std::string Name;
        std::string File;
        int32_t VKMod = 0;
        int32_t VKKey = 0;
        std::string HolderName;
        std::string HolderFile;
    };
    std::map<std::string, std::vector<TSharedNote>> m_sharedCombinations; // per file
    std::set<std::string> m_toldSharedCombinations;
    std::vector<TSharedNote> m_sharedCombinationsToTell;
    // Told after the start's kept changes are taken up: one may rename the holder.
    bool m_sharedWaitForTakeUp = false;
    bool m_keptTakenUp = false;
    std::set<std::string> m_toldNotHeaders; // file, line number and line
    TStrArray m_notHeadersToTell;
    // Files whose last save failed: what was changed here for them is not in them yet.
    std::set<std::string> m_unsavedFiles;
    // While files load, key combinations are found through this index instead of a scan per
    // HotKey; a sort or delete meanwhile rebuilds it.
    class TLoadKeyIndexScope;
    std::unordered_map<int64_t, int32_t> m_loadKeyIndex;
    bool m_loadKeyIndexActive = false;
    void noteLoadedKeyCombination(int32_t index);
    void rebuildLoadKeyIndex();
    mutable std::string m_readingFile; // the file whose lines are being read, for messages
    // The files whose save failed during the change in progress, told once it is done. A
    // change is the outermost editing operation; the ones it calls belong to it.
    class TChangeScope
    {
    public:
        explicit TChangeScope(THotKeyActionsObj &owner) : m_owner(owner) { ++owner.m_changeDepth; }
        ~TChangeScope();
        TChangeScope(const TChangeScope &) = delete;
        TChangeScope &operator=(const TChangeScope &) = delete;

    private:
        THotKeyActionsObj &m_owner;
    };
    void tellFailedSaves();

    // What the engine last read from or wrote to a HotKey file, so that a change someone else
    // made meanwhile is told apart from its own: the file's state and the hash of its bytes, and
    // per HotKey in it, the hash of its sections there and of what its record writes.
    struct TKnownHotKey
    {
        uint64_t Uid = 0;
        int64_t Combination = 0;
        int32_t Occurrence = 0; // earlier HotKey sections of the combination in the file
        uint64_t SectionsHash = 0;
        uint64_t RecordHash = 0;
        std::string Name;
    };
    struct TKnownFile
    {
        bool Exists = false;
        uintmax_t Size = 0;
        int64_t MTime = 0;
        uint64_t BytesHash = 0;
        std::vector<TKnownHotKey> HotKeys;
        // Every combination the file's HotKey sections name, loaded or not.
        std::vector<int64_t> Combinations;
        // A save wrote someone else's change that the HotKeys do not hold yet.
        bool Behind = false;
        // Known from a read, not from our own write: a writer may have it open still.
        bool FromRead = false;
    };
    // A HotKey file's sections by the HotKey they belong to, as the loader takes them.
    struct TSectionGroup
    {
        int64_t Combination = 0;
        int32_t Occurrence = 0;
        int32_t VKMod = 0;
        int32_t VKKey = 0;
        int32_t Header = -1;
        std::vector<int32_t> Sections; // the header and its lists, in file order
        uint64_t Hash = 0;
    };
    using TGroupKey = std::pair<int64_t, int32_t>; // combination, occurrence
    // The steps of a save.
    struct TSaveBase
    {
        TKnownFile Known;
        std::optional<std::string> Text; // the file's text once read, as a load reads it
        TDocINI Doc;
        bool Exists = false;
        bool Outside = false; // someone else changed the file since we read or wrote it
        bool Blank = false;   // nothing but blanks, no section
        // When Outside: the bytes the save goes onto, for the copy of the other side's version.
        std::string OutsideBytes;
        FileLook Look; // the file right before it was read
    };
    struct TLocalChange
    {
        int32_t Index;
        int64_t Combination;
        const TKnownHotKey *Known; // as last read or written; nullptr for a HotKey new here
        uint64_t Record;
    };
    struct TLocalChanges
    {
        std::vector<TLocalChange> Changed;
        std::vector<const TKnownHotKey *> Deleted;
    };
    static constexpr int32_t kUnclaimed = -1, kDeleted = -2;
    struct TMergedFile
    {
        std::vector<TSectionGroup> Groups; // of the file as it is now
        std::vector<int32_t> ClaimOf;      // per group: the change put there, or the above
        bool Collision = false;
        TDocINI Doc;
        std::vector<int32_t> HeaderOf; // per change: its header section in Doc
        std::string Text;
        std::string KeptAs; // the copy of someone else's version
    };
    // text: the found file's text, read to find it; look: the file as it stood before that read.
    std::string followRenamedFile(const std::string &fileName, std::optional<std::string> &text,
                                  FileLook &look);
    // fileName: the file asked for, then the one saved or held, when it was found renamed.
    // tookUpFor: the file whose waiting kept changes a try of this save took up already.
    TWriteEnd saveHotKeyFileOnce(std::string &fileName, std::string &tookUpFor);
    // Reported as a wait, the file held: Failed.
    TWriteEnd holdSave(const std::string &fileName, const std::string &reason,
                       bool nameLater = false);
    // Ours merged onto the file as read, written, and what was written remembered.
    TWriteEnd putChangesInto(const std::string &fileName, const TSaveBase &base);
    bool readSaveBase(const std::string &fileName, TSaveBase &base);
    // What a person is told of a text that holds something but nothing readable as HotKeys.
    struct TContentLook
    {
        bool ByteOrderMark = false; // of UTF-16 or UTF-32
        bool NulBytes = false;
        bool Blank = true; // nothing but blanks, control characters and comment lines
    };
    static TContentLook lookAtContent(std::string_view text);
    std::string noHotKeyReason(const std::string &fileName, const std::optional<TContentLook> &look,
                               bool anySection) const;
    std::string refusedContentReason(const std::string &fileName) const;
    std::string notWrittenIntoText(const std::string &fileName, const std::string &reason) const;
    // Empty when nothing in the look makes the text unreadable.
    std::string unreadableContentReason(const TContentLook &look, bool anySection) const;
    TLocalChanges localChanges(const std::string &fileName, const TKnownFile &known) const;
    void claimGroups(const TSaveBase &base, const TLocalChanges &local, TMergedFile &merged) const;
    TMergedFile mergeOnto(const TSaveBase &base, const TLocalChanges &local);
    int32_t appendChanged(int32_t index, const TDocINI &disk, const TSectionGroup *replaced,
                          TDocINI &out);
    static bool sameSectionName(const std::string &old, const std::string &wanted);
    void keepHeaderLines(const THotKeyRec &hotKey, TDocINISection &section) const;
    void keepListLines(const THotKeyActionListRec &list, TDocINISection &section) const;
    static void keepActionLines(const TStrArray &lines, TDocINISection &section);
    // The list's action lines as a save writes them, kept lines among them.
    TStrArray listLines(const THotKeyActionListRec &list) const;
    TWriteEnd writeMerged(const std::string &fileName, const TSaveBase &base, TMergedFile &merged);
    std::string writeAccessReason(const std::string &fileName, bool exists) const;
    void rememberSave(const std::string &fileName, const TSaveBase &base,
                      const TLocalChanges &local, const TMergedFile &merged);
    static std::string sectionValue(const TDocINI &ini, int32_t section, const std::string &key,
                                    std::string_view fallback);
    // A HotKey section of the file being loaded: the HotKey made of it, -1 when its
    // combination is held by another, and the hash of every section it takes.
    struct TLoadedGroup
    {
        int64_t Combination = 0;
        int32_t Occurrence = 0;
        int32_t HotKey = -1;
        uint64_t Hash = 0;
    };
    // anySection: set when the text held any section, a HotKey's or not.
    std::vector<TLoadedGroup> loadSections(TFileSectionReader &reader, const std::string &fileName,
                                           bool &anySection);
    int32_t loadHotKeyHeader(const TKeyViews &keys, int32_t vkMod, int32_t vkKey,
                             const std::string &fileName);
    void loadActionList(int32_t hotKey, const TKeyViews &keys, std::string_view section);
    void noteSharedCombination(const std::string &hotKeyName, std::string_view section,
                               int32_t vkMod, int32_t vkKey, int32_t occurrence,
                               const std::string &fileName, int32_t holder);
    void noteNotHeaders(const std::string &fileName, const TFileSectionReader &reader);
    void unloadRefused(const std::string &fileName, std::vector<TLoadedGroup> &groups);
    void tellSharedCombinations();
    // Named by the HotKey that holds the combination now, as the person finds it in the list.
    std::vector<std::string>
    sharedCombinationTexts(const std::vector<const TSharedNote *> &notes) const;
    static int64_t combinationOf(int32_t vkMod, int32_t vkKey);
    static uint64_t textHash(std::string_view text);
    // "AL1" for the first list: the list's part of its section name.
    static std::string listKey(int32_t listIndex);
    static std::string systemReason(const std::string &error);
    // Raises EFileError.
    std::string readFileText(const std::string &fileName) const;
    // 0 for a file that cannot be read.
    uint64_t fileBytesHash(const std::string &fileName) const;
    TStrArray storageLocationFiles() const;
    std::vector<TSectionGroup> sectionGroups(const TDocINI &ini) const;
    bool isHotKeyHeader(const TDocINI &ini, int32_t index, int32_t &vkMod, int32_t &vkKey) const;
    void writeHotKeySections(int32_t index, TDocINI &ini) const;
    uint64_t recordHash(int32_t index) const;
    // tell: the person hears of saves that still fail.
    void saveHeld();
    struct THeldLook
    {
        FileLook File, Folder;
        uint64_t Room = 0;
        bool operator==(const THeldLook &) const = default;
    };
    static THeldLook heldLookOf(const std::string &fileName);
    struct THeldRetry
    {
        THeldLook Last;
        std::chrono::steady_clock::time_point Due;
        int32_t WaitMs = 0;
    };
    std::map<std::string, THeldRetry> m_heldLooks;
    // The held changes on disk: per held file, the text kept for it.
    std::map<std::string, std::string> m_heldKept;
    // Set when a change may have joined what is held; tries again of it leave it alone, so
    // that a wait costs no look at every HotKey of a held file.
    bool m_heldChanged = false;
    // Above 0 while what is held is tried again: nobody hears of those tries, so a writer
    // found needs no walk of every process to name it.
    int32_t m_heldTries = 0;
    void keepHeldChanges();
    // ---- The program's own kept files ----
    // Sealed, and only up to what a start reads back.
    SaveResult writeKeptChange(const std::string &path, const std::string &text);
    // Named in the start's box of files not read, with why (or only the name).
    void tellKeptFile(const std::string &path, const std::string &reason);
    std::string lostKeptChange(std::string_view bytes) const;
    // A kept copy that cannot be read is renamed "<path>.aside", so no start reads it again.
    static std::string moveUnreadableKeptCopyAway(const std::string &path);
    // The part of a kept copy that is not taken up, written beside it as an ".aside" copy for
    // the person to look at; "" when it could not be written.
    std::string setKeptTextAside(const std::string &path, const std::string &text);
    // A HotKey file directly in one of today's storage folders, there or not yet.
    bool mayTakeUpOnto(const std::string &fileName) const;
    // Each kept change that is whole; any other is named, and moved away where it cannot be one.
    void
    forEachKeptChange(const std::function<void(const std::string &path, const std::string &text,
                                               const std::string &keptFor)> &takeUp);
    // A kept copy read whole, and the HotKey file it is for; "" where it is not one: named, and
    // moved away where it cannot be one.
    std::string readKeptCopyOrTell(const std::string &path, std::string &bytes, std::string &text);
    // The reason, with where the copy was moved away to where it could be.
    std::string movedAwayReason(const std::string &path, const std::string &reason);
    std::string combinationHoldersText() const;
    // Each holder of the last run whose file is among files.
    void readCombinationHolders(const TStrArray &files,
                                const std::function<void(int64_t, const std::string &)> &keep);
    std::string heldChangesText(const std::string &fileName) const;
    std::string heldChangesFileOf(const std::string &fileName) const;
    // Start, Reload: saved at once. OntoNewFile: onto its own file, which is about to be made
    // anew by a save of this run; that save puts it in.
    enum class TTakeUp { Start, Reload, OntoNewFile };
    // keptFor: the HotKey file the kept text names, as its reader found it.
    // False where nothing was put back.
    bool takeUpHeld(const std::string &text, const std::string &keptFor, const std::string &keptAs,
                    TTakeUp how);
    // Per file made anew in this run, the HotKeys of kept changes put into it, told once saved.
    std::map<std::string, std::string> m_keptIntoNewFile;
    void tellKeptIntoNewFile(const std::string &fileName);
    // The stamp of each file as this run last wrote it: a file that still has it is written by
    // nobody else, however fresh its time. Not the known file's: a kept change taken up puts
    // back the one it was made on, and a read of our own write makes that one a read's.
    std::map<std::string, FileLook> m_ownWrites;
    // A kept change as read: the file it goes onto and what the last run knew of it.
    struct TKeptChange
    {
        std::string Text;
        TDocINI Ini;
        std::vector<TSectionGroup> Groups; // of the changed HotKeys
        std::string FileName;
        TKnownFile Was;
        TStrArray DeletedLines;
        std::vector<TKnownHotKey> Deleted; // of the lines that read as one
        TStrArray WasLines, ListKeys;
        // Per line of WasLines, the HotKey as the change found it; none for one new there.
        std::vector<std::optional<TKnownHotKey>> Then;
    };
    // Parsed once, for every check and step that follows.
    void readKeptChange(std::string text, TKeptChange &kept) const;
    static const TKnownHotKey *thenOf(const TKeptChange &kept, size_t changed);
    // Every HotKey the change deleted or changed, as it found them.
    static std::vector<TKnownHotKey> keptThen(const TKeptChange &kept);
    bool checkKeptChange(const std::string &keptFor, const std::string &keptAs, TTakeUp how,
                         TKeptChange &kept);
    void waitForKeptFile(const std::string &keptFor, const std::string &keptAs,
                         const TKeptChange &kept, const std::vector<TKnownHotKey> &before);
    // It waits on its file for the reason, until what it waits on changes.
    void keepWaitingOnto(const std::string &keptAs, const TKeptChange &kept, std::string reason);
    void putBackKept(const std::string &keptAs, TTakeUp how, const TKeptChange &kept);
    TKnownFile knownBeforeKept(const TKeptChange &kept, bool anew) const;
    std::vector<std::optional<size_t>> makeWayForKept(const TKeptChange &kept, TKnownFile &known);
    void loadKeptHotKeys(const TKeptChange &kept, TKnownFile &known,
                         const std::vector<std::optional<size_t>> &changedAt);
    // The kept text with only the HotKeys keeps picks (then: as the change found it, nullptr
    // for one new there; group: its sections in the change, nullptr for a deletion); the text
    // itself when it picks all, "" when none.
    std::string keptTextWith(
        const TKeptChange &kept,
        const std::function<bool(const TKnownHotKey *then, const TSectionGroup *group)> &keeps)
        const;
    // What the file held of each kept HotKey before this take-up put any change back, so that
    // a later copy of the same file is checked against the file, not against an earlier copy.
    std::map<std::string, TKnownFile> m_foundBeforeTakeUp;
    // The HotKeys the file no longer holds as the change found them keep what they are now:
    // their part of the change is set aside and named. False when nothing is left to put in.
    bool passOverChangedSince(TKeptChange &kept, const std::string &keptAs);
    enum class TKeptFate { GoesIn, AlreadyIn, PassedOver };
    // The fate of each HotKey of a kept change (as keptTextWith picks them) on the file found.
    static std::function<TKeptFate(const TKnownHotKey *then, const TSectionGroup *group)>
    keptFates(const TKnownFile &found);
    // The passed over part set aside and named; false where it could not be: the copy waits.
    bool setPassedOverAside(const std::string &fileName, const std::string &keptAs,
                            const TKeptChange &over);
    std::string passedOverNames(const TKeptChange &over) const;
    // Kept changes set aside at this start or reload: the file, where the text is, the HotKeys.
    struct TPassedOver
    {
        std::string File, Aside, Names;
    };
    std::vector<TPassedOver> m_keptPassedOver;
    void tellKeptPassedOver();
    void saveTakenUp(const std::string &fileName);
    // The waiting kept changes tried again once their file may be there: after a reload, those
    // whose wait may have ended; before a save, those for its file, less what the person changed
    // since.
    void retryKeptWaiting();
    void takeUpWaitingBeforeSave(const std::string &fileName);
    // The combinations of the file's HotKeys changed or deleted in this run, now and before.
    std::set<int64_t> combinationsEditedHere(const std::string &fileName) const;
    // After a save onto their file: what the engine knows of it now is what they go onto, so
    // that this save is not taken for someone else's at a later start.
    void rebaseWaitingOnto(const std::string &fileName);
    // The kept text without its HotKeys on these combinations; "" when nothing is left.
    std::string keptWithout(const std::string &text, const std::set<int64_t> &combinations) const;
    // A kept copy as a start reads it, and the HotKey file it is for; "" when it is gone or not
    // whole.
    static std::string readKeptCopy(const std::string &path, std::string &text);
    // Set while a kept change is put back: its own save is no later edit of the person.
    bool m_takingUpKept = false;
    // A kept change a start leaves on disk as it is: its file is nowhere, a combination it
    // needs is taken, or it cannot be read. Told once, at the start.
    struct TKeptWaiting
    {
        std::string Shown; // the HotKey file, or the kept copy where that cannot be read
        std::string Reason;
        std::string Names;
        std::string File;      // the HotKey file it waits for; "" when it cannot be read
        std::string KeptAs;    // its copy
        bool FileGone = false; // the person may let it go
    };
    std::vector<TKeptWaiting> m_keptWaiting;
    // Their copies on disk, each with the HotKey file it waits for ("" when unread): never
    // written over, nor taken away unless taken up or the person's edits replace it.
    std::map<std::string, std::string> m_keptWaitingPaths;
    // What a copy waits for, looked at after a reload without reading the copy again. None: it
    // is read again at every reload.
    struct TWaitEnds
    {
        // Its file is missing: found again as keptChangeFile finds it.
        bool FileGone = false;
        TKnownFile Was;
        std::vector<TKnownHotKey> Then;
        // A combination taken: each of its combinations with the Uid of the HotKey that held it
        // (0 none), and its file as known then.
        std::vector<std::tuple<int32_t, int32_t, uint64_t>> Holders;
        std::string Onto;
        std::optional<TKnownFile> OntoThen;
    };
    std::map<std::string, TWaitEnds> m_keptWaitEnds;
    bool mayEndWait(const std::string &path, const std::string &file) const;
    TWaitEnds waitEndsOfTaken(const TKeptChange &kept) const;
    // Kept copies taken up whose own name is not their file's (a rename between runs, a copy
    // moved to a free name), each with that file: removed once its change is saved or kept
    // under the file's own name.
    std::map<std::string, std::string> m_takenUpUnderOtherName;
    void keepWaiting(const std::string &keptAs, TKeptWaiting waiting,
                     std::optional<TWaitEnds> ends = std::nullopt);
    void tellKeptWaiting();
    // The waiting changes whose files are gone, asked about together; those let go are removed.
    void askLetGoAll(const std::vector<const TKeptWaiting *> &gone);
    TLetGoAnswer askLetGoAllQuestion(const std::vector<const TKeptWaiting *> &gone) const;
    bool askLetGo(const TKeptWaiting &waiting) const;
    // Its reason's lines, as many as fit these lines of a box, the rest counted.
    std::string waitingReasonLines(const TKeptWaiting &waiting, size_t lines) const;
    void letGo(const std::vector<const TKeptWaiting *> &going);
    // Where the HotKeys a kept change was made to stand now, a line each; "" where nowhere.
    std::string whereKeptHotKeysAre(const std::vector<TKnownHotKey> &then) const;
    // A waiting copy at path moves to a free numbered name beside it, so that a change held now
    // can be kept at path; false when it could not: nothing may be written there.
    bool moveWaitingCopyToFreeName(const std::string &path);
    // The file a kept change goes onto: its own, or the one that holds its HotKeys now after a
    // rename or move between runs; empty when none is found.
    std::string keptChangeFile(const std::string &fileName, const TKnownFile &was,
                               const std::vector<TKnownHotKey> &then) const;
    // Why a kept change cannot load onto the file now; empty when it can.
    std::string keptCombinationTaken(const TKeptChange &kept,
                                     const std::vector<TKnownHotKey> &then) const;
    std::string keptChangeNames(const TKeptChange &kept) const;
    // The file holds the kept change as it is: its copy came twice, or came back after it went in.
    bool keptChangeIsIn(const TKeptChange &kept) const;
    const std::string &heldChangesClosing() const;
    void deleteHotKeysOf(const std::string &fileName, const std::set<uint64_t> &uids);
    std::vector<TLoadedGroup> loadSectionsOf(std::string text, const std::string &fileName);
    struct TWriterLook
    {
        bool Writing = false;
        std::vector<TFileWriter> Names; // when asked for and the walk could see them
    };
    // The cheap look first; the walk only where it cannot tell, or to name the writers.
    static TWriterLook lookForWriters(const std::string &fileName, const TOpenForWritingLook &open,
                                      const TFileWritersLook &names, bool nameThem);
    // How long before a file with this stamp counts as written whole: 0 once it has stood still
    // for stillMs and no process holds it open for writing.
    static int32_t settleWaitMs(const std::string &fileName, const FileLook &stamp, int32_t stillMs,
                                const TOpenForWritingLook &open, const TFileWritersLook &names,
                                bool nameThem, TWriterLook &writer);
    std::string writerNames(const std::vector<TFileWriter> &writers) const;
    // Whether a save must first know that nobody is writing the file: it changed outside, or is
    // known only from a read.
    bool mayBeBeingWritten(const std::string &fileName, const FileLook &stamp) const;
    // Told by the stamp and the writer looks alone; empty when the file may be read.
    // nameLater: someone writes it, and their names are still to be looked for.
    std::string beingWrittenReason(const std::string &fileName, const FileLook &stamp,
                                   bool &nameLater) const;
    // Why a file changed outside is no base for a save yet; empty when it is one. looked: the
    // writers were looked for before the read, and only a change since tells.
    std::string unsettledReason(const std::string &fileName, const TSaveBase &base,
                                const FileLook &before, bool looked, bool &nameLater) const;
    void holdFile(const std::string &fileName);
    std::string localChangeNames(const std::string &fileName) const;
    // What a save put into a file or took out of it, until the file is read again: a read that
    // finds the change undone tells the person.
    struct TSavedChange
    {
        std::string Name;
        int64_t Combination = 0;
        uint64_t OldHash = 0; // the sections before the save; 0 for a HotKey new here
        uint64_t NewHash = 0;
        bool Deleted = false;
    };
    std::map<std::string, std::vector<TSavedChange>> m_savedChanges;
    std::vector<std::pair<std::string, std::string>> m_lostChangesToTell; // file, names
    void checkSavedChanges(const std::string &fileName, const std::vector<TLoadedGroup> &groups);
    void tellLostChanges();
    // Whether a file holds what it held by its size and time alone, as a look for a change
    // outside takes them: a chmod or a new link, which move only its ctime, is none.
    static bool sameSizeAndTime(const FileLook &a, const FileLook &b);
    // stamp: the file's as it was before the read.
    void rememberFile(const std::string &fileName, const std::vector<TLoadedGroup> &groups,
                      uint64_t bytesHash, const FileLook &stamp);
    void keepKnownIdentities(const std::vector<uint64_t> &loadedUids);
    struct THotKeyFileRead;
    // A file with a read in reads is loaded from it, any other read now.
    void loadFiles(const TStrArray &files, std::map<std::string, THotKeyFileRead> *reads = nullptr);
    THotKeyRecArr takeHotKeysNotIn(const std::set<std::string> &files);
    // canonical: a file's name with links and ".." resolved.
    void putInLoadOrder(const TStrArray &files,
                        const std::function<std::string(const std::string &)> &canonical);
    // How a file's presence, size and time compare with what the engine knew: the same, other,
    // or only its bytes can tell (same size, another time).
    enum class TStampLook { Same, Changed, BytesTell };
    TStampLook lookAtStamp(const std::string &fileName) const;
    bool changedOutside(const std::string &fileName, bool compareBytes = true) const;
    bool anyHotKeyFileChanged(bool compareBytes) const;

    // A HotKey file as read, before anything of it is loaded: the part of a load that may run
    // off the GUI thread.
    struct THotKeyFileRead
    {
        bool IsFile = false;
        FileLook Stamp;    // taken before the read
        bool Read = false; // false: the file could not be read
        uint64_t BytesHash = 0;
        // The text as read: the GUI thread makes the HotKeys of it slice by slice, as a load
        // from the file does, never through a whole document.
        std::string Text;
        TContentLook Look; // of Text, taken where it was read
    };
    using THotKeyFileReader = std::function<std::string(const std::string &)>;
    static THotKeyFileRead readHotKeyFile(const std::string &fileName,
                                          const THotKeyFileReader &reader);
    bool loadHotKeyFileRead(const std::string &fileName, THotKeyFileRead *given);
    static TStrArray storageLocationFiles(const TStrArray &locations, const std::string &extension);

    // The reload's read: what the engine knew of the files when it began, and what was found.
    struct TKnownState
    {
        bool Exists = false;
        uintmax_t Size = 0;
        int64_t MTime = 0;
        uint64_t BytesHash = 0;
        bool Behind = false;
        bool Unreadable = false;
        bool Held = false; // changes here wait for it: not read until they are in
        bool operator==(const TKnownState &) const = default;
    };
    struct TReloadJob;
    std::map<std::string, TKnownState> knownStates() const;
    // earlier: reads of a job that could not be taken in, for the files still as they were.
    std::shared_ptr<TReloadJob> newReloadJob(bool readAll,
                                             std::map<std::string, THotKeyFileRead> earlier = {});
    static void readForReload(TReloadJob &job);
    bool reloadJobStale(const TReloadJob &job) const;
    std::set<std::string> unchangedFiles(const TReloadJob &job) const;
    bool nothingToReload(const TReloadJob &job) const;
    void keepStampsOfSameBytes(const TReloadJob &job, const std::set<std::string> &unchanged);
    bool applyReloadJob(TReloadJob &job);
    // The combinations of the HotKey sections with a name in a text.
    std::vector<int64_t> namedCombinations(std::string_view text) const;
    // The files a reload met first, not there at the start or at the reload before: they give
    // way to the combinations the HotKeys of the other files held.
    std::set<std::string> m_appearedFiles;
    void noteAppearedFiles(const TReloadJob &job);
    // While a reload loads its files: each combination a HotKey held before it, by the file
    // (of those read again) that held it; that file keeps it when its text still names it.
    struct TCombinationKeepers
    {
        std::unordered_map<int64_t, std::string> FileOf;
        std::map<std::string, THotKeyFileRead> *Reads = nullptr;
        std::map<std::string, std::vector<int64_t>> Named; // of a keeper's text, once looked at
    };
    TCombinationKeepers combinationKeepers(const TReloadJob &job, const TStrArray &readAgain) const;
    bool keptForAnotherFile(int64_t combination, const std::string &fileName);
    // A HotKey section on a combination kept for a file loaded later, told once that file is.
    struct TSharedLater
    {
        std::string Name;
        std::string Section;
        int32_t VKMod = 0;
        int32_t VKKey = 0;
        int32_t Occurrence = 0;
        std::string File;
    };
    std::optional<TCombinationKeepers> m_keepers;
    // The holders kept at the last run, made keepers of the start's load; reads: the keepers'
    // files, read ahead.
    void keepersOfTheLastRun(const TStrArray &files, std::map<std::string, THotKeyFileRead> &reads);
    void keepCombinationHolders();
    std::string m_holdersKept;
    // The holders file is no regular file, nor a link to one, and that was said in this run.
    bool m_holdersNamed = false;
    std::vector<TSharedLater> m_sharedLater;
    void beginReloadRead(bool readAll, std::map<std::string, THotKeyFileRead> earlier = {});
    void reloadReadBack(const std::shared_ptr<TReloadJob> &job);
    std::unique_ptr<TWorkerHandBack> m_reloadWorker;
    std::shared_ptr<TReloadJob> m_reloadJob; // running or waiting for ApplyReload
    bool m_reloadRunning = false;
    bool m_reloadAgain = false;
    // The wait before another look at a file a writer holds open; it grows while it stays open.
    int32_t m_writerWaitMs = 0;
    void askForAnotherLook(const TReloadJob &job);
    // The known files a reload leaves as they are, unread: held changes wait for them, or
    // someone is still writing them.
    static std::set<std::string> keptUnread(const TReloadJob &job);
    std::map<std::string, TKnownFile> m_knownFiles;
    int32_t m_changeDepth = 0;
    // How a file failed: it was to be made, written over, or taken away.
    // OwnNameOnly: saved, but the file's other names (hard links) kept what they held.
    enum class TFailedWrite { Create, Save, Remove, Wait, OwnNameOnly };
    struct TFailedSave
    {
        std::string File;
        std::string Reason; // or ""
        TFailedWrite Kind;
        bool NameLater = false; // the reason goes on with its writers' names once looked for
        std::string Changes;    // the HotKeys whose change it is, where the person may not know
    };
    std::vector<TFailedSave> m_failedSaves;
    void reportSave(const std::string &fileName, const std::string &reason, TFailedWrite kind,
                    bool nameLater = false);
    std::string failedSavesText(const std::vector<TFailedSave> &failed, bool held) const;
    void tellOnceNamed(std::vector<TFailedSave> failed, bool held);
    std::unique_ptr<TWorkerHandBack> m_namingWorker;
    TActionServices m_services;
    std::unique_ptr<TPrintJobs> m_printJobs;
    bool m_runInProgress = false;
    mutable int32_t m_errorMessages = 0;
};

bool SameHotKeyActionRec(const THotKeyActionRec &A, const THotKeyActionRec &B);
void CopyHotKeyActionRec(const THotKeyActionRec &Source, THotKeyActionRec &Target);
std::string HotKeyTypeToName(int32_t HotKeyType);
// Whether a parameter uses the chosen target folder: "%TARGETDIR%" or one of the two list
// placeholders "%TARGETDIR_FILES%" and "%TARGETDIR_DIRS%", in any letter case.
bool ActionParamNeedsTargetDir(const std::string &Param);
int32_t HotKeyTypeFromName(const std::string &Name);
// The backup copy's name: the time inserted before the extension as "-yyyy-mm-dd-hh-nn-ss",
// then ".backup"; a name without an extension only gets ".backup".
std::string backupFileName(const std::string &FileName, const std::tm &Time);

} // namespace zarnic::QRLHotKeyActions
