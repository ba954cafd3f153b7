// HotKey files changed by someone else while the program runs: told apart from the program's own
// writes, and a save made meanwhile puts its change onto what is there now.
#include "engine/QRLHotKeyActions.h"

#include "base/QRLBasic.h"
#include "base/SmallHelpers.h"
#include "docs/FileSaver.h"
#include "docs/QRLDocINI.h"
#include "docs/QRLTextFiles.h"
#include "engine/HotKeyFileSections.h"
#include "engine/KeyCombinationTexts.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <system_error>
#include <unordered_map>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zarnic::QRLHotKeyActions {

namespace {

namespace fs = std::filesystem;

// Beside the file, named as the time-stamped backups; never over an earlier copy.
std::string outsideVersionName(const std::string &fileName)
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    const std::string first = backupFileName(fileName, local);
    std::string name = first;
    std::error_code error;
    for (int n = 2; fs::exists(name, error); ++n)
        name = first.substr(0, first.size() - 7) + "-" + std::to_string(n) + ".backup";
    return name;
}

// Nothing but blank lines and comment lines, the kind a person starts a file of their own with.
bool onlyComments(std::string_view text)
{
    for (size_t start = 0; start < text.size();) {
        const size_t end = std::min(text.find_first_of("\r\n", start), text.size());
        const std::string_view line = TrimmedView(text.substr(start, end - start));
        if (!line.empty() && line.front() != '#' && line.front() != ';')
            return false;
        start = end + 1;
    }
    return true;
}

} // namespace

bool THotKeyActionsObj::sameSizeAndTime(const FileLook &a, const FileLook &b)
{
    if (!a.IsFile() || !b.IsFile())
        return a.IsFile() == b.IsFile();
    return a.Size == b.Size && a.MTimeNs == b.MTimeNs;
}

// As a load hashes the text it reads slice by slice.
uint64_t THotKeyActionsObj::textHash(std::string_view text)
{
    TBytesHash hash;
    hash.add(text);
    return hash.value();
}

// The text as a load reads it, so that its hash compares with the one the load took.
std::string THotKeyActionsObj::readFileText(const std::string &fileName) const
{
    return readHotKeyFileText ? readHotKeyFileText(fileName) : ReadTextFile(fileName, 65001, 0, 0);
}

uint64_t THotKeyActionsObj::fileBytesHash(const std::string &fileName) const
{
    try {
        return textHash(readFileText(fileName));
    } catch (const EFileError &) {
        return 0;
    }
}

std::string THotKeyActionsObj::sectionValue(const TDocINI &ini, int32_t section,
                                            const std::string &key, std::string_view fallback)
{
    const int32_t k = ini.IndexOfKey(section, key);
    return k < 0 ? std::string(fallback)
                 : TDocINI::UnescapeValue(ini.Sections()[static_cast<size_t>(section)]
                                              .Keys[static_cast<size_t>(k)]
                                              .Value);
}

// The number N of an "actions|N" key; -1 for any other key.
int64_t THotKeyActionsObj::actionKeyNumber(std::string_view name)
{
    constexpr std::string_view prefix = "actions|";
    if (name.size() <= prefix.size() || name.substr(0, prefix.size()) != prefix)
        return -1;
    const std::string_view digits = name.substr(prefix.size());
    if (digits.size() > 18 || digits.find_first_not_of("0123456789") != std::string_view::npos)
        return -1;
    int64_t n = 0;
    for (const char c : digits)
        n = n * 10 + (c - '0');
    return n;
}

// A section named by a key combination that has a name of its own.
bool THotKeyActionsObj::isHotKeyHeader(const TDocINI &ini, int32_t index, int32_t &vkMod,
                                       int32_t &vkKey) const
{
    const std::string &name = ini.Sections()[static_cast<size_t>(index)].Name;
    return name.find('|') == std::string::npos && ParseHotKeyToken(m_layout, name, vkMod, vkKey) &&
           !sectionValue(ini, index, "name", "").empty();
}

// The HotKeys of a file as the loader takes them: every section named by a key combination that
// has a name of its own, with the list sections of that name that follow it up to the next
// such section of the name (those before the first go to the first). Each section is read
// once; sections of no HotKey belong to no group.
std::vector<THotKeyActionsObj::TSectionGroup>
THotKeyActionsObj::sectionGroups(const TDocINI &ini) const
{
    std::vector<TSectionGroup> groups;
    std::map<int64_t, int32_t> occurrences;
    std::unordered_map<std::string, size_t> lastHeader;
    std::unordered_map<std::string, std::vector<int32_t>> waiting;
    const std::vector<TDocINISection> &sections = ini.Sections();
    for (size_t s = 0; s < sections.size(); ++s) {
        const std::string &name = sections[s].Name;
        const int32_t index = static_cast<int32_t>(s);
        const size_t bar = name.find('|');
        if (bar != std::string::npos) {
            int32_t n = 0;
            if (name.compare(bar + 1, 2, "AL") != 0 || name.size() <= bar + 3 ||
                !TryStrToIntEx(std::string_view(name).substr(bar + 3), n))
                continue;
            const std::string base = name.substr(0, bar);
            if (const auto it = lastHeader.find(base); it != lastHeader.end())
                groups[it->second].Sections.push_back(index);
            else
                waiting[base].push_back(index);
            continue;
        }
        int32_t vkMod = 0, vkKey = 0;
        if (!isHotKeyHeader(ini, index, vkMod, vkKey))
            continue;
        TSectionGroup group;
        group.Combination = combinationOf(vkMod, vkKey);
        group.Occurrence = occurrences[group.Combination]++;
        group.VKMod = vkMod;
        group.VKKey = vkKey;
        group.Header = index;
        group.Sections.push_back(index);
        if (const auto it = waiting.find(name); it != waiting.end()) {
            group.Sections.insert(group.Sections.begin(), it->second.begin(), it->second.end());
            waiting.erase(it);
        }
        lastHeader[name] = groups.size();
        groups.push_back(std::move(group));
    }
    for (TSectionGroup &group : groups) {
        TPieceHash hash;
        for (const int32_t section : group.Sections)
            hash.add(static_cast<int64_t>(sectionHash(sections[static_cast<size_t>(section)])));
        group.Hash = hash.value();
    }
    return groups;
}

