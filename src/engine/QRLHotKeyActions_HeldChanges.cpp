#include "engine/QRLHotKeyActions.h"

#include "base/QRLBasic.h"
#include "base/SmallHelpers.h"
#include "docs/FileSaver.h"
#include "docs/QRLDocINI.h"
#include "engine/KeyCombinationTexts.h"
#include "framework/QRLRunTimeDialogs.h"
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

// What the engine knew of the file itself.
template <typename TKnown>
void writeKnownFile(TDocINI &ini, const TKnown &known)
{
    ini.WriteBool(kHeld, "exists", known.Exists);
    ini.WriteString(kHeld, "size", std::to_string(known.Size));
    ini.WriteString(kHeld, "mtime", std::to_string(known.MTime));
    ini.WriteString(kHeld, "byteshash", std::to_string(known.BytesHash));
    ini.WriteBool(kHeld, "fromread", known.FromRead);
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
    writeKnownFile(ini, known);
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
        (m_unsavedFiles.empty() && m_heldKept.empty() && m_takenUpUnderOtherName.empty()))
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
        const SaveResult result = moveWaitingCopyToFreeName(heldChangesFileOf(file))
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
    for (auto copy = m_takenUpUnderOtherName.begin(); copy != m_takenUpUnderOtherName.end();) {
        if (m_unsavedFiles.count(copy->second) && !m_heldKept.count(copy->second)) {
            ++copy;
            continue;
        }
        fs::remove(copy->first, error);
        copy = m_takenUpUnderOtherName.erase(copy);
    }
}

// A change held now for a file whose kept change from an earlier run waits never goes over it.
bool THotKeyActionsObj::moveWaitingCopyToFreeName(const std::string &path)
{
    const auto waiting = m_keptWaitingPaths.find(path);
    if (waiting == m_keptWaitingPaths.end())
        return true;
    const std::string waitsFor = waiting->second;
    const fs::path kept(path);
    std::error_code error;
    for (int32_t n = 1; n < 1000; ++n) {
        const fs::path free =
            kept.parent_path() / (kept.stem().string() + "-" + std::to_string(n) + ".txt");
        if (fs::exists(free, error) || error)
            continue;
        fs::rename(kept, free, error);
        if (error)
            break;
        m_keptWaitingPaths.erase(path);
        m_keptWaitingPaths.emplace(free.string(), waitsFor);
        if (const auto ends = m_keptWaitEnds.find(path); ends != m_keptWaitEnds.end()) {
            m_keptWaitEnds[free.string()] = std::move(ends->second);
            m_keptWaitEnds.erase(path);
        }
        return true;
    }
    return false;
}

void THotKeyActionsObj::keepWaiting(const std::string &keptAs, TKeptWaiting waiting,
                                    std::optional<TWaitEnds> ends)
{
    if (!keptAs.empty()) {
        m_keptWaitingPaths[keptAs] = waiting.File;
        if (ends)
            m_keptWaitEnds[keptAs] = std::move(*ends);
        else
            m_keptWaitEnds.erase(keptAs);
    }
    waiting.KeptAs = keptAs;
    m_keptWaiting.push_back(std::move(waiting));
}

std::string THotKeyActionsObj::whereKeptHotKeysAre(const std::vector<TKnownHotKey> &then) const
{
    std::string lines;
    for (const TKnownHotKey &hotKey : then)
        for (const auto &[name, known] : m_knownFiles)
            if (known.Exists &&
                std::any_of(known.HotKeys.begin(), known.HotKeys.end(), [&](const TKnownHotKey &k) {
                    return k.Combination == hotKey.Combination &&
                           (k.SectionsHash == hotKey.SectionsHash || k.Name == hotKey.Name);
                }))
                lines += (lines.empty() ? "" : kLineBreak) +
                         ReplaceAll(ReplaceAll(Texts.StrReasonHotKeyElsewhere, "<X>", hotKey.Name),
                                    "<Y>", name);
    return lines;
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
    for (const auto &copy : m_takenUpUnderOtherName)
        fs::remove(copy.first, error);
    m_takenUpUnderOtherName.clear();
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
    m_keptTakenUp = true;
    if (HeldChangesFolder.empty())
        return;
    {
        TChangeScope change(*this);
        // A sync tool's copy of a kept file beside it is the same change: taken up once.
        std::set<std::string> taken;
        forEachKeptChange([this, &taken](const std::string &path, const std::string &text,
                                         const std::string &keptFor) {
            if (taken.insert(text).second)
                takeUpHeld(text, keptFor, path, TTakeUp::Start);
            else if (std::error_code error; !fs::remove(path, error) && error)
                std::cerr << "A second copy of a kept change could not be removed: " << path
                          << std::endl;
        });
    }
    if (std::exchange(m_sharedWaitForTakeUp, false))
        tellSharedCombinations();
    tellKeptWaiting();
    tellKeptPassedOver();
}

