#include "engine/QRLHotKeyActions.h"

#include "base/QRLBasic.h"
#include "base/SmallHelpers.h"
#include "docs/FileSaver.h"
#include "docs/QRLDocINI.h"
#include "engine/KeyCombinationTexts.h"
#include "platform/QRLHotKeyObjects.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <map>
#include <set>
#include <sstream>
#include <set>
#include <system_error>
#include <tuple>
#include <utility>

// A held change kept on disk: a file per HotKey file with held changes, its first section
// ("[held]") what the engine knew of the file and of each HotKey changed or deleted here, then
// the sections of the changed HotKeys as a save writes them.

namespace zarnic::QRLHotKeyActions {

namespace {

namespace fs = std::filesystem;

const std::string kHeld = "held";
const char *const kLineBreak = "\r\n";

template <typename T>
bool numberOf(std::string_view text, T &value)
{
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size();
}

// "uid,combination,occurrence,sections hash,record hash,name": the name last, as it may hold
// commas.
template <typename TKnown>
std::string knownLine(const TKnown &hotKey)
{
    return std::to_string(hotKey.Uid) + "," + std::to_string(hotKey.Combination) + "," +
           std::to_string(hotKey.Occurrence) + "," + std::to_string(hotKey.SectionsHash) + "," +
           std::to_string(hotKey.RecordHash) + "," + hotKey.Name;
}

template <typename TKnown>
bool knownFromLine(std::string_view line, TKnown &hotKey)
{
    std::string_view fields[5];
    for (std::string_view &field : fields) {
        const size_t comma = line.find(',');
        if (comma == std::string_view::npos)
            return false;
        field = line.substr(0, comma);
        line.remove_prefix(comma + 1);
    }
    hotKey.Name = std::string(line);
    return numberOf(fields[0], hotKey.Uid) && numberOf(fields[1], hotKey.Combination) &&
           numberOf(fields[2], hotKey.Occurrence) && numberOf(fields[3], hotKey.SectionsHash) &&
           numberOf(fields[4], hotKey.RecordHash);
}

TStrArray fieldsOf(const std::string &line)
{
    TStrArray fields;
    std::stringstream in(line);
    for (std::string field; std::getline(in, field, ',');)
        fields.push_back(field);
    return fields;
}

} // namespace

std::string THotKeyActionsObj::heldChangesFileOf(const std::string &fileName) const
{
    char name[32];
    std::snprintf(name, sizeof name, "%016llx.txt",
                  static_cast<unsigned long long>(textHash(fileName)));
    return WithTrailingSlash(HeldChangesFolder) + name;
}

std::string THotKeyActionsObj::heldChangesText(const std::string &fileName) const
{
    const auto knownFile = m_knownFiles.find(fileName);
    static const TKnownFile unknown;
    const TKnownFile &known = knownFile == m_knownFiles.end() ? unknown : knownFile->second;
    const TLocalChanges local = localChanges(fileName, known);
    TDocINI ini;
    ini.WriteString(kHeld, "file", fileName);
    ini.WriteBool(kHeld, "exists", known.Exists);
    ini.WriteString(kHeld, "size", std::to_string(known.Size));
    ini.WriteString(kHeld, "mtime", std::to_string(known.MTime));
    ini.WriteString(kHeld, "byteshash", std::to_string(known.BytesHash));
    ini.WriteBool(kHeld, "fromread", known.FromRead);
    ini.WriteBool(kHeld, "backup", m_backupsOwed.count(fileName) > 0);
    TStrArray deleted;
    for (const TKnownHotKey *gone : local.Deleted)
        deleted.push_back(knownLine(*gone));
    ini.WriteStrArray(kHeld, "deleted", deleted);
    // Per changed HotKey, what it was when read ("" for one new here) and the keys its lists
    // were read under, in the order of the sections below.
    TStrArray was, listKeys;
    for (const TLocalChange &change : local.Changed) {
        was.push_back(change.Known ? knownLine(*change.Known) : "");
        std::string keys;
        for (const THotKeyActionListRec &list : HotKeys[change.Index].ActionLists)
            keys += (keys.empty() ? "" : ",") + list.Key();
        listKeys.push_back(keys);
    }
    ini.WriteStrArray(kHeld, "was", was);
    ini.WriteStrArray(kHeld, "listkeys", listKeys);
    for (const TLocalChange &change : local.Changed)
        writeHotKeySections(change.Index, ini);
    return ini.GetText();
}

// Kept as it changes: written when a change is held, again when another joins it, removed once
// it is saved.
void THotKeyActionsObj::keepHeldChanges()
{
    if (HeldChangesFolder.empty() ||
        (m_unsavedFiles.empty() && m_heldKept.empty() && m_keptAside.empty()))
        return;
    std::error_code error;
    for (auto kept = m_heldKept.begin(); kept != m_heldKept.end();) {
        if (m_unsavedFiles.count(kept->first)) {
            ++kept;
            continue;
        }
        fs::remove(heldChangesFileOf(kept->first), error);
        kept = m_heldKept.erase(kept);
    }
    const bool changed = std::exchange(m_heldChanged, false);
    for (const std::string &file : m_unsavedFiles) {
        if (!changed && m_heldKept.count(file))
            continue;
        std::string text = heldChangesText(file);
        if (const auto kept = m_heldKept.find(file);
            kept != m_heldKept.end() && kept->second == text)
            continue;
        fs::create_directories(HeldChangesFolder, error);
        const SaveResult result = moveWaitingAside(heldChangesFileOf(file))
                                      ? writeKeptChange(heldChangesFileOf(file), text)
                                      : SaveResult{false, "a kept change waits there"};
        if (!result.Ok) {
            // Still told at the end, as before; only an end nobody sees loses it now.
            std::cerr << "The held change could not be kept: " << result.Error << std::endl;
            m_heldKept.erase(file);
            continue;
        }
        m_heldKept[file] = std::move(text);
    }
    for (auto aside = m_keptAside.begin(); aside != m_keptAside.end();) {
        if (m_unsavedFiles.count(aside->second) && !m_heldKept.count(aside->second)) {
            ++aside;
            continue;
        }
        fs::remove(aside->first, error);
        aside = m_keptAside.erase(aside);
    }
}

// A change held now for a file whose kept change from an earlier run waits goes beside it, not
// over it.
bool THotKeyActionsObj::moveWaitingAside(const std::string &path)
{
    if (!m_keptWaitingPaths.count(path))
        return true;
    const fs::path kept(path);
    std::error_code error;
    for (int32_t n = 1; n < 1000; ++n) {
        const fs::path aside =
            kept.parent_path() / (kept.stem().string() + "-" + std::to_string(n) + ".txt");
        if (fs::exists(aside, error) || error)
            continue;
        fs::rename(kept, aside, error);
        if (error)
            break;
        m_keptWaitingPaths.erase(path);
        m_keptWaitingPaths.insert(aside.string());
        return true;
    }
    return false;
}

void THotKeyActionsObj::keepWaiting(const std::string &keptAs, TKeptWaiting waiting)
{
    if (!keptAs.empty())
        m_keptWaitingPaths.insert(keptAs);
    m_keptWaiting.push_back(std::move(waiting));
}

void THotKeyActionsObj::tellKeptWaiting()
{
    if (m_keptWaiting.empty())
        return;
    TBoxList waits = BoxList();
    waits.Lead(Texts.StrKeptChangesWait);
    for (const TKeptWaiting &waiting : m_keptWaiting)
        waits.Add(waiting.Reason.empty() ? waiting.Shown
                                         : waiting.Shown + kLineBreak + waiting.Reason,
                  waiting.Names);
    m_keptWaiting.clear();
    showErrorBox(Texts.StrError, waits.Text());
}

const std::string &THotKeyActionsObj::heldChangesClosing() const
{
    return HeldChangesKept() ? Texts.StrChangesHeld : Texts.StrChangesHeldWhileRunning;
}

void THotKeyActionsObj::ForgetHeldChanges()
{
    std::error_code error;
    for (const auto &kept : m_heldKept)
        fs::remove(heldChangesFileOf(kept.first), error);
    m_heldKept.clear();
    // A copy kept earlier, where keeping it anew failed.
    for (const std::string &file : m_unsavedFiles)
        if (!m_keptWaitingPaths.count(heldChangesFileOf(file)))
            fs::remove(heldChangesFileOf(file), error);
    for (const auto &aside : m_keptAside)
        fs::remove(aside.first, error);
    m_keptAside.clear();
    // Nor kept again in the time left.
    HeldChangesFolder.clear();
}

bool THotKeyActionsObj::HeldChangesKept() const
{
    return !HeldChangesFolder.empty() &&
           std::all_of(m_unsavedFiles.begin(), m_unsavedFiles.end(),
                       [this](const std::string &file) { return m_heldKept.count(file) > 0; });
}

void THotKeyActionsObj::TakeUpHeldChanges()
{
    if (HeldChangesFolder.empty())
        return;
    {
        TChangeScope change(*this);
        forEachKeptChange(
            [this](const std::string &path, const std::string &text) { takeUpHeld(text, path); });
    }
    tellKeptWaiting();
}

// As DeleteHotKey with auto-save off, each of the file's HotKeys with one of the uids.
void THotKeyActionsObj::deleteHotKeysOf(const std::string &fileName, const std::set<uint64_t> &uids)
{
    if (uids.empty())
        return;
    const auto going = [&](const THotKeyRec &hotKey) {
        return hotKey.FileName == fileName && uids.count(hotKey.Uid) > 0;
    };
    for (const THotKeyRec &hotKey : HotKeys)
        if (going(hotKey))
            HotKeyObj.RemoveHotKey(hotKey.VKMod, hotKey.VKKey);
    if (std::erase_if(HotKeys, going) > 0)
        rebuildLoadKeyIndex();
}

// The file's HotKeys as it holds them now, with the ones changed or deleted here put back as
// they were at the end, and what the engine knew of them then: the save then merges them onto
// the file as it would have in that run, someone else's changes since counting as such.
void THotKeyActionsObj::takeUpHeld(const std::string &text, const std::string &keptAs)
{
    TDocINI ini;
    ini.ParseText(text);
    const std::string keptFor = ini.ReadString(kHeld, "file", "");
    if (keptFor.empty())
        return;
    TKnownFile was;
    was.Exists = ini.ReadBool(kHeld, "exists", false);
    numberOf(ini.ReadString(kHeld, "size", "0"), was.Size);
    numberOf(ini.ReadString(kHeld, "mtime", "0"), was.MTime);
    numberOf(ini.ReadString(kHeld, "byteshash", "0"), was.BytesHash);
    was.FromRead = ini.ReadBool(kHeld, "fromread", false);
    std::vector<TKnownHotKey> deleted;
    for (const std::string &line : ini.ReadStrArray(kHeld, "deleted"))
        if (TKnownHotKey hotKey; knownFromLine(line, hotKey))
            deleted.push_back(hotKey);
    const TStrArray wasLines = ini.ReadStrArray(kHeld, "was");
    const TStrArray listKeys = ini.ReadStrArray(kHeld, "listkeys");
    // What the kept HotKeys were when read: the file holds them there still.
    std::vector<TKnownHotKey> before = deleted;
    for (const std::string &line : wasLines)
        if (TKnownHotKey hotKey; !line.empty() && knownFromLine(line, hotKey))
            before.push_back(hotKey);

    // Nothing of the file is touched before the kept change is known to go onto it.
    const std::string fileName = keptChangeFile(keptFor, was, before);
    if (fileName.empty()) {
        const std::string folder = fs::path(keptFor).parent_path().string();
        std::error_code error;
        keepWaiting(keptAs, {keptFor,
                             !folder.empty() && !fs::exists(folder, error)
                                 ? ReplaceAll(Texts.StrReasonFolderMissing, "<X>", folder)
                                 : Texts.StrReasonMissing,
                             keptChangeNames(ini, deleted)});
        return;
    }
    if (!mayTakeUpOnto(fileName)) {
        tellKeptFile(keptAs, ReplaceAll(Texts.StrReasonNotInStorage, "<X>", fileName));
        return;
    }
    if (std::string taken = keptCombinationTaken(ini, fileName, before); !taken.empty()) {
        keepWaiting(keptAs, {fileName, std::move(taken), keptChangeNames(ini, deleted)});
        return;
    }
    // Kept anew, or taken away once saved.
    if (keptAs == heldChangesFileOf(fileName))
        m_heldKept[fileName] = text;
    else
        m_keptAside[keptAs] = fileName;
    const bool autoSave = AutoSaveAfterUpdate;
    AutoSaveAfterUpdate = false;

    const auto current = m_knownFiles.find(fileName);
    const bool loaded = current != m_knownFiles.end();
    TKnownFile known = loaded ? current->second : was;
    if (!loaded) {
        known.HotKeys.clear();
        known.Combinations.clear();
    } else if (known.BytesHash != was.BytesHash || known.Exists != was.Exists) {
        // Written by someone else since: the save sees it so.
        known.Exists = was.Exists;
        known.Size = was.Size;
        known.MTime = was.MTime;
        known.BytesHash = was.BytesHash;
    }
    known.FromRead = known.FromRead || was.FromRead;
    // The HotKey that stands where one changed or deleted here stood makes way; what the engine
    // knew of it is what it knew then.
    // Looked up by combination and occurrence, the first of each: as many entries as a file
    // has sections.
    std::map<std::pair<int64_t, int32_t>, size_t> knownAt;
    for (size_t k = 0; k < known.HotKeys.size(); ++k)
        knownAt.try_emplace({known.HotKeys[k].Combination, known.HotKeys[k].Occurrence}, k);
    std::set<uint64_t> makingWay;
    const auto takePlaceOf = [&](const TKnownHotKey &then) {
        const auto [at, added] =
            knownAt.try_emplace({then.Combination, then.Occurrence}, known.HotKeys.size());
        if (added) {
            known.HotKeys.push_back(then);
            known.HotKeys.back().Uid = NewRecordUid();
            return;
        }
        TKnownHotKey &k = known.HotKeys[at->second];
        makingWay.insert(k.Uid);
        const uint64_t uid = k.Uid;
        k = then;
        k.Uid = uid;
    };
    for (const TKnownHotKey &gone : deleted)
        takePlaceOf(gone);
    std::vector<std::pair<int64_t, int32_t>> changedAt; // where each entry stands in known
    for (const std::string &line : wasLines) {
        TKnownHotKey then;
        if (line.empty() || !knownFromLine(line, then)) {
            changedAt.emplace_back(-1, -1);
            continue;
        }
        takePlaceOf(then);
        changedAt.emplace_back(then.Combination, then.Occurrence);
    }
    // Out in one pass, not one erase each.
    deleteHotKeysOf(fileName, makingWay);
    // The changed HotKeys as they stood, loaded as a file's are.
    const std::vector<TLoadedGroup> groups = loadSectionsOf(text, fileName);
    std::vector<bool> loadedAt(changedAt.size(), false);
    for (size_t g = 0; g < groups.size() && g < changedAt.size(); ++g) {
        const int32_t h = groups[g].HotKey;
        if (h < 0)
            continue;
        loadedAt[g] = true;
        if (g < listKeys.size()) {
            const TStrArray keys = fieldsOf(listKeys[g]);
            THotKeyActionListRecArr &lists = HotKeys[h].ActionLists;
            for (size_t l = 0; l < lists.size() && l < keys.size(); ++l)
                lists[l].SetKey(keys[l]);
        }
        if (changedAt[g].first < 0 && changedAt[g].second < 0)
            continue;
        if (const auto at = knownAt.find(changedAt[g]); at != knownAt.end())
            known.HotKeys[at->second].Uid = HotKeys[h].Uid;
    }
    // One that could not be loaded (its combination is another file's now) takes no place in
    // the file: what stands there is not deleted for it.
    std::set<std::pair<int64_t, int32_t>> noPlace;
    for (size_t g = 0; g < changedAt.size(); ++g)
        if (!loadedAt[g] && changedAt[g].second >= 0)
            noPlace.insert(changedAt[g]);
    if (!noPlace.empty())
        std::erase_if(known.HotKeys, [&](const TKnownHotKey &k) {
            return noPlace.count({k.Combination, k.Occurrence}) > 0;
        });
    m_knownFiles[fileName] = std::move(known);
    if (ini.ReadBool(kHeld, "backup", false))
        m_backupsOwed.insert(fileName);
    AutoSaveAfterUpdate = autoSave;
    sort(-1);
    tellSharedCombinations();
    holdFile(fileName);
    // Made in the last run: the box names them.
    if (!SaveHotKeyFile(fileName))
        for (TFailedSave &failed : m_failedSaves)
            if (failed.File == fileName)
                failed.Changes = localChangeNames(fileName);
}

// Renamed or moved between the runs, the file is followed as a running program follows it: to
// the file of the same bytes, else to the one file that holds every HotKey changed or deleted
// here as it was.
std::string THotKeyActionsObj::keptChangeFile(const std::string &fileName, const TKnownFile &was,
                                              const std::vector<TKnownHotKey> &then) const
{
    std::error_code error;
    if (m_knownFiles.count(fileName) || !was.Exists || fs::exists(fileName, error))
        return fileName;
    std::string found;
    int32_t sameBytes = 0;
    for (const auto &[name, known] : m_knownFiles)
        if (known.Exists && known.Size == was.Size && known.BytesHash == was.BytesHash) {
            found = name;
            ++sameBytes;
        }
    if (sameBytes == 1)
        return found;
    if (sameBytes > 1 || then.empty())
        return {};
    std::set<std::tuple<int64_t, int32_t, uint64_t>> wanted;
    for (const TKnownHotKey &hotKey : then)
        wanted.emplace(hotKey.Combination, hotKey.Occurrence, hotKey.SectionsHash);
    int32_t holding = 0;
    for (const auto &[name, known] : m_knownFiles) {
        size_t held = 0;
        for (const TKnownHotKey &hotKey : known.HotKeys)
            held += wanted.count({hotKey.Combination, hotKey.Occurrence, hotKey.SectionsHash});
        if (known.Exists && held == wanted.size()) {
            found = name;
            ++holding;
        }
    }
    return holding == 1 ? found : std::string();
}

// A combination of a kept HotKey that a HotKey of another file, or one the change did not
// touch, holds now: loaded, the kept one would be left out, and the change lost with it.
std::string THotKeyActionsObj::keptCombinationTaken(const TDocINI &ini,
                                                    const std::string &fileName,
                                                    const std::vector<TKnownHotKey> &then) const
{
    std::set<uint64_t> makingWay;
    if (const auto known = m_knownFiles.find(fileName); known != m_knownFiles.end()) {
        std::set<TGroupKey> places;
        for (const TKnownHotKey &hotKey : then)
            places.emplace(hotKey.Combination, hotKey.Occurrence);
        for (const TKnownHotKey &hotKey : known->second.HotKeys)
            if (places.count({hotKey.Combination, hotKey.Occurrence}))
                makingWay.insert(hotKey.Uid);
    }
    for (const TSectionGroup &group : sectionGroups(ini)) {
        const int32_t holder = IndexOfKeyCombination(group.VKMod, group.VKKey);
        if (holder < 0 || makingWay.count(HotKeys[holder].Uid))
            continue;
        std::string reason = ReplaceAll(Texts.StrReasonCombinationTaken, "<X>",
                                        sectionValue(ini, group.Header, "name", ""));
        reason = ReplaceAll(reason, "<Z>",
                            GetHotKeyDisplayText(m_layout, group.VKMod, group.VKKey, Texts.Language));
        reason = ReplaceAll(reason, "<V>", HotKeys[holder].Name);
        return ReplaceAll(reason, "<W>", HotKeys[holder].FileName);
    }
    return {};
}

// The HotKeys of a kept change as the box of a change names them: the changed ones by their
// new names, then the deleted ones.
std::string THotKeyActionsObj::keptChangeNames(const TDocINI &ini,
                                               const std::vector<TKnownHotKey> &deleted) const
{
    std::string names;
    for (const TSectionGroup &group : sectionGroups(ini))
        names += kLineBreak + sectionValue(ini, group.Header, "name", "");
    for (const TKnownHotKey &gone : deleted)
        names += kLineBreak + gone.Name;
    return names;
}

} // namespace zarnic::QRLHotKeyActions