// Everything a save writes of the record, without building the sections (this runs for every
// HotKey loaded).
uint64_t THotKeyActionsObj::recordHash(int32_t index) const
{
    const THotKeyRec &hotKey = HotKeys[index];
    TPieceHash hash;
    hash.add(hotKey.Name);
    for (const int64_t number :
         {hotKey.VKMod, hotKey.VKKey, int32_t{hotKey.Active}, hotKey.HotKeyType})
        hash.add(number);
    hash.add(static_cast<int64_t>(hotKey.KeptKeys.size()));
    for (const auto &[key, value] : hotKey.KeptKeys) {
        hash.add(key);
        hash.add(value);
    }
    hash.add(static_cast<int64_t>(hotKey.ActionLists.size()));
    for (const THotKeyActionListRec &list : hotKey.ActionLists) {
        hash.add(list.Name);
        for (const int64_t number : {int64_t{list.Active}, int64_t{list.Parent},
                                     static_cast<int64_t>(list.Actions.size())})
            hash.add(number);
        for (const THotKeyActionRec &action : list.Actions) {
            for (const int64_t number : {int64_t{action.ActionType}, int64_t{action.Active},
                                         int64_t{action.FileFolderExists}})
                hash.add(number);
            hash.add(action.Param);
        }
        hash.add(static_cast<int64_t>(list.Kept.Lines().size()));
        for (const auto &[at, line] : list.Kept.Lines()) {
            hash.add(static_cast<int64_t>(at));
            hash.add(line);
        }
        hash.add(static_cast<int64_t>(list.Kept.Keys().size()));
        for (const auto &[key, value] : list.Kept.Keys()) {
            hash.add(key);
            hash.add(value);
        }
    }
    return hash.value();
}

void THotKeyActionsObj::rememberFile(const std::string &fileName,
                                     const std::vector<TLoadedGroup> &groups, uint64_t bytesHash,
                                     const FileLook &stamp)
{
    TKnownFile &known = m_knownFiles[fileName];
    known = TKnownFile{stamp.IsFile(), stamp.Size, stamp.MTimeNs, bytesHash, {}, {}, false, true};
    known.Combinations.reserve(groups.size());
    for (const TLoadedGroup &group : groups) {
        known.Combinations.push_back(group.Combination);
        if (group.HotKey >= 0)
            known.HotKeys.push_back(
                TKnownHotKey{HotKeys[group.HotKey].Uid, group.Combination, group.Occurrence,
                             group.Hash, recordHash(group.HotKey), HotKeys[group.HotKey].Name});
    }
}

THotKeyActionsObj::TStampLook THotKeyActionsObj::lookAtStamp(const std::string &fileName) const
{
    const FileLook now = LookAtFile(fileName);
    const auto it = m_knownFiles.find(fileName);
    if (it == m_knownFiles.end())
        return now.IsFile() ? TStampLook::Changed : TStampLook::Same;
    const TKnownFile &known = it->second;
    if (!now.IsFile() || !known.Exists)
        return now.IsFile() != known.Exists ? TStampLook::Changed : TStampLook::Same;
    // Other bytes need no reading to be told apart; a file touched or edited to its old size
    // is told by its bytes.
    if (now.Size != known.Size)
        return TStampLook::Changed;
    return now.MTimeNs == known.MTime ? TStampLook::Same : TStampLook::BytesTell;
}

bool THotKeyActionsObj::changedOutside(const std::string &fileName, bool compareBytes) const
{
    switch (lookAtStamp(fileName)) {
    case TStampLook::Same:
        return false;
    case TStampLook::Changed:
        return true;
    case TStampLook::BytesTell:
        break;
    }
    return !compareBytes || fileBytesHash(fileName) != m_knownFiles.at(fileName).BytesHash;
}

bool THotKeyActionsObj::HotKeyFilesChangedOutside() const
{
    return anyHotKeyFileChanged(true);
}

bool THotKeyActionsObj::HotKeyFilesMayHaveChangedOutside() const
{
    return anyHotKeyFileChanged(false);
}

bool THotKeyActionsObj::anyHotKeyFileChanged(bool compareBytes) const
{
    std::set<std::string> known;
    std::error_code error;
    for (const auto &[fileName, file] : m_knownFiles) {
        if (file.Behind || changedOutside(fileName, compareBytes))
            return true;
        known.insert(fs::weakly_canonical(fileName, error).string());
    }
    for (const std::string &file : storageLocationFiles())
        if (!known.count(fs::weakly_canonical(file, error).string()))
            return true;
    return false;
}

TStrArray THotKeyActionsObj::KnownHotKeyFiles() const
{
    TStrArray files;
    for (const auto &[fileName, file] : m_knownFiles)
        if (file.Exists)
            files.push_back(fileName);
    return files;
}

// After a reload the HotKeys that came back carry their old Uids again.
void THotKeyActionsObj::keepKnownIdentities(const std::vector<uint64_t> &loadedUids)
{
    std::map<uint64_t, uint64_t> kept;
    for (size_t i = 0; i < loadedUids.size() && i < HotKeys.size(); ++i)
        if (loadedUids[i] != HotKeys[i].Uid)
            kept.emplace(loadedUids[i], HotKeys[i].Uid);
    for (auto &[fileName, file] : m_knownFiles)
        for (TKnownHotKey &hotKey : file.HotKeys)
            if (const auto it = kept.find(hotKey.Uid); it != kept.end())
                hotKey.Uid = it->second;
}

// ---- The one save path ----
// Every save edits the file as it is now: the HotKeys changed or deleted here since the engine
// last read or wrote it are put in or taken out where they stood, everything else (lines at the
// top, comments, sections of no HotKey, someone else's changes) stays as it is. Where both sides
// changed one HotKey ours stands and the other side's file is kept beside it first.

bool THotKeyActionsObj::SaveHotKeyFile(const std::string &FileName)
{
    if (FileName.empty())
        return false;
    TChangeScope change(*this);
    // What someone else writes while the new copy is made is read and merged again; a file that
    // goes on changing under every try is waited for as any file being written.
    constexpr int32_t kTries = 3;
    std::string fileName = FileName, tookUpFor;
    for (int32_t tries = 0; tries < kTries; ++tries)
        if (const TWriteEnd end = saveHotKeyFileOnce(fileName, tookUpFor);
            end != TWriteEnd::ChangedMeanwhile)
            return end == TWriteEnd::Written;
    holdSave(fileName, Texts.StrReasonBeingWritten);
    return false;
}