void THotKeyActionsObj::retryKeptWaiting()
{
    std::vector<std::string> paths;
    for (const auto &[path, file] : m_keptWaitingPaths)
        if (!file.empty() && mayEndWait(path, file))
            paths.push_back(path);
    if (paths.empty())
        return;
    const size_t told = m_keptWaiting.size();
    {
        TChangeScope change(*this);
        // Each in turn, as a start takes them up: a later copy goes over an earlier one.
        const bool taking = std::exchange(m_takingUpKept, true);
        std::string text;
        for (const std::string &path : paths) {
            // One that cannot be read now keeps its guard: nothing is written over it.
            const std::string keptFor = readKeptCopy(path, text);
            if (keptFor.empty())
                continue;
            m_keptWaitingPaths.erase(path);
            takeUpHeld(text, keptFor, path, TTakeUp::Reload);
        }
        m_takingUpKept = taking;
    }
    // Those still waiting were named at the start.
    m_keptWaiting.resize(told);
    tellKeptPassedOver();
}

// What the person changed in this run is newer than any kept change for the same HotKey: the
// kept one for it is dropped, never put over it later. The rest goes into a file made anew
// here before this save writes it; onto a file that is there it waits for a reload or a start.
void THotKeyActionsObj::takeUpWaitingBeforeSave(const std::string &fileName)
{
    if (m_takingUpKept)
        return;
    std::vector<std::string> paths;
    for (const auto &[path, file] : m_keptWaitingPaths)
        if (file == fileName)
            paths.push_back(path);
    if (paths.empty())
        return;
    const std::set<int64_t> edited = combinationsEditedHere(fileName);
    std::error_code error;
    const bool madeAnew = !m_knownFiles.count(fileName) && !fs::exists(fileName, error) && !error;
    const size_t told = m_keptWaiting.size();
    std::string text;
    for (const std::string &path : paths) {
        const std::string keptFor = readKeptCopy(path, text);
        if (keptFor.empty())
            continue;
        const std::string rest = keptWithout(text, edited);
        if (rest.empty()) {
            if (fs::remove(path, error) || !fs::exists(path, error))
                m_keptWaitingPaths.erase(path);
            continue;
        }
        // Read again at the next reload: what it waits for may have gone with what was dropped.
        if (rest != text)
            m_keptWaitEnds.erase(path);
        if (rest != text && !writeKeptChange(path, rest).Ok) {
            std::cerr << "The kept change could not be written without what was changed since: "
                      << path << std::endl;
            continue;
        }
        if (!madeAnew)
            continue;
        m_keptWaitingPaths.erase(path);
        const bool taking = std::exchange(m_takingUpKept, true);
        takeUpHeld(rest, keptFor, path, TTakeUp::OntoNewFile);
        m_takingUpKept = taking;
    }
    m_keptWaiting.resize(told);
}

std::set<int64_t> THotKeyActionsObj::combinationsEditedHere(const std::string &fileName) const
{
    const auto known = m_knownFiles.find(fileName);
    static const TKnownFile unknown;
    const TLocalChanges local =
        localChanges(fileName, known == m_knownFiles.end() ? unknown : known->second);
    std::set<int64_t> edited;
    for (const TLocalChange &change : local.Changed) {
        edited.insert(change.Combination);
        if (change.Known)
            edited.insert(change.Known->Combination);
    }
    for (const TKnownHotKey *gone : local.Deleted)
        edited.insert(gone->Combination);
    return edited;
}