THotKeyActionsObj::TWriteEnd THotKeyActionsObj::saveHotKeyFileOnce(std::string &fileName,
                                                                   std::string &tookUpFor)
{
    TSaveBase base;
    const std::string asked = fileName;
    fileName = followRenamedFile(asked, base.Text, base.Look);
    if (fileName != asked) {
        m_unsavedFiles.erase(asked);
        if (m_backupsOwed.erase(asked))
            m_backupsOwed.insert(fileName);
    }
    std::error_code error;
    const std::string folder = fs::path(fileName).parent_path().string();
    // A folder moved away is not made again: its files would end up inside the new one once
    // it comes back.
    if (!folder.empty() && !fs::exists(folder, error))
        return holdSave(fileName, ReplaceAll(Texts.StrReasonFolderMissing, "<X>", folder));
    // Once a save: a later try finds the copies trimmed or taken up already, unless the file was
    // found under another name since, or is gone and made anew by this try.
    if (tookUpFor != fileName || !fs::exists(fileName, error)) {
        takeUpWaitingBeforeSave(fileName);
        tookUpFor = fileName;
    }
    const FileLook before = LookAtFile(fileName);
    // A file still being written is not read while the change waits: its stamp and the writer
    // looks tell first.
    const bool looked = mayBeBeingWritten(fileName, before);
    bool nameLater = false;
    if (looked)
        if (const std::string wait = beingWrittenReason(fileName, before, nameLater);
            !wait.empty())
            return holdSave(fileName, wait, nameLater);
    if (!readSaveBase(fileName, base)) {
        holdFile(fileName);
        return TWriteEnd::Failed;
    }
    if (const std::string wait = unsettledReason(fileName, base, before, looked, nameLater);
        !wait.empty())
        return holdSave(fileName, wait, nameLater);
    return putChangesInto(fileName, base);
}

THotKeyActionsObj::TWriteEnd THotKeyActionsObj::holdSave(const std::string &fileName,
                                                         const std::string &reason,
                                                         bool nameLater)
{
    reportSave(fileName, reason, TFailedWrite::Wait, nameLater);
    holdFile(fileName);
    return TWriteEnd::Failed;
}

THotKeyActionsObj::TWriteEnd THotKeyActionsObj::putChangesInto(const std::string &fileName,
                                                               const TSaveBase &base)
{
    const TLocalChanges local = localChanges(fileName, base.Known);
    // Nothing of ours to put in: the file stays as it is, byte for byte.
    if (local.Changed.empty() && local.Deleted.empty() && base.Exists) {
        m_backupsOwed.erase(fileName);
        if (m_unsavedFiles.erase(fileName) && base.Outside && filesChangedOutside)
            filesChangedOutside();
        return TWriteEnd::Written;
    }
    // A merge names the lists by the sections it writes; one not written leaves them named
    // by what the file holds, for the next try to find.
    std::vector<std::string> keys;
    for (const TLocalChange &change : local.Changed)
        for (const THotKeyActionListRec &list : HotKeys[change.Index].ActionLists)
            keys.push_back(list.Key());
    TMergedFile merged = mergeOnto(base, local);
    if (base.Exists && m_backupsOwed.count(fileName) && backupHotKeyFile(fileName))
        m_backupsOwed.erase(fileName);
    const TWriteEnd end = writeMerged(fileName, base, merged);
    if (end != TWriteEnd::Written) {
        auto key = keys.begin();
        for (const TLocalChange &change : local.Changed)
            for (THotKeyActionListRec &list : HotKeys[change.Index].ActionLists)
                list.SetKey(*key++);
    }
    if (end == TWriteEnd::Failed)
        holdFile(fileName);
    if (end == TWriteEnd::Written) {
        rememberSave(fileName, base, local, merged);
        rebaseWaitingOnto(fileName);
        tellKeptIntoNewFile(fileName);
    }
    return end;
}

THotKeyActionsObj::TWriterLook THotKeyActionsObj::lookForWriters(const std::string &fileName,
                                                                 const TOpenForWritingLook &open,
                                                                 const TFileWritersLook &names,
                                                                 bool nameThem)
{
    const TOpenForWriting answer = open ? open(fileName) : TOpenForWriting::Unknown;
    TWriterLook look{answer == TOpenForWriting::Yes, {}};
    if (answer == TOpenForWriting::No || (look.Writing && !nameThem) || !names)
        return look;
    look.Names = names(fileName);
    look.Writing = look.Writing || !look.Names.empty();
    return look;
}

int32_t THotKeyActionsObj::settleWaitMs(const std::string &fileName, const FileLook &stamp,
                                        int32_t stillMs, const TOpenForWritingLook &open,
                                        const TFileWritersLook &names, bool nameThem,
                                        TWriterLook &writer)
{
    writer = {};
    const auto age = std::chrono::system_clock::now().time_since_epoch() -
                     std::chrono::nanoseconds(stamp.MTimeNs);
    // A time ahead of the clock is a clock's doing, not a writer's.
    if (age >= decltype(age)::zero() && age < std::chrono::milliseconds(stillMs))
        return static_cast<int32_t>(
            stillMs - std::chrono::duration_cast<std::chrono::milliseconds>(age).count());
    writer = lookForWriters(fileName, open, names, nameThem);
    return writer.Writing ? std::max(stillMs, 1) : 0;
}

// The processes a person can end to let the change in.
std::string THotKeyActionsObj::writerNames(const std::vector<TFileWriter> &writers) const
{
    if (writers.empty())
        return {};
    std::string names;
    for (const TFileWriter &writer : writers)
        names += std::string(names.empty() ? "" : ", ") + writer.Name + " (" +
                 std::to_string(writer.Pid) + ")";
    return " " + ReplaceAll(Texts.StrReasonOpenBy, "<X>", names);
}

bool THotKeyActionsObj::mayBeBeingWritten(const std::string &fileName, const FileLook &stamp) const
{
    if (!stamp.IsFile())
        return false;
    if (const auto known = m_knownFiles.find(fileName);
        known != m_knownFiles.end() && (known->second.Behind || known->second.FromRead))
        return true;
    return m_unreadableFiles.count(fileName) || lookAtStamp(fileName) == TStampLook::Changed;
}