void THotKeyActionsObj::rebaseWaitingOnto(const std::string &fileName)
{
    const auto known = m_knownFiles.find(fileName);
    std::string text;
    for (const auto &[path, file] : m_keptWaitingPaths) {
        if (file != fileName || readKeptCopy(path, text).empty())
            continue;
        TDocINI ini;
        ini.ParseText(text);
        writeKnownFile(ini, known == m_knownFiles.end() ? TKnownFile{} : known->second);
        m_keptWaitEnds.erase(path);
        if (!writeKeptChange(path, ini.GetText()).Ok)
            std::cerr << "The kept change could not be written onto the file as saved now: " << path
                      << std::endl;
    }
}

std::string THotKeyActionsObj::keptWithout(const std::string &text,
                                           const std::set<int64_t> &combinations) const
{
    if (combinations.empty())
        return text;
    TKeptChange kept;
    readKeptChange(text, kept);
    return keptTextWith(kept, [&](const TKnownHotKey *then, const TSectionGroup *group) {
        return !(then && combinations.count(then->Combination)) &&
               !(group && combinations.count(group->Combination));
    });
}

std::string THotKeyActionsObj::keptTextWith(
    const TKeptChange &kept,
    const std::function<bool(const TKnownHotKey *then, const TSectionGroup *group)> &keeps) const
{
    const int32_t header = kept.Ini.IndexOfSection(kHeld);
    if (header < 0)
        return kept.Text;
    bool dropped = false;
    TStrArray deleted;
    for (const std::string &line : kept.DeletedLines) {
        TKnownHotKey gone;
        if (knownFromLine(line, gone) && !keeps(&gone, nullptr))
            dropped = true;
        else
            deleted.push_back(line);
    }
    const TStrArray &was = kept.WasLines, &listKeys = kept.ListKeys;
    std::vector<size_t> left;
    for (size_t g = 0; g < kept.Groups.size(); ++g) {
        if (keeps(thenOf(kept, g), &kept.Groups[g]))
            left.push_back(g);
        else
            dropped = true;
    }
    if (!dropped)
        return kept.Text;
    if (left.empty() && deleted.empty())
        return {};
    TDocINI out;
    out.AppendSection(kept.Ini.Sections()[static_cast<size_t>(header)]);
    TStrArray leftWas, leftListKeys;
    for (const size_t g : left) {
        leftWas.push_back(g < was.size() ? was[g] : "");
        leftListKeys.push_back(g < listKeys.size() ? listKeys[g] : "");
    }
    out.WriteStrArray(kHeld, "deleted", deleted);
    out.WriteStrArray(kHeld, "was", leftWas);
    out.WriteStrArray(kHeld, "listkeys", leftListKeys);
    for (const size_t g : left)
        for (const int32_t section : kept.Groups[g].Sections)
            out.AppendSection(kept.Ini.Sections()[static_cast<size_t>(section)]);
    return out.GetText();
}

bool THotKeyActionsObj::passOverChangedSince(TKeptChange &kept, const std::string &keptAs)
{
    const auto current = m_knownFiles.find(kept.FileName);
    if (current == m_knownFiles.end())
        return true;
    const auto fate =
        keptFates(m_foundBeforeTakeUp.try_emplace(kept.FileName, current->second).first->second);
    std::string rest = keptTextWith(kept, [&](const TKnownHotKey *then, const TSectionGroup *group) {
        return fate(then, group) == TKeptFate::GoesIn;
    });
    if (rest == kept.Text)
        return true;
    TKeptChange over;
    readKeptChange(keptTextWith(kept,
                                [&](const TKnownHotKey *then, const TSectionGroup *group) {
                                    return fate(then, group) == TKeptFate::PassedOver;
                                }),
                   over);
    if (!over.Text.empty() && !setPassedOverAside(kept.FileName, keptAs, over))
        return false;
    std::error_code error;
    if (rest.empty()) {
        if (!fs::remove(keptAs, error) && error)
            std::cerr << "A kept change set aside could not be removed: " << keptAs << std::endl;
        return false;
    }
    if (!writeKeptChange(keptAs, rest).Ok)
        std::cerr << "The kept change could not be written without what was set aside: " << keptAs
                  << std::endl;
    std::string fileName = std::move(kept.FileName);
    readKeptChange(std::move(rest), kept);
    kept.FileName = std::move(fileName);
    return true;
}