std::string THotKeyActionsObj::beingWrittenReason(const std::string &fileName,
                                                  const FileLook &stamp, bool &nameLater) const
{
    // Where the system tells that someone writes, the walk only names them, and need not
    // hold up the window; where it cannot tell, the walk is what knows.
    if (const auto own = m_ownWrites.find(fileName);
        own != m_ownWrites.end() && sameSizeAndTime(own->second, stamp))
        return {};
    const bool naming = m_heldTries == 0;
    const bool aside = NameWritersAside && naming && m_services.FileWriters;
    TWriterLook writer;
    if (settleWaitMs(fileName, stamp, StillMs, m_services.OpenForWriting, m_services.FileWriters,
                     naming && !aside, writer) == 0)
        return {};
    nameLater = aside && writer.Writing && writer.Names.empty();
    return Texts.StrReasonBeingWritten + writerNames(writer.Names);
}

// A file someone else is writing, or has emptied or taken away, holds nothing a save can go
// onto: what we wrote would lose their HotKeys, or be lost under their bytes. A file known
// only from a read may still be open to the writer that the read came between.
std::string THotKeyActionsObj::unsettledReason(const std::string &fileName, const TSaveBase &base,
                                               const FileLook &before, bool looked,
                                               bool &nameLater) const
{
    if (!base.Outside && !(base.Exists && base.Known.FromRead))
        return {};
    if (!base.Exists)
        return Texts.StrReasonMissing;
    const FileLook after = LookAtFile(fileName);
    if (!sameSizeAndTime(after, before))
        return Texts.StrReasonBeingWritten;
    if (!looked)
        if (std::string reason = beingWrittenReason(fileName, after, nameLater); !reason.empty())
            return reason;
    if (base.Outside && base.Blank)
        return Texts.StrReasonEmpty;
    return {};
}

// A file renamed by someone else since we read it: its HotKeys follow it to its new name,
// found in the storage locations by its unchanged bytes, whose text then goes on to the save.
// The name as it was when none is found.
std::string THotKeyActionsObj::followRenamedFile(const std::string &fileName,
                                                 std::optional<std::string> &text, FileLook &look)
{
    const auto known = m_knownFiles.find(fileName);
    std::error_code error;
    if (known == m_knownFiles.end() || !known->second.Exists || known->second.Behind ||
        fs::exists(fileName, error))
        return fileName;
    // Its folder gone (moved away, a network folder gone) took it along: the other storage
    // folders are not listed and read again at each try.
    if (const fs::path folder = fs::path(fileName).parent_path();
        !folder.empty() && !fs::exists(folder, error))
        return fileName;
    for (const std::string &candidate : storageLocationFiles()) {
        if (m_knownFiles.count(candidate))
            continue;
        // A file of another size holds other bytes: it is not read.
        const FileLook before = LookAtFile(candidate);
        if (before.Size != known->second.Size)
            continue;
        std::string read;
        try {
            read = readFileText(candidate);
        } catch (const EFileError &) {
            continue;
        }
        if (textHash(read) != known->second.BytesHash)
            continue;
        text = std::move(read);
        look = before;
        TKnownFile moved = std::move(known->second);
        m_knownFiles.erase(known);
        moved.Size = before.Size;
        moved.MTime = before.MTimeNs;
        m_knownFiles[candidate] = std::move(moved);
        for (THotKeyRec &hotKey : HotKeys)
            if (hotKey.FileName == fileName) {
                hotKey.FileName = candidate;
                hotKey.StorageFolder =
                    WithTrailingSlash(fs::path(candidate).parent_path().string());
            }
        return candidate;
    }
    return fileName;
}

// What the file holds now, and whether someone else changed it since the engine read it. The
// file is read once: the text read for the save tells whether it is still the one known.
bool THotKeyActionsObj::readSaveBase(const std::string &fileName, TSaveBase &base)
{
    if (const auto known = m_knownFiles.find(fileName); known != m_knownFiles.end())
        base.Known = known->second;
    const TStampLook look = lookAtStamp(fileName);
    base.Outside = base.Known.Behind || look == TStampLook::Changed;
    if (!base.Text)
        base.Look = LookAtFile(fileName);
    std::error_code error;
    base.Exists = fs::is_regular_file(fileName, error);
    // A file we could not read is never written before it is read: its rights may have changed.
    if (m_unreadableFiles.count(fileName))
        base.Outside = true;
    if (!base.Exists)
        return true;
    if (!base.Text) {
        try {
            base.Text = readFileText(fileName);
        } catch (const EFileError &e) {
            reportSaveFailure(fileName, systemReason(e.what()));
            return false;
        }
    }
    const std::string &bytes = *base.Text;
    if (look == TStampLook::BytesTell && textHash(bytes) != base.Known.BytesHash)
        base.Outside = true;
    base.Doc.ParseText(bytes);
    const TContentLook content = lookAtContent(bytes);
    // Emptied, as a writer that truncated it first leaves it; comments alone are a person's start.
    base.Blank = TrimmedView(bytes).empty();
    if (base.Outside)
        base.OutsideBytes = bytes;
    // A file we cannot read as HotKeys is never written into: what we wrote would be mixed with
    // bytes that neither side reads again.
    if (const std::string reason =
            notWrittenIntoText(fileName, unreadableContentReason(content, !base.Doc.Sections().empty()));
        !reason.empty()) {
        reportSaveFailure(fileName, reason);
        return false;
    }
    // The document holds it now; a huge text is not kept twice through the save.
    base.Text.reset();
    return true;
}

// "" for no reason.
std::string THotKeyActionsObj::notWrittenIntoText(const std::string &fileName,
                                                  const std::string &reason) const
{
    return reason.empty() ? reason
                          : ReplaceAll(ReplaceAll(Texts.StrNotWrittenInto, "<X>", fileName), "<Y>",
                                       reason);
}

THotKeyActionsObj::TContentLook THotKeyActionsObj::lookAtContent(std::string_view text)
{
    TContentLook look;
    look.ByteOrderMark = text.compare(0, 2, "\xFF\xFE") == 0 ||
                         text.compare(0, 2, "\xFE\xFF") == 0 ||
                         text.compare(0, 4, std::string_view("\x00\x00\xFE\xFF", 4)) == 0;
    look.NulBytes = text.find('\0') != std::string_view::npos;
    look.Blank = onlyComments(text);
    return look;
}

std::string THotKeyActionsObj::unreadableContentReason(const TContentLook &look,
                                                       bool anySection) const
{
    if (look.ByteOrderMark)
        return Texts.StrReasonByteOrderMark;
    if (look.NulBytes)
        return Texts.StrReasonNulBytes;
    if (!anySection && !look.Blank)
        return Texts.StrReasonNoSection;
    return {};
}