std::function<THotKeyActionsObj::TKeptFate(const THotKeyActionsObj::TKnownHotKey *,
                                            const THotKeyActionsObj::TSectionGroup *)>
THotKeyActionsObj::keptFates(const TKnownFile &found)
{
    std::set<std::tuple<int64_t, int32_t, uint64_t>> stands;
    std::set<std::pair<int64_t, uint64_t>> holds;
    std::set<TGroupKey> loaded;
    for (const TKnownHotKey &hotKey : found.HotKeys) {
        stands.emplace(hotKey.Combination, hotKey.Occurrence, hotKey.SectionsHash);
        holds.emplace(hotKey.Combination, hotKey.SectionsHash);
        loaded.emplace(hotKey.Combination, hotKey.Occurrence);
    }
    std::map<int64_t, int32_t> sections; // per combination, as many as the file has
    for (const int64_t combination : found.Combinations)
        ++sections[combination];
    return [stands = std::move(stands), holds = std::move(holds), loaded = std::move(loaded),
            sections = std::move(sections)](const TKnownHotKey *then, const TSectionGroup *group) {
        if (!then || stands.count({then->Combination, then->Occurrence, then->SectionsHash}))
            return TKeptFate::GoesIn;
        // Left out at the load (another file holds its combination): what it holds is not
        // known, and the change waits for the combination as before.
        const auto there = sections.find(then->Combination);
        if (there != sections.end() && there->second > then->Occurrence &&
            !loaded.count({then->Combination, then->Occurrence}))
            return TKeptFate::GoesIn;
        // Made by hand as the change made it: nothing to set aside.
        const bool in = group ? holds.count({group->Combination, group->Hash}) > 0
                              : !sections.count(then->Combination);
        return in ? TKeptFate::AlreadyIn : TKeptFate::PassedOver;
    };
}

bool THotKeyActionsObj::setPassedOverAside(const std::string &fileName, const std::string &keptAs,
                                           const TKeptChange &over)
{
    const std::string aside = setKeptTextAside(keptAs, over.Text);
    // Nothing of it is put in while its part for the person cannot be set aside; the copy is
    // never written over in this run, and a later start tries again.
    if (aside.empty())
        m_keptWaitingPaths[keptAs] = "";
    m_keptPassedOver.push_back({fileName, aside.empty() ? keptAs : aside, passedOverNames(over)});
    return !aside.empty();
}

// A line per HotKey of the change: as the change found it, and what the change made of it.
std::string THotKeyActionsObj::passedOverNames(const TKeptChange &over) const
{
    std::string names;
    for (size_t g = 0; g < over.Groups.size(); ++g) {
        const TSectionGroup &group = over.Groups[g];
        const std::string made = sectionValue(over.Ini, group.Header, "name", "");
        const TKnownHotKey *then = thenOf(over, g);
        std::string line = ReplaceAll(Texts.StrKeptChangedTo, "<X>", then ? then->Name : made);
        line = ReplaceAll(line, "<V>", made);
        names += kLineBreak + ReplaceAll(line, "<Z>",
                                         GetHotKeyDisplayText(m_layout, group.VKMod, group.VKKey,
                                                              Texts.Language));
    }
    for (const TKnownHotKey &gone : over.Deleted)
        names += kLineBreak + ReplaceAll(Texts.StrKeptDeletedIt, "<X>", gone.Name);
    return names;
}