// The HotKeys of the file changed here, new here or deleted here since the engine last read or
// wrote the file.
THotKeyActionsObj::TLocalChanges THotKeyActionsObj::localChanges(const std::string &fileName,
                                                                 const TKnownFile &known) const
{
    TLocalChanges local;
    std::map<uint64_t, const TKnownHotKey *> byUid;
    for (const TKnownHotKey &hotKey : known.HotKeys)
        byUid.emplace(hotKey.Uid, &hotKey);
    std::set<uint64_t> inFile;
    for (int32_t h = 0; h < Count(); ++h) {
        if (HotKeys[h].FileName != fileName)
            continue;
        inFile.insert(HotKeys[h].Uid);
        const auto it = byUid.find(HotKeys[h].Uid);
        const TKnownHotKey *was = it == byUid.end() ? nullptr : it->second;
        const uint64_t record = recordHash(h);
        if (!was || was->RecordHash != record)
            local.Changed.push_back(
                TLocalChange{h, combinationOf(HotKeys[h].VKMod, HotKeys[h].VKKey), was, record});
    }
    for (const TKnownHotKey &hotKey : known.HotKeys)
        if (!inFile.count(hotKey.Uid))
            local.Deleted.push_back(&hotKey);
    return local;
}

// Which group of the file each change takes the place of, and whether someone else changed
// one of those groups too.
void THotKeyActionsObj::claimGroups(const TSaveBase &base, const TLocalChanges &local,
                                    TMergedFile &merged) const
{
    std::map<TGroupKey, const TKnownHotKey *> knownAt;
    for (const TKnownHotKey &hotKey : base.Known.HotKeys)
        knownAt.emplace(TGroupKey{hotKey.Combination, hotKey.Occurrence}, &hotKey);
    std::map<TGroupKey, size_t> onDisk;
    for (size_t g = 0; g < merged.Groups.size(); ++g)
        onDisk.emplace(TGroupKey{merged.Groups[g].Combination, merged.Groups[g].Occurrence}, g);
    // Lines added behind the last key of a HotKey's last section, as a comment in front of what
    // ">>" appends, are no change of that HotKey while ours keeps that section: they stay.
    const std::vector<TDocINISection> &sections = base.Doc.Sections();
    const auto grewAtItsEnd = [&](const TSectionGroup &group, uint64_t known, int32_t change) {
        const TDocINISection &last = sections[static_cast<size_t>(group.Sections.back())];
        if (group.Sections.back() != group.Header) {
            const std::string key = last.Name.substr(last.Name.find('|') + 1);
            const THotKeyActionListRecArr &lists =
                HotKeys[local.Changed[static_cast<size_t>(change)].Index].ActionLists;
            if (std::none_of(lists.begin(), lists.end(),
                             [&](const THotKeyActionListRec &list) { return list.Key() == key; }))
                return false;
        }
        TPieceHash before;
        for (size_t s = 0; s + 1 < group.Sections.size(); ++s)
            before.add(static_cast<int64_t>(
                sectionHash(sections[static_cast<size_t>(group.Sections[s])])));
        for (const uint64_t cut : sectionHashesBeforeItsEnd(last)) {
            TPieceHash hash = before;
            hash.add(static_cast<int64_t>(cut));
            if (hash.value() == known)
                return true;
        }
        return false;
    };
    const auto claim = [&](const TGroupKey &key, int32_t change) {
        const auto at = onDisk.find(key);
        if (at == onDisk.end() || merged.ClaimOf[at->second] != kUnclaimed)
            return false;
        merged.ClaimOf[at->second] = change;
        const auto was = knownAt.find(key);
        const TSectionGroup &group = merged.Groups[at->second];
        if (was == knownAt.end() ||
            (was->second->SectionsHash != group.Hash &&
             (change == kDeleted || !grewAtItsEnd(group, was->second->SectionsHash, change))))
            merged.Collision = true;
        return true;
    };
    for (const TKnownHotKey *gone : local.Deleted)
        claim(TGroupKey{gone->Combination, gone->Occurrence}, kDeleted);
    for (size_t c = 0; c < local.Changed.size(); ++c) {
        const TLocalChange &change = local.Changed[c];
        const int32_t tag = static_cast<int32_t>(c);
        if (change.Known) {
            // Someone else took out what we changed: ours comes back, theirs is kept aside.
            if (!claim(TGroupKey{change.Known->Combination, change.Known->Occurrence}, tag))
                merged.Collision = true;
        } else if (base.Outside && !knownAt.count(TGroupKey{change.Combination, 0})) {
            // A HotKey new here on a combination someone else added there too.
            claim(TGroupKey{change.Combination, 0}, tag);
        }
    }
}

THotKeyActionsObj::TMergedFile THotKeyActionsObj::mergeOnto(const TSaveBase &base,
                                                            const TLocalChanges &local)
{
    TMergedFile merged;
    merged.Groups = sectionGroups(base.Doc);
    merged.ClaimOf.assign(merged.Groups.size(), kUnclaimed);
    claimGroups(base, local, merged);
    const std::vector<TDocINISection> &sections = base.Doc.Sections();
    std::vector<int32_t> groupOf(sections.size(), -1);
    for (size_t g = 0; g < merged.Groups.size(); ++g)
        for (const int32_t section : merged.Groups[g].Sections)
            groupOf[static_cast<size_t>(section)] = static_cast<int32_t>(g);
    std::vector<bool> written(local.Changed.size(), false);
    std::vector<bool> groupDone(merged.Groups.size(), false);
    merged.Doc.SetLeadingLines(base.Doc.LeadingLines());
    merged.HeaderOf.assign(local.Changed.size(), -1);
    for (size_t s = 0; s < sections.size(); ++s) {
        const int32_t g = groupOf[s];
        if (g < 0 || merged.ClaimOf[static_cast<size_t>(g)] == kUnclaimed) {
            merged.Doc.AppendSection(sections[s]);
            continue;
        }
        if (groupDone[static_cast<size_t>(g)])
            continue;
        groupDone[static_cast<size_t>(g)] = true;
        const int32_t c = merged.ClaimOf[static_cast<size_t>(g)];
        if (c == kDeleted)
            continue;
        merged.HeaderOf[static_cast<size_t>(c)] =
            appendChanged(local.Changed[static_cast<size_t>(c)].Index, base.Doc,
                          &merged.Groups[static_cast<size_t>(g)], merged.Doc);
        written[static_cast<size_t>(c)] = true;
    }
    for (size_t c = 0; c < local.Changed.size(); ++c)
        if (!written[c])
            merged.HeaderOf[c] =
                appendChanged(local.Changed[c].Index, base.Doc, nullptr, merged.Doc);
    return merged;
}

// Appends the HotKey's sections. A section it was read from is taken as it stands and only the
// lines that now read otherwise are changed; its other lines, keys written twice and keys of a
// newer version stay as they were. Returns the index of its header.
int32_t THotKeyActionsObj::appendChanged(int32_t index, const TDocINI &disk,
                                         const TSectionGroup *replaced, TDocINI &out)
{
    TDocINI own;
    writeHotKeySections(index, own);
    const int32_t header = static_cast<int32_t>(out.Sections().size());
    const THotKeyRec &hotKey = HotKeys[index];
    THotKeyActionListRecArr &lists = HotKeys[index].ActionLists;
    // A header written otherwise by hand ("STRG-F7") keeps its spelling, and its lists with it.
    std::string headerName = own.Sections().front().Name;
    if (replaced) {
        const std::string &old = disk.Sections()[static_cast<size_t>(replaced->Header)].Name;
        int32_t vkMod = 0, vkKey = 0;
        if (ParseHotKeyToken(m_layout, old, vkMod, vkKey) && vkMod == hotKey.VKMod &&
            vkKey == hotKey.VKKey)
            headerName = old;
    }
    std::vector<bool> used(replaced ? replaced->Sections.size() : 0, false);
    for (size_t s = 0; s < own.Sections().size(); ++s) {
        // The header first, then each list by the section it was read from.
        const std::string from = s == 0 ? std::string() : lists[s - 1].Key();
        const std::string name =
            s == 0 ? headerName : headerName + "|" + listKey(static_cast<int32_t>(s - 1));
        const TDocINISection *old = nullptr;
        for (size_t i = 0; i < used.size() && !old; ++i) {
            const int32_t at = replaced->Sections[i];
            const std::string &oldName = disk.Sections()[static_cast<size_t>(at)].Name;
            const size_t bar = oldName.find('|');
            if (!used[i] && (s == 0 ? at == replaced->Header
                                    : !from.empty() && bar != std::string::npos &&
                                          oldName.compare(bar + 1, std::string::npos, from) == 0)) {
                used[i] = true;
                old = &disk.Sections()[static_cast<size_t>(at)];
            }
        }
        TDocINISection section = old ? *old : own.Sections()[s];
        if (!old || !sameSectionName(old->Name, name))
            section.Name = name;
        if (old && s == 0)
            keepHeaderLines(hotKey, section);
        else if (old)
            keepListLines(lists[s - 1], section);
        out.AppendSection(section);
    }
    // The lists now stand under the names just written.
    for (size_t l = 0; l < lists.size(); ++l)
        lists[l].SetKey("AL" + std::to_string(l + 1));
    return header;
}

// A list section's name read as the one wanted: the same HotKey section's name, the same key
// after "|" once trimmed, as the loader takes it.
bool THotKeyActionsObj::sameSectionName(const std::string &old, const std::string &wanted)
{
    if (old == wanted)
        return true;
    const size_t bar = old.find('|'), wantedBar = wanted.find('|');
    return bar != std::string::npos && wantedBar != std::string::npos &&
           old.compare(0, bar, wanted, 0, wantedBar) == 0 &&
           TrimControlAndSpace(std::string_view(old).substr(bar + 1)) ==
               std::string_view(wanted).substr(wantedBar + 1);
}

namespace {

// The key the loader reads of a name: the first one. -1 when there is none.
int32_t firstKey(const TDocINISection &section, std::string_view name)
{
    for (size_t k = 0; k < section.Keys.size(); ++k)
        if (section.Keys[k].Name == name)
            return static_cast<int32_t>(k);
    return -1;
}

// The lines below a key taken out stay where they stood.
void removeKey(TDocINISection &section, size_t k)
{
    TStrArray &into = k == 0 ? section.OtherLines : section.Keys[k - 1].OtherLines;
    into.insert(into.end(), section.Keys[k].OtherLines.begin(), section.Keys[k].OtherLines.end());
    section.Keys.erase(section.Keys.begin() + static_cast<std::ptrdiff_t>(k));
}

// Sets the key the loader reads unless it reads as wanted already; a missing one goes behind
// the last of the keys named in `after`, else first.
template <typename ReadsAsWanted>
void keepOrSet(TDocINISection &section, const std::string &name, std::string stored,
               ReadsAsWanted readsAsWanted, std::initializer_list<std::string_view> after)
{
    const int32_t k = firstKey(section, name);
    if (readsAsWanted(k < 0 ? nullptr : &section.Keys[static_cast<size_t>(k)].Value))
        return;
    if (k >= 0) {
        section.Keys[static_cast<size_t>(k)].Value = std::move(stored);
        return;
    }
    size_t at = 0;
    for (size_t i = 0; i < section.Keys.size(); ++i)
        if (std::find(after.begin(), after.end(), section.Keys[i].Name) != after.end())
            at = i + 1;
    section.Keys.insert(section.Keys.begin() + static_cast<std::ptrdiff_t>(at),
                        TDocINIKey{name, std::move(stored), {}});
}

void keepOrSetText(TDocINISection &section, const std::string &name, const std::string &value,
                   std::initializer_list<std::string_view> after)
{
    keepOrSet(
        section, name, TDocINI::EscapeValue(value),
        [&](const std::string *stored) {
            return stored ? TDocINI::UnescapeValue(*stored) == value : value.empty();
        },
        after);
}

void keepOrSetBool(TDocINISection &section, const std::string &name, bool value, bool fallback,
                   std::initializer_list<std::string_view> after)
{
    keepOrSet(
        section, name, value ? "1" : "0",
        [&](const std::string *stored) {
            const bool read = !stored          ? fallback
                              : *stored == "1" ? true
                              : *stored == "0" ? false
                                               : fallback;
            return read == value;
        },
        after);
}

constexpr std::initializer_list<std::string_view> kNoKey = {};

} // namespace

void THotKeyActionsObj::keepHeaderLines(const THotKeyRec &hotKey, TDocINISection &section) const
{
    keepOrSetText(section, "name", hotKey.Name, kNoKey);
    keepOrSetBool(section, "active", hotKey.Active, false, {"name"});
    const int32_t type = firstKey(section, "type");
    const std::string typeName =
        type < 0 ? std::string("multiple")
                 : TDocINI::UnescapeValue(section.Keys[static_cast<size_t>(type)].Value);
    if (HotKeyTypeFromName(typeName) != hotKey.HotKeyType)
        keepOrSetText(section, "type", HotKeyTypeToName(hotKey.HotKeyType), {"name", "active"});
}