void THotKeyActionsObj::tellKeptPassedOver()
{
    m_foundBeforeTakeUp.clear();
    if (m_keptPassedOver.empty())
        return;
    TBoxList list = BoxList();
    list.Lead(Texts.StrKeptPassedOver);
    for (const TPassedOver &over : std::exchange(m_keptPassedOver, {}))
        list.Add(over.File + kLineBreak + ReplaceAll(Texts.StrKeptSetAside, "<X>", over.Aside),
                 over.Names);
    showErrorBox(Texts.StrError, list.Text());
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
bool THotKeyActionsObj::takeUpHeld(const std::string &text, const std::string &keptFor,
                                   const std::string &keptAs, TTakeUp how)
{
    TKeptChange kept;
    readKeptChange(text, kept);
    if (!checkKeptChange(keptFor, keptAs, how, kept))
        return false;
    putBackKept(keptAs, how, kept);
    // The save under way keeps the indexes its caller holds: only added to, not sorted.
    if (how != TTakeUp::OntoNewFile)
        saveTakenUp(kept.FileName);
    else if (const std::string names = keptChangeNames(kept); !names.empty())
        m_keptIntoNewFile[kept.FileName] += names;
    return true;
}

// The person made a file of that name here; that it holds a HotKey of another run too is said.
void THotKeyActionsObj::tellKeptIntoNewFile(const std::string &fileName)
{
    const auto names = m_keptIntoNewFile.find(fileName);
    if (names == m_keptIntoNewFile.end())
        return;
    TBoxList list = BoxList();
    list.Lead(ReplaceAll(Texts.StrKeptIntoNewFile, "<X>", fileName));
    list.Add(fileName, names->second);
    m_keptIntoNewFile.erase(names);
    showErrorBox(Texts.StrError, list.Text());
}

void THotKeyActionsObj::readKeptChange(std::string text, TKeptChange &kept) const
{
    kept.Text = std::move(text);
    TDocINI &ini = kept.Ini;
    ini = TDocINI();
    ini.ParseText(kept.Text);
    kept.Groups = sectionGroups(ini);
    TKnownFile &was = kept.Was;
    was.Exists = ini.ReadBool(kHeld, "exists", false);
    numberOf(ini.ReadString(kHeld, "size", "0"), was.Size);
    numberOf(ini.ReadString(kHeld, "mtime", "0"), was.MTime);
    numberOf(ini.ReadString(kHeld, "byteshash", "0"), was.BytesHash);
    was.FromRead = ini.ReadBool(kHeld, "fromread", false);
    kept.DeletedLines = ini.ReadStrArray(kHeld, "deleted");
    kept.Deleted.clear();
    for (const std::string &line : kept.DeletedLines)
        if (TKnownHotKey hotKey; knownFromLine(line, hotKey))
            kept.Deleted.push_back(hotKey);
    kept.WasLines = ini.ReadStrArray(kHeld, "was");
    kept.Then.clear();
    for (const std::string &line : kept.WasLines)
        if (TKnownHotKey hotKey; !line.empty() && knownFromLine(line, hotKey))
            kept.Then.emplace_back(std::move(hotKey));
        else
            kept.Then.emplace_back();
    kept.ListKeys = ini.ReadStrArray(kHeld, "listkeys");
}

const THotKeyActionsObj::TKnownHotKey *THotKeyActionsObj::thenOf(const TKeptChange &kept,
                                                                 size_t changed)
{
    return changed < kept.Then.size() && kept.Then[changed] ? &*kept.Then[changed] : nullptr;
}

std::vector<THotKeyActionsObj::TKnownHotKey> THotKeyActionsObj::keptThen(const TKeptChange &kept)
{
    std::vector<TKnownHotKey> then = kept.Deleted;
    for (const std::optional<TKnownHotKey> &hotKey : kept.Then)
        if (hotKey)
            then.push_back(*hotKey);
    return then;
}

// Read and checked: false where it waits, is named, or is in its file already.
bool THotKeyActionsObj::checkKeptChange(const std::string &keptFor, const std::string &keptAs,
                                        TTakeUp how, TKeptChange &kept)
{
    const bool anew = how == TTakeUp::OntoNewFile;
    if (keptFor.empty())
        return false;
    // Nothing of the file is touched before the kept change is known to go onto it.
    // A file made anew holds none of them: they go in as new ones, and a deletion has
    // nothing left to take out.
    if (anew) {
        kept.Deleted.clear();
        kept.Then.assign(kept.Then.size(), std::nullopt);
    }
    // What the kept HotKeys were when read: the file holds them there still.
    std::vector<TKnownHotKey> before = keptThen(kept);
    kept.FileName = anew ? keptFor : keptChangeFile(keptFor, kept.Was, before);
    const std::string &fileName = kept.FileName;
    if (fileName.empty()) {
        waitForKeptFile(keptFor, keptAs, kept, before);
        return false;
    }
    if (!mayTakeUpOnto(fileName)) {
        tellKeptFile(keptAs, ReplaceAll(Texts.StrReasonNotInStorage, "<X>", fileName));
        return false;
    }
    // A save onto it would be refused: it waits for the file to be mended.
    if (std::string refused = refusedContentReason(fileName); !refused.empty()) {
        keepWaitingOnto(keptAs, kept, std::move(refused));
        return false;
    }
    if (!anew && keptChangeIsIn(kept)) {
        if (std::error_code error; !fs::remove(keptAs, error) && error)
            std::cerr << "A kept change already in its file could not be removed: " << keptAs
                      << std::endl;
        return false;
    }
    if (!anew) {
        if (!passOverChangedSince(kept, keptAs))
            return false;
        before = keptThen(kept);
    }
    if (std::string taken = keptCombinationTaken(kept, before); !taken.empty()) {
        keepWaitingOnto(keptAs, kept, std::move(taken));
        return false;
    }
    return true;
}

// Its file is nowhere: named with where its HotKeys stand now, else with why.
void THotKeyActionsObj::waitForKeptFile(const std::string &keptFor, const std::string &keptAs,
                                        const TKeptChange &kept,
                                        const std::vector<TKnownHotKey> &before)
{
    const std::string folder = fs::path(keptFor).parent_path().string();
    std::error_code error;
    std::string reason = whereKeptHotKeysAre(before);
    if (reason.empty())
        reason = !folder.empty() && !fs::exists(folder, error)
                     ? ReplaceAll(Texts.StrReasonFolderMissing, "<X>", folder)
                     : Texts.StrReasonMissing;
    keepWaiting(keptAs, {keptFor, std::move(reason), keptChangeNames(kept), keptFor, {}, true},
                TWaitEnds{true, kept.Was, before, {}, {}, {}});
}

void THotKeyActionsObj::keepWaitingOnto(const std::string &keptAs, const TKeptChange &kept,
                                        std::string reason)
{
    keepWaiting(keptAs,
                {kept.FileName, std::move(reason), keptChangeNames(kept), kept.FileName, {}},
                waitEndsOfTaken(kept));
}

void THotKeyActionsObj::putBackKept(const std::string &keptAs, TTakeUp how,
                                    const TKeptChange &kept)
{
    const std::string &fileName = kept.FileName;
    // Kept anew, or taken away once saved.
    if (keptAs == heldChangesFileOf(fileName))
        m_heldKept[fileName] = kept.Text;
    else
        m_takenUpUnderOtherName[keptAs] = fileName;
    const bool autoSave = std::exchange(AutoSaveAfterUpdate, false);
    TKnownFile known = knownBeforeKept(kept, how == TTakeUp::OntoNewFile);
    loadKeptHotKeys(kept, known, makeWayForKept(kept, known));
    m_knownFiles[fileName] = std::move(known);
    if (kept.Ini.ReadBool(kHeld, "backup", false))
        m_backupsOwed.insert(fileName);
    AutoSaveAfterUpdate = autoSave;
    tellSharedCombinations();
}

// What the engine knew of the file as the change found it: its HotKeys where it is loaded, the
// look of the file as then where someone else has written it since.
THotKeyActionsObj::TKnownFile THotKeyActionsObj::knownBeforeKept(const TKeptChange &kept,
                                                                 bool anew) const
{
    const TKnownFile &was = kept.Was;
    const auto current = m_knownFiles.find(kept.FileName);
    const bool loaded = current != m_knownFiles.end();
    TKnownFile known = anew ? TKnownFile{} : loaded ? current->second : was;
    if (!loaded || anew) {
        known.HotKeys.clear();
        known.Combinations.clear();
    } else if (known.BytesHash != was.BytesHash || known.Exists != was.Exists) {
        // Written by someone else since: the save sees it so.
        known.Exists = was.Exists;
        known.Size = was.Size;
        known.MTime = was.MTime;
        known.BytesHash = was.BytesHash;
    }
    known.FromRead = !anew && (known.FromRead || was.FromRead);
    return known;
}

// The HotKey that stands where one changed or deleted here stood makes way; what the engine
// knew of it is what it knew then. Per changed HotKey, its entry in known; none for a new one.
std::vector<std::optional<size_t>> THotKeyActionsObj::makeWayForKept(const TKeptChange &kept,
                                                                    TKnownFile &known)
{
    // Looked up by combination and occurrence, the first of each: as many entries as a file
    // has sections.
    std::map<TGroupKey, size_t> knownAt;
    for (size_t k = 0; k < known.HotKeys.size(); ++k)
        knownAt.try_emplace({known.HotKeys[k].Combination, known.HotKeys[k].Occurrence}, k);
    std::set<uint64_t> makingWay;
    const auto takePlaceOf = [&](const TKnownHotKey &then) {
        const auto [at, added] =
            knownAt.try_emplace({then.Combination, then.Occurrence}, known.HotKeys.size());
        if (added) {
            known.HotKeys.push_back(then);
            known.HotKeys.back().Uid = NewRecordUid();
            return at->second;
        }
        TKnownHotKey &k = known.HotKeys[at->second];
        makingWay.insert(k.Uid);
        const uint64_t uid = k.Uid;
        k = then;
        k.Uid = uid;
        return at->second;
    };
    for (const TKnownHotKey &gone : kept.Deleted)
        takePlaceOf(gone);
    std::vector<std::optional<size_t>> changedAt;
    for (const std::optional<TKnownHotKey> &then : kept.Then)
        changedAt.push_back(then ? std::optional(takePlaceOf(*then)) : std::nullopt);
    // Out in one pass, not one erase each.
    deleteHotKeysOf(kept.FileName, makingWay);
    return changedAt;
}

// The changed HotKeys as they stood, loaded as a file's are, their lists under the keys they
// were read under, each known at its entry by its new Uid.
void THotKeyActionsObj::loadKeptHotKeys(const TKeptChange &kept, TKnownFile &known,
                                        const std::vector<std::optional<size_t>> &changedAt)
{
    const std::vector<TLoadedGroup> groups = loadSectionsOf(kept.Text, kept.FileName);
    // One that could not be loaded (its combination is another file's now) takes no place in
    // the file: what stands there is not deleted for it.
    std::set<TGroupKey> noPlace;
    for (size_t g = 0; g < changedAt.size(); ++g) {
        const int32_t h = g < groups.size() ? groups[g].HotKey : -1;
        if (h < 0 && changedAt[g])
            noPlace.emplace(known.HotKeys[*changedAt[g]].Combination,
                            known.HotKeys[*changedAt[g]].Occurrence);
        if (h < 0)
            continue;
        if (g < kept.ListKeys.size()) {
            const TStrArray keys = fieldsOf(kept.ListKeys[g]);
            THotKeyActionListRecArr &lists = HotKeys[h].ActionLists;
            for (size_t l = 0; l < lists.size() && l < keys.size(); ++l)
                lists[l].SetKey(keys[l]);
        }
        if (changedAt[g])
            known.HotKeys[*changedAt[g]].Uid = HotKeys[h].Uid;
    }
    std::erase_if(known.HotKeys, [&](const TKnownHotKey &k) {
        return noPlace.count({k.Combination, k.Occurrence}) > 0;
    });
}

// Put back in the last run's order of things, then saved at once; held where it cannot be.
void THotKeyActionsObj::saveTakenUp(const std::string &fileName)
{
    sort(-1);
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

THotKeyActionsObj::TWaitEnds THotKeyActionsObj::waitEndsOfTaken(const TKeptChange &kept) const
{
    TWaitEnds ends;
    for (const TSectionGroup &group : kept.Groups) {
        const int32_t holder = IndexOfKeyCombination(group.VKMod, group.VKKey);
        ends.Holders.emplace_back(group.VKMod, group.VKKey, holder < 0 ? 0 : HotKeys[holder].Uid);
    }
    ends.Onto = kept.FileName;
    if (const auto known = m_knownFiles.find(kept.FileName); known != m_knownFiles.end()) {
        ends.OntoThen = known->second;
        ends.OntoThen->HotKeys.clear();
        ends.OntoThen->Combinations.clear();
    }
    return ends;
}

// Nothing a waiting copy's wait hangs on has changed: reading it again would change nothing.
bool THotKeyActionsObj::mayEndWait(const std::string &path, const std::string &file) const
{
    const auto found = m_keptWaitEnds.find(path);
    if (found == m_keptWaitEnds.end())
        return true;
    const TWaitEnds &ends = found->second;
    if (ends.FileGone)
        return !keptChangeFile(file, ends.Was, ends.Then).empty();
    for (const auto &[vkMod, vkKey, uid] : ends.Holders) {
        const int32_t holder = IndexOfKeyCombination(vkMod, vkKey);
        if ((holder < 0 ? 0 : HotKeys[holder].Uid) != uid)
            return true;
    }
    const auto known = m_knownFiles.find(ends.Onto);
    if ((known != m_knownFiles.end()) != ends.OntoThen.has_value())
        return true;
    if (known == m_knownFiles.end())
        return false;
    const TKnownFile &now = known->second, &then = *ends.OntoThen;
    return now.Exists != then.Exists || now.Size != then.Size || now.MTime != then.MTime ||
           now.BytesHash != then.BytesHash || now.Behind != then.Behind;
}

bool THotKeyActionsObj::keptChangeIsIn(const TKeptChange &kept) const
{
    const auto known = m_knownFiles.find(kept.FileName);
    if (known == m_knownFiles.end() || !known->second.Exists)
        return false;
    std::set<std::pair<int64_t, uint64_t>> holds;
    std::set<int64_t> combinations;
    for (const TKnownHotKey &hotKey : known->second.HotKeys) {
        holds.emplace(hotKey.Combination, hotKey.SectionsHash);
        combinations.insert(hotKey.Combination);
    }
    std::set<int64_t> changed;
    for (const TSectionGroup &group : kept.Groups) {
        if (!holds.count({group.Combination, group.Hash}))
            return false;
        changed.insert(group.Combination);
    }
    // A deleted HotKey is out only where nothing stands on its combination.
    return std::none_of(kept.Deleted.begin(), kept.Deleted.end(), [&](const TKnownHotKey &gone) {
        return combinations.count(gone.Combination) && !changed.count(gone.Combination);
    });
}

// A combination of a kept HotKey that a HotKey of another file, or one the change did not
// touch, holds now: loaded, the kept one would be left out, and the change lost with it.
std::string THotKeyActionsObj::keptCombinationTaken(const TKeptChange &kept,
                                                    const std::vector<TKnownHotKey> &then) const
{
    std::set<uint64_t> makingWay;
    if (const auto known = m_knownFiles.find(kept.FileName); known != m_knownFiles.end()) {
        std::set<TGroupKey> places;
        for (const TKnownHotKey &hotKey : then)
            places.emplace(hotKey.Combination, hotKey.Occurrence);
        for (const TKnownHotKey &hotKey : known->second.HotKeys)
            if (places.count({hotKey.Combination, hotKey.Occurrence}))
                makingWay.insert(hotKey.Uid);
    }
    for (const TSectionGroup &group : kept.Groups) {
        const int32_t holder = IndexOfKeyCombination(group.VKMod, group.VKKey);
        if (holder < 0 || makingWay.count(HotKeys[holder].Uid))
            continue;
        std::string reason = ReplaceAll(Texts.StrReasonCombinationTaken, "<X>",
                                        sectionValue(kept.Ini, group.Header, "name", ""));
        reason = ReplaceAll(reason, "<Z>",
                            GetHotKeyDisplayText(m_layout, group.VKMod, group.VKKey, Texts.Language));
        reason = ReplaceAll(reason, "<V>", HotKeys[holder].Name);
        return ReplaceAll(reason, "<W>", HotKeys[holder].FileName);
    }
    return {};
}

// The HotKeys of a kept change as the box of a change names them: the changed ones by their
// new names, then the deleted ones.
std::string THotKeyActionsObj::keptChangeNames(const TKeptChange &kept) const
{
    std::string names;
    for (const TSectionGroup &group : kept.Groups)
        names += kLineBreak + sectionValue(kept.Ini, group.Header, "name", "");
    for (const TKnownHotKey &gone : kept.Deleted)
        names += kLineBreak + gone.Name;
    return names;
}

} // namespace zarnic::QRLHotKeyActions