void THotKeyActionsObj::keepListLines(const THotKeyActionListRec &list,
                                      TDocINISection &section) const
{
    keepOrSetText(section, "name", list.Name, kNoKey);
    keepOrSetBool(section, "active", list.Active, true, {"name"});
    if (list.Parent >= 0) {
        keepOrSetText(section, "parent", listKey(list.Parent), {"name", "active"});
    } else if (const int32_t parent = firstKey(section, "parent");
               parent >= 0 && !section.Keys[static_cast<size_t>(parent)].Value.empty()) {
        // Any later "parent" would be read once the first is gone.
        for (size_t k = section.Keys.size(); k-- > 0;)
            if (section.Keys[k].Name == "parent")
                removeKey(section, k);
    }
    keepActionLines(listLines(list), section);
}

// The action lines the loader reads in the order of their numbers. Lines that read as they
// stand keep their keys; the ones between the first and the last that differ are set or taken
// out in place, new ones go in where they come in the list. A key is numbered anew only where
// its number would put it before the line above.
void THotKeyActionsObj::keepActionLines(const TStrArray &lines, TDocINISection &section)
{
    std::vector<std::pair<int64_t, size_t>> order;
    for (size_t k = 0; k < section.Keys.size(); ++k)
        if (const int64_t n = actionKeyNumber(section.Keys[k].Name); n >= 0)
            order.emplace_back(n, k);
    std::stable_sort(order.begin(), order.end(),
                     [](const auto &a, const auto &b) { return a.first < b.first; });
    const size_t m = order.size(), n = lines.size();
    const auto same = [&](size_t i, size_t j) {
        return TDocINI::UnescapeValue(section.Keys[order[i].second].Value) == lines[j];
    };
    size_t p = 0, s = 0;
    while (p < m && p < n && same(p, p))
        ++p;
    while (s < m - p && s < n - p && same(m - 1 - s, n - 1 - s))
        ++s;
    const size_t common = std::min(m - s - p, n - s - p);
    for (size_t i = p; i < p + common; ++i)
        if (!same(i, i))
            section.Keys[order[i].second].Value = TDocINI::EscapeValue(lines[i]);
    // The lines as read afterwards: an old key (its place in order) or a new line (~ its index).
    std::vector<size_t> sequence;
    for (size_t i = 0; i < p + common; ++i)
        sequence.push_back(i);
    for (size_t j = p + common; j < n - s; ++j)
        sequence.push_back(~j);
    for (size_t i = m - s; i < m; ++i)
        sequence.push_back(i);
    std::vector<bool> remove(section.Keys.size(), false);
    for (size_t i = p + common; i < m - s; ++i)
        remove[order[i].second] = true;
    // Where new lines go: behind the line above them, before the line below, or behind the
    // list's own keys when it had no action line.
    size_t insertAt = 0;
    if (p + common > 0) {
        insertAt = order[p + common - 1].second + 1;
    } else if (m > 0 && m - s < m) {
        insertAt = order[m - s].second;
    } else {
        for (size_t k = 0; k < section.Keys.size(); ++k)
            if (section.Keys[k].Name == "name" || section.Keys[k].Name == "active" ||
                section.Keys[k].Name == "parent")
                insertAt = k + 1;
    }
    std::vector<TDocINIKey> added;
    int64_t previous = -1;
    bool tieKept = false; // the line above kept its number: a line of the same number may follow
    for (const size_t entry : sequence) {
        const bool isNew = static_cast<std::make_signed_t<size_t>>(entry) < 0;
        if (isNew) {
            added.push_back(TDocINIKey{
                "actions|" + std::to_string(++previous), TDocINI::EscapeValue(lines[~entry]), {}});
            tieKept = false;
            continue;
        }
        const int64_t number = order[entry].first;
        if (number > previous || (number == previous && tieKept)) {
            previous = number;
            tieKept = true;
        } else {
            section.Keys[order[entry].second].Name = "actions|" + std::to_string(++previous);
            tieKept = false;
        }
    }
    std::vector<TDocINIKey> keys;
    keys.reserve(section.Keys.size() + added.size());
    for (size_t k = 0; k <= section.Keys.size(); ++k) {
        if (k == insertAt)
            for (TDocINIKey &key : added)
                keys.push_back(std::move(key));
        if (k == section.Keys.size())
            break;
        if (!remove[k]) {
            keys.push_back(std::move(section.Keys[k]));
            continue;
        }
        TStrArray &into = keys.empty() ? section.OtherLines : keys.back().OtherLines;
        into.insert(into.end(), section.Keys[k].OtherLines.begin(),
                    section.Keys[k].OtherLines.end());
    }
    section.Keys = std::move(keys);
}

THotKeyActionsObj::TWriteEnd THotKeyActionsObj::writeMerged(const std::string &fileName,
                                                            const TSaveBase &base,
                                                            TMergedFile &merged)
{
    std::error_code error;
    const std::string reason = writeAccessReason(fileName, base.Exists);
    const bool empty = merged.Doc.Sections().empty() && merged.Doc.LeadingLines().empty();
    if (empty && !base.Exists)
        return TWriteEnd::Written;
    if (!reason.empty()) {
        reportSaveFailure(fileName, reason, empty);
        return TWriteEnd::Failed;
    }
    if (merged.Collision && base.Exists && base.Outside) {
        // The copy holds the bytes the save went onto, which the box names.
        merged.KeptAs = outsideVersionName(fileName);
        const SaveResult kept = ReplaceFileContents(merged.KeptAs, base.OutsideBytes);
        if (!kept.Ok) {
            merged.KeptAs.clear();
            reportSaveFailure(fileName, systemReason(kept.Error));
            return TWriteEnd::Failed;
        }
    }
    merged.Text = merged.Doc.GetText();
    TWriteEnd end = TWriteEnd::Written;
    // A file is taken away only when nothing is left in it.
    if (empty) {
        if (beforeReplacingHotKeyFile)
            beforeReplacingHotKeyFile(fileName);
        if (!(LookAtFile(fileName) == base.Look)) {
            end = TWriteEnd::ChangedMeanwhile;
        } else if (!fs::remove(fileName, error) && error) {
            reportSaveFailure(fileName, error.message(), true);
            end = TWriteEnd::Failed;
        }
    } else {
        ReplaceCheck check{base.Look, {}};
        if (beforeReplacingHotKeyFile)
            check.BeforeLook = [&] { beforeReplacingHotKeyFile(fileName); };
        // The text is built once: it is what is known of the file afterwards.
        end = saveText(merged.Text, fileName, true, &check);
    }
    // The next try keeps the version it goes onto, when it must.
    if (end == TWriteEnd::ChangedMeanwhile && !merged.KeptAs.empty()) {
        fs::remove(merged.KeptAs, error);
        merged.KeptAs.clear();
    }
    return end;
}

// Empty when the file may be written; else why not. Also root honours a file or folder marked
// read-only.
std::string THotKeyActionsObj::writeAccessReason(const std::string &fileName, bool exists) const
{
    const auto mayWrite = [](const std::string &path) {
        struct stat st
        {
        };
        return ::stat(path.c_str(), &st) == 0 && (st.st_mode & S_IWUSR) &&
               ::access(path.c_str(), W_OK) == 0;
    };
    if (exists && !mayWrite(fileName))
        return Texts.StrReasonFileNotWritable;
    const std::string folder = fs::path(fileName).parent_path().string();
    std::error_code error;
    if (fs::is_directory(folder.empty() ? "." : folder, error) &&
        !mayWrite(folder.empty() ? "." : folder))
        return Texts.StrNoWriteAccess;
    return {};
}

void THotKeyActionsObj::rememberSave(const std::string &fileName, const TSaveBase &base,
                                     const TLocalChanges &local, const TMergedFile &merged)
{
    m_unsavedFiles.erase(fileName);
    m_backupsOwed.erase(fileName);
    TKnownFile &known = m_knownFiles[fileName];
    known = base.Known;
    const FileLook stamp = LookAtFile(fileName);
    m_ownWrites[fileName] = stamp;
    known.Exists = stamp.IsFile();
    known.Size = stamp.Size;
    known.MTime = stamp.MTimeNs;
    known.BytesHash = textHash(merged.Text);
    known.Behind = base.Outside;
    known.FromRead = false;
    const std::vector<TSectionGroup> groups = sectionGroups(merged.Doc);
    std::map<int32_t, const TSectionGroup *> byHeader;
    known.Combinations.clear();
    for (const TSectionGroup &group : groups) {
        byHeader.emplace(group.Header, &group);
        known.Combinations.push_back(group.Combination);
    }
    std::set<uint64_t> replaced;
    for (const TKnownHotKey *gone : local.Deleted)
        replaced.insert(gone->Uid);
    for (const TLocalChange &change : local.Changed)
        replaced.insert(HotKeys[change.Index].Uid);
    std::vector<TKnownHotKey> hotKeys;
    for (const TKnownHotKey &hotKey : known.HotKeys)
        if (!replaced.count(hotKey.Uid))
            hotKeys.push_back(hotKey);
    std::vector<TSavedChange> &saved = m_savedChanges[fileName];
    std::unordered_map<int64_t, size_t> savedAt; // by combination
    for (size_t s = 0; s < saved.size(); ++s)
        savedAt.emplace(saved[s].Combination, s);
    const auto note = [&saved, &savedAt](TSavedChange change) {
        const auto [same, added] = savedAt.try_emplace(change.Combination, saved.size());
        if (added)
            return saved.push_back(std::move(change));
        // The file as it was before the first of these saves is what an undo brings back.
        change.OldHash = saved[same->second].OldHash;
        saved[same->second] = std::move(change);
    };
    for (const TKnownHotKey *gone : local.Deleted)
        note(TSavedChange{gone->Name, gone->Combination, gone->SectionsHash, 0, true});
    for (size_t c = 0; c < local.Changed.size(); ++c) {
        const auto group = byHeader.find(merged.HeaderOf[c]);
        const bool found = group != byHeader.end();
        const TKnownHotKey *was = local.Changed[c].Known;
        hotKeys.push_back(
            TKnownHotKey{HotKeys[local.Changed[c].Index].Uid, local.Changed[c].Combination,
                         found ? group->second->Occurrence : 0, found ? group->second->Hash : 0,
                         local.Changed[c].Record, HotKeys[local.Changed[c].Index].Name});
        note(TSavedChange{HotKeys[local.Changed[c].Index].Name, local.Changed[c].Combination,
                          was ? was->SectionsHash : 0, hotKeys.back().SectionsHash, false});
    }
    known.HotKeys = std::move(hotKeys);
    if (!stamp.IsFile() && CountHotKeysInFile(fileName) == 0)
        m_knownFiles.erase(fileName);
    if (!merged.KeptAs.empty())
        showErrorBox(Texts.StrError,
                     ReplaceAll(ReplaceAll(Texts.StrOutsideEditsKept, "<X>", fileName), "<Y>",
                                merged.KeptAs));
    keepCombinationHolders();
    if (base.Outside && filesChangedOutside)
        filesChangedOutside();
}

// A file read again that no longer holds what a save put there, or holds again what a save took
// out: someone else wrote their older version over it. The person hears which changes are gone.
void THotKeyActionsObj::checkSavedChanges(const std::string &fileName,
                                          const std::vector<TLoadedGroup> &groups)
{
    const auto saved = m_savedChanges.find(fileName);
    if (saved == m_savedChanges.end())
        return;
    const auto holds = [&](int64_t combination, uint64_t hash) {
        return std::any_of(groups.begin(), groups.end(), [&](const TLoadedGroup &g) {
            return g.Combination == combination && (hash == 0 || g.Hash == hash);
        });
    };
    std::string names;
    for (const TSavedChange &change : saved->second) {
        const bool lost =
            change.Deleted
                ? holds(change.Combination, change.OldHash)
                : !holds(change.Combination, change.NewHash) &&
                      (!holds(change.Combination, 0) ||
                       (change.OldHash != 0 && holds(change.Combination, change.OldHash)));
        if (lost)
            names += std::string("\r\n") + change.Name;
    }
    m_savedChanges.erase(saved);
    if (!names.empty())
        m_lostChangesToTell.emplace_back(fileName, std::move(names));
}

void THotKeyActionsObj::tellLostChanges()
{
    if (m_lostChangesToTell.empty())
        return;
    TBoxList lost = BoxList();
    lost.Lead(Texts.StrSavedChangesLost);
    for (const auto &[file, names] : std::exchange(m_lostChangesToTell, {}))
        lost.Add(file, names);
    showErrorBox(Texts.StrError, lost.Text());
}

} // namespace zarnic::QRLHotKeyActions
