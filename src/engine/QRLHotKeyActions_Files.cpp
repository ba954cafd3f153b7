#include "engine/QRLHotKeyActions.h"

#include "base/ProgramEnd.h"
#include "base/QRLBasic.h"
#include "base/SmallHelpers.h"
#include "docs/FileSaver.h"
#include "docs/QRLDocINI.h"
#include "docs/QRLTextFiles.h"
#include "engine/HotKeyFileSections.h"
#include "engine/KeyCombinationTexts.h"
#include "engine/StorageFolders.h"
#include "engine/WorkerHandBack.h"
#include "platform/EventLoopWait.h"

#include <algorithm>
#include <atomic>
#include <charconv>
#include <chrono>
#include <climits>
#include <ctime>
#include <initializer_list>
#include <optional>
#include <iostream>
#include <filesystem>
#include <fstream>
#include <set>
#include <system_error>
#include <thread>
#include <unordered_map>
#include <utility>

#include <sys/statvfs.h>

namespace zarnic::QRLHotKeyActions {

namespace {

namespace fs = std::filesystem;

const char *const kLineBreak = "\r\n";
const std::string kActionsKey = "actions";
const std::string kActionListSection = "ACTIONLIST";

std::string folderOf(const std::string &fileName)
{
    const size_t slash = fileName.rfind('/');
    return slash == std::string::npos ? std::string() : fileName.substr(0, slash + 1);
}

// The HotKey files directly in a folder, by name, so every start loads them in one order.
TStrArray hotKeyFilesIn(const std::string &folder, const std::string &extension)
{
    TStrArray files;
    std::error_code error;
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        std::error_code typeError;
        const std::string name = it->path().filename().string();
        if (it->is_regular_file(typeError) && HasFileExt(name, extension))
            files.push_back(WithTrailingSlash(folder) + name);
    }
    std::sort(files.begin(), files.end());
    return files;
}

// The first key of the name, as a section look-up by name finds it; nullptr when none.
const std::string_view *storedValue(const TKeyViews &keys, std::string_view name)
{
    for (const auto &[key, value] : keys)
        if (key == name)
            return &value;
    return nullptr;
}

std::string valueOf(const TKeyViews &keys, std::string_view name, std::string_view fallback)
{
    const std::string_view *stored = storedValue(keys, name);
    return stored ? TDocINI::UnescapeValue(*stored) : std::string(fallback);
}

bool boolOf(const TKeyViews &keys, std::string_view name, bool fallback)
{
    const std::string_view *stored = storedValue(keys, name);
    return !stored ? fallback : *stored == "1" ? true : *stored == "0" ? false : fallback;
}

TKeyViews keyViews(const TDocINI &ini, int32_t index)
{
    TKeyViews keys;
    if (index < 0 || index >= static_cast<int32_t>(ini.Sections().size()))
        return keys;
    const std::vector<TDocINIKey> &stored = ini.Sections()[static_cast<size_t>(index)].Keys;
    keys.reserve(stored.size());
    for (const TDocINIKey &key : stored)
        keys.emplace_back(key.Name, key.Value);
    return keys;
}

// Every "actions|N" key of the section itself in the order of N: a line taken out by hand
// leaves a gap that must not end the list.
std::vector<std::pair<int64_t, size_t>> actionKeysInOrder(const TKeyViews &keys)
{
    std::vector<std::pair<int64_t, size_t>> order;
    for (size_t k = 0; k < keys.size(); ++k)
        if (const int64_t n = THotKeyActionsObj::actionKeyNumber(keys[k].first); n >= 0)
            order.emplace_back(n, k);
    std::stable_sort(order.begin(), order.end(),
                     [](const auto &a, const auto &b) { return a.first < b.first; });
    return order;
}

// The keys that this version does not read, with their values.
std::vector<std::pair<std::string, std::string>> keptKeys(const TKeyViews &keys,
                                                          std::initializer_list<const char *> known)
{
    std::vector<std::pair<std::string, std::string>> kept;
    for (const auto &[name, value] : keys) {
        if (THotKeyActionsObj::actionKeyNumber(name) >= 0)
            continue;
        if (std::none_of(known.begin(), known.end(), [&](const char *k) { return name == k; }))
            kept.emplace_back(name, TDocINI::UnescapeValue(value));
    }
    return kept;
}

// A list section met before the header of its HotKey, kept until that header comes.
struct TWaitingSection
{
    explicit TWaitingSection(const TSectionView &section)
        : Name(section.Name), Hash(section.Hash)
    {
        for (const auto &[key, value] : section.Keys)
            Keys.emplace_back(key, value);
    }
    TKeyViews keys() const
    {
        TKeyViews views;
        for (const auto &[key, value] : Keys)
            views.emplace_back(key, value);
        return views;
    }
    std::string Name;
    std::vector<std::pair<std::string, std::string>> Keys;
    uint64_t Hash = 0;
};

// How many list sections each HotKey section name has, from a quick look at the header lines,
// so that a HotKey's lists are held without room to spare: a hint, never a rule.
std::unordered_map<std::string_view, size_t> listSectionCounts(std::string_view text)
{
    std::unordered_map<std::string_view, size_t> counts;
    for (size_t at = text.find('['); at != std::string_view::npos; at = text.find('[', at + 1)) {
        if (at > 0 && text[at - 1] != '\n' && text[at - 1] != '\r')
            continue;
        const size_t end = text.find_first_of("]\r\n", at);
        if (end == std::string_view::npos || text[end] != ']')
            continue;
        const std::string_view name = text.substr(at + 1, end - at - 1);
        if (const size_t bar = name.find('|'); bar != std::string_view::npos)
            ++counts[name.substr(0, bar)];
    }
    return counts;
}

// Room for count more lists at once, so that a file's HotKeys hold their lists without room to
// spare; a HotKey that takes its lists over many parts of the file grows by a quarter at least.
void makeRoomForLists(THotKeyRec &hotKey, size_t count, int &times)
{
    if (hotKey.HotKeyType == hktOne)
        return;
    THotKeyActionListRecArr &lists = hotKey.ActionLists;
    const size_t needed = lists.size() + count;
    if (lists.capacity() >= needed)
        return;
    lists.reserve(++times > 8 ? std::max(needed, lists.size() + lists.size() / 4) : needed);
}

struct TNameHash
{
    using is_transparent = void;
    size_t operator()(std::string_view name) const { return std::hash<std::string_view>{}(name); }
};

bool isListSectionName(std::string_view name, size_t bar)
{
    int32_t n = 0;
    return name.compare(bar + 1, 2, "AL") == 0 && name.size() > bar + 3 &&
           TryStrToIntEx(name.substr(bar + 3), n);
}

// Tries again of what is held, which nobody hears of: a writer found needs no walk of every
// process to name it, and what is held does not change.
class TTriesAgain
{
public:
    explicit TTriesAgain(int32_t &depth) : m_depth(depth) { ++depth; }
    ~TTriesAgain() { --m_depth; }
    TTriesAgain(const TTriesAgain &) = delete;
    TTriesAgain &operator=(const TTriesAgain &) = delete;

private:
    int32_t &m_depth;
};

} // namespace

std::string THotKeyActionsObj::listKey(int32_t listIndex)
{
    return "AL" + std::to_string(listIndex + 1);
}

// The system's words at the end of a saver's message ("No space left on device").
std::string THotKeyActionsObj::systemReason(const std::string &error)
{
    const size_t colon = error.rfind(": ");
    return colon == std::string::npos ? error : error.substr(colon + 2);
}

std::string backupFileName(const std::string &FileName, const std::tm &Time)
{
    const size_t nameStart = FileName.rfind('/') == std::string::npos ? 0 : FileName.rfind('/') + 1;
    const size_t dot = FileName.rfind('.');
    if (dot == std::string::npos || dot < nameStart)
        return FileName + ".backup";
    char stamp[64];
    std::snprintf(stamp, sizeof stamp, "-%04d-%02d-%02d-%02d-%02d-%02d", Time.tm_year + 1900,
                  Time.tm_mon + 1, Time.tm_mday, Time.tm_hour, Time.tm_min, Time.tm_sec);
    return FileName.substr(0, dot) + stamp + FileName.substr(dot) + ".backup";
}

// ---- Loading ----

class THotKeyActionsObj::TLoadKeyIndexScope
{
public:
    explicit TLoadKeyIndexScope(THotKeyActionsObj &owner) : m_owner(owner)
    {
        if (m_owner.m_loadKeyIndexActive)
            return;
        m_owns = true;
        m_owner.m_loadKeyIndex.clear();
        m_owner.m_loadKeyIndex.reserve(m_owner.HotKeys.size());
        m_owner.m_loadKeyIndexActive = true;
        for (int32_t i = 0; i < m_owner.Count(); ++i)
            m_owner.noteLoadedKeyCombination(i);
    }
    ~TLoadKeyIndexScope()
    {
        if (!m_owns)
            return;
        m_owner.m_loadKeyIndexActive = false;
        m_owner.m_loadKeyIndex.clear();
    }
    TLoadKeyIndexScope(const TLoadKeyIndexScope &) = delete;
    TLoadKeyIndexScope &operator=(const TLoadKeyIndexScope &) = delete;

private:
    THotKeyActionsObj &m_owner;
    bool m_owns = false;
};

bool THotKeyActionsObj::LoadFromStorageLocations()
{
    m_sharedCombinations.clear();
    m_appearedFiles.clear();
    m_notLoadedAtEnd.clear();
    if (!m_keptTakenUp && Count() == 0 && !HeldChangesFolder.empty()) {
        std::error_code error;
        const fs::directory_iterator kept(HeldChangesFolder, error);
        m_sharedWaitForTakeUp = !error && kept != fs::directory_iterator();
    }
    const TStrArray files = storageLocationFiles();
    std::map<std::string, THotKeyFileRead> reads;
    keepersOfTheLastRun(files, reads);
    loadFiles(files, m_keepers ? &reads : nullptr);
    m_keepers.reset();
    m_appearedFiles.clear();
    sort(-1);
    keepCombinationHolders();
    return true;
}

void THotKeyActionsObj::keepersOfTheLastRun(const TStrArray &files,
                                            std::map<std::string, THotKeyFileRead> &reads)
{
    if (CombinationHoldersFile.empty())
        return;
    TCombinationKeepers keepers;
    readCombinationHolders(files, [&](int64_t combination, const std::string &file) {
        keepers.FileOf.emplace(combination, file);
        if (!reads.count(file))
            reads.emplace(file, readHotKeyFile(file, readHotKeyFileText));
    });
    if (keepers.FileOf.empty())
        return;
    m_keepers = std::move(keepers);
    m_keepers->Reads = &reads;
    m_appearedFiles.insert(files.begin(), files.end());
}

void THotKeyActionsObj::keepCombinationHolders()
{
    // The holders of the files an end left unread would be lost to the next start.
    if (CombinationHoldersFile.empty() || !m_notLoadedAtEnd.empty())
        return;
    std::string text = combinationHoldersText();
    if (text == m_holdersKept)
        return;
    const SaveResult result = ReplaceFileContents(CombinationHoldersFile, text);
    std::error_code error;
    if (result.Ok) {
        m_holdersKept = std::move(text);
        m_holdersNamed = false;
    } else if (fs::exists(fs::symlink_status(CombinationHoldersFile, error)) &&
               !fs::is_regular_file(CombinationHoldersFile, error) && !m_holdersNamed) {
        // What stands there is left as it is, and said once.
        m_holdersNamed = true;
        tellKeptFile(CombinationHoldersFile, systemReason(result.Error));
    }
}

// What was changed here for a file whose save failed or waits goes onto the file once it can;
// what still cannot be saved stays held, its file left as the HotKeys show it.
void THotKeyActionsObj::saveHeld()
{
    if (m_unsavedFiles.empty())
        return;
    const std::set<std::string> files = m_unsavedFiles;
    TChangeScope change(*this);
    const size_t told = m_failedSaves.size();
    const TTriesAgain again(m_heldTries);
    for (const std::string &file : files)
        SaveHotKeyFile(file);
    m_failedSaves.resize(std::min(told, m_failedSaves.size()));
}

bool THotKeyActionsObj::SaveHeldChanges()
{
    saveHeld();
    return m_unsavedFiles.empty();
}

// A stat of the file and its folder and the room left beside it: what a person or a writer
// does to let a held change in moves one of them.
THotKeyActionsObj::THeldLook THotKeyActionsObj::heldLookOf(const std::string &fileName)
{
    THeldLook look;
    look.File = LookAtFile(fileName);
    std::string folder = fs::path(fileName).parent_path().string();
    if (folder.empty())
        folder = ".";
    look.Folder = LookAtFile(folder);
    struct statvfs room
    {
    };
    if (look.Folder.Exists && ::statvfs(folder.c_str(), &room) == 0)
        look.Room = room.f_bavail;
    return look;
}

bool THotKeyActionsObj::RetryHeldChanges()
{
    if (m_unsavedFiles.empty())
        return true;
    const auto now = std::chrono::steady_clock::now();
    const std::set<std::string> files = m_unsavedFiles;
    TChangeScope change(*this);
    const size_t told = m_failedSaves.size();
    const TTriesAgain again(m_heldTries);
    for (const std::string &file : files) {
        const THeldLook look = heldLookOf(file);
        auto &[last, due, wait] = m_heldLooks[file];
        const bool moved = !(look == last);
        if (!moved && now < due)
            continue;
        SaveHotKeyFile(file);
        if (!m_unsavedFiles.count(file))
            continue;
        // Looked at again when something moves; else a file written a moment ago once it may
        // be still, and a writer that writes nothing less and less often, as a look for one
        // walks every process's open files where the system cannot tell cheaply.
        last = heldLookOf(file);
        const int32_t still = std::max(StillMs, 1);
        wait = !moved && wait > 0 ? std::min(wait * 2, 16 * still) : 2 * still;
        due = std::chrono::steady_clock::now() + std::chrono::milliseconds(wait);
    }
    m_failedSaves.resize(std::min(told, m_failedSaves.size()));
    std::erase_if(m_heldLooks, [this](const auto &held) { return !m_unsavedFiles.count(held.first); });
    return m_unsavedFiles.empty();
}

std::string THotKeyActionsObj::localChangeNames(const std::string &fileName) const
{
    // The deleted HotKeys are named through pointers into the known file: it must outlive them.
    static const TKnownFile unknown;
    const auto known = m_knownFiles.find(fileName);
    const TLocalChanges local =
        localChanges(fileName, known == m_knownFiles.end() ? unknown : known->second);
    std::string names;
    for (const TLocalChange &c : local.Changed)
        names += std::string(kLineBreak) + HotKeys[c.Index].Name;
    for (const TKnownHotKey *gone : local.Deleted)
        names += std::string(kLineBreak) + gone->Name;
    return names;
}

TStrArray THotKeyActionsObj::HeldChanges() const
{
    TStrArray held;
    for (const std::string &file : m_unsavedFiles)
        held.push_back(file + localChangeNames(file));
    return held;
}

void THotKeyActionsObj::holdFile(const std::string &fileName)
{
    // A try again of what is held changes nothing of it; anything else may have.
    if (m_heldTries == 0)
        m_heldChanged = true;
    if (m_unsavedFiles.insert(fileName).second && changesHeld)
        changesHeld();
}

void THotKeyActionsObj::loadFiles(const TStrArray &files,
                                  std::map<std::string, THotKeyFileRead> *reads)
{
    Loading = true;
    {
        TLoadKeyIndexScope keyIndex(*this);
        for (const std::string &file : files) {
            if (reads)
                if (const auto read = reads->find(file); read != reads->end()) {
                    loadHotKeyFileRead(file, &read->second);
                    continue;
                }
            LoadHotKeyFile(file);
        }
        for (const TSharedLater &later : std::exchange(m_sharedLater, {}))
            if (const int32_t holder = IndexOfKeyCombination(later.VKMod, later.VKKey); holder >= 0)
                noteSharedCombination(later.Name, later.Section, later.VKMod, later.VKKey,
                                      later.Occurrence, later.File, holder);
    }
    Loading = false;
    // Nobody is there to answer a box any more; the next start tells it.
    if (!m_notLoadedAtEnd.empty())
        return;
    tellSharedCombinations();
    tellLostChanges();
}

// The HotKey files of the storage locations in load order, each once: two locations may name
// one folder (a link, "..", a trailing "/"); loading its files twice would double their lists,
// and the next auto-save would write the copies back.
TStrArray THotKeyActionsObj::storageLocationFiles() const
{
    return storageLocationFiles(HotKeyStorageLocations(), FileExtensionHotKeys());
}

TStrArray THotKeyActionsObj::storageLocationFiles(const TStrArray &locations,
                                                  const std::string &extension)
{
    TStrArray files;
    std::set<std::string> seen;
    for (const std::string &location : locations) {
        if (!IsExistingDirectory(location))
            continue;
        for (const std::string &file : hotKeyFilesIn(location, extension))
            if (seen.insert(ResolvedPathOrAsGiven(file)).second)
                files.push_back(file);
    }
    return files;
}

bool THotKeyActionsObj::LoadHotKeyFile(const std::string &FileName)
{
    if (!readHotKeyFileText)
        return loadHotKeyFileRead(FileName, nullptr);
    THotKeyFileRead read = readHotKeyFile(FileName, readHotKeyFileText);
    return loadHotKeyFileRead(FileName, &read);
}

// Touches nothing of the engine: a reload runs it off the GUI thread. Only the bytes are taken
// here; the HotKeys are made of them section by section on the GUI thread.
THotKeyActionsObj::THotKeyFileRead
THotKeyActionsObj::readHotKeyFile(const std::string &fileName, const THotKeyFileReader &reader)
{
    THotKeyFileRead read;
    std::error_code error;
    read.IsFile = fs::is_regular_file(fileName, error);
    if (!read.IsFile)
        return read;
    // Taken first: a change during the read then shows at the next look.
    read.Stamp = LookAtFile(fileName);
    try {
        read.Text = reader ? reader(fileName) : ReadTextFile(fileName, 65001, 0, 0);
        read.BytesHash = textHash(read.Text);
        read.Look = lookAtContent(read.Text);
        read.Read = true;
    } catch (const EFileError &) {
    }
    return read;
}

// given: the file as read already, its text taken and dropped once loaded; nullptr: the file is
// read now, a slice at a time.
bool THotKeyActionsObj::loadHotKeyFileRead(const std::string &FileName, THotKeyFileRead *given)
{
    FileLook stamp;
    if (given) {
        if (!given->IsFile)
            return false;
        stamp = given->Stamp;
    } else {
        std::error_code error;
        if (!fs::is_regular_file(FileName, error))
            return false;
        // Taken first: a change during the read then shows at the next look.
        stamp = LookAtFile(FileName);
    }
    m_readingFile = FileName;
    const bool autoSave = AutoSaveAfterUpdate, loading = Loading;
    AutoSaveAfterUpdate = false;
    Loading = true;
    std::vector<TLoadedGroup> groups;
    bool read = false, readable = !given || given->Read, anySection = false, cut = false,
         refused = false;
    uint64_t bytesHash = 0;
    std::optional<TContentLook> look;
    {
        TLoadKeyIndexScope keyIndex(*this);
        m_sharedCombinations.erase(FileName);
        try {
            // Read once, a slice at a time: the HotKeys are made section by section as they
            // come and the text is hashed as it is read, with no document beside them.
            std::optional<TFileSectionReader> reader;
            if (given && readable) {
                look = given->Look;
                reader.emplace(TFileSectionReader::TText{std::move(given->Text)});
            } else if (!given) {
                reader.emplace(FileName);
            }
            if (reader) {
                reader->StopWhen = ProgramEndRequested;
                groups = loadSections(*reader, FileName, anySection);
                cut = reader->Stopped();
                refused = !cut && reader->HeldNulByte();
                if (refused)
                    unloadRefused(FileName, groups);
                else
                    noteNotHeaders(FileName, *reader);
                read = reader->HeldText();
                bytesHash = reader->TextHash();
            }
        } catch (const EFileError &) {
            readable = false;
        }
    }
    m_readingFile.clear();
    if (cut) {
        // What was read of it is no picture of the file: it is never saved onto.
        m_unreadableFiles.insert(FileName);
        m_notLoadedAtEnd.push_back(FileName);
        rememberFile(FileName, {}, 0, stamp);
    } else if (readable) {
        m_unreadableFiles.erase(FileName);
        // An empty file is an empty HotKey file: a new HotKey may go into it.
        std::string reason =
            read && groups.empty() ? noHotKeyReason(FileName, look, anySection) : "";
        // Named for what it held when read, whatever it holds by now.
        if (reason.empty() && refused)
            reason = Texts.StrReasonNulBytes;
        if (!reason.empty())
            reportUnreadFile(FileName, reason, bytesHash);
        else
            m_toldUnreadFiles.erase(FileName);
        checkSavedChanges(FileName, groups);
        // The indexes stay valid: nothing sorts while loading.
        rememberFile(FileName, groups, bytesHash, stamp);
    } else {
        // Never replace a file we could not read with what little we know of it.
        m_unreadableFiles.insert(FileName);
        reportUnreadFile(FileName, "", 0);
        rememberFile(FileName, {}, 0, stamp);
    }
    AutoSaveAfterUpdate = autoSave;
    Loading = loading;
    if (!Loading) {
        sort(-1);
        if (!cut) {
            tellSharedCombinations();
            tellLostChanges();
        }
    }
    return read && !cut;
}

// The HotKeys of a file made section by section as they come: each HotKey section with a name
// of its own on a combination not held yet, with the list sections of that name that follow it
// up to the next such section of the name (those before the first go to the first).
std::vector<THotKeyActionsObj::TLoadedGroup>
THotKeyActionsObj::loadSections(TFileSectionReader &reader, const std::string &fileName,
                                bool &anySection)
{
    std::vector<TLoadedGroup> groups;
    std::vector<TPieceHash> hashes;
    std::vector<int> roomMade; // per group, how often its lists were given room
    std::unordered_map<int64_t, int32_t> occurrences;
    // Owned names: the text they were read from is gone by the next part.
    std::unordered_map<std::string, size_t, TNameHash, std::equal_to<>> lastHeader;
    std::unordered_map<std::string, std::vector<TWaitingSection>, TNameHash, std::equal_to<>>
        waiting;
    std::unordered_map<std::string_view, size_t> listCounts;
    uint64_t part = 0;
    for (TSectionView section; reader.Next(section);) {
        anySection = true;
        if (reader.PartNumber() != part) {
            part = reader.PartNumber();
            listCounts = listSectionCounts(reader.Part());
            // The HotKeys whose lists go on in this part make room for them at once.
            for (const auto &[base, count] : listCounts)
                if (const auto it = lastHeader.find(base);
                    it != lastHeader.end() && groups[it->second].HotKey >= 0)
                    makeRoomForLists(HotKeys[groups[it->second].HotKey], count,
                                     roomMade[it->second]);
        }
        const std::string_view name = section.Name;
        if (const size_t bar = name.find('|'); bar != std::string_view::npos) {
            if (!isListSectionName(name, bar))
                continue;
            const std::string_view base = name.substr(0, bar);
            if (const auto it = lastHeader.find(base); it != lastHeader.end()) {
                hashes[it->second].add(static_cast<int64_t>(section.Hash));
                if (groups[it->second].HotKey >= 0)
                    loadActionList(groups[it->second].HotKey, section.Keys, name);
            } else if (const auto held = waiting.find(base); held != waiting.end()) {
                held->second.emplace_back(section);
            } else {
                waiting[std::string(base)].emplace_back(section);
            }
            continue;
        }
        int32_t vkMod = 0, vkKey = 0;
        const std::string_view *hotKeyName = storedValue(section.Keys, "name");
        if (!hotKeyName || hotKeyName->empty() ||
            !ParseHotKeyToken(m_layout, std::string(name), vkMod, vkKey))
            continue;
        TLoadedGroup group;
        group.Combination = combinationOf(vkMod, vkKey);
        group.Occurrence = occurrences[group.Combination]++;
        TPieceHash hash;
        const auto before = waiting.find(name);
        if (before != waiting.end())
            for (const TWaitingSection &list : before->second)
                hash.add(static_cast<int64_t>(list.Hash));
        hash.add(static_cast<int64_t>(section.Hash));
        roomMade.push_back(0);
        // A combination already held stays in its file as written, unregistered.
        if (const int32_t holder = IndexOfKeyCombination(vkMod, vkKey); holder >= 0) {
            noteSharedCombination(TDocINI::UnescapeValue(*hotKeyName), name, vkMod, vkKey,
                                  group.Occurrence, fileName, holder);
        } else if (keptForAnotherFile(group.Combination, fileName)) {
            m_sharedLater.push_back(TSharedLater{TDocINI::UnescapeValue(*hotKeyName),
                                                 std::string(name), vkMod, vkKey,
                                                 group.Occurrence, fileName});
        } else {
            group.HotKey = loadHotKeyHeader(section.Keys, vkMod, vkKey, fileName);
            if (const auto lists = listCounts.find(name);
                lists != listCounts.end() && group.HotKey >= 0)
                makeRoomForLists(HotKeys[group.HotKey], lists->second, roomMade.back());
            if (group.HotKey >= 0 && before != waiting.end())
                for (const TWaitingSection &list : before->second)
                    loadActionList(group.HotKey, list.keys(), list.Name);
        }
        if (before != waiting.end())
            waiting.erase(before);
        if (const auto it = lastHeader.find(name); it != lastHeader.end())
            it->second = groups.size();
        else
            lastHeader.emplace(name, groups.size());
        groups.push_back(group);
        hashes.push_back(hash);
    }
    for (size_t g = 0; g < groups.size(); ++g)
        groups[g].Hash = hashes[g].value();
    return groups;
}

// A file that holds a NUL byte is not loaded at all, as a save refuses to write into it: its
// HotKeys would take changes that could never be put in. Made section by section as they came,
// they go again, and so does what they told of.
void THotKeyActionsObj::unloadRefused(const std::string &fileName,
                                      std::vector<TLoadedGroup> &groups)
{
    std::set<uint64_t> uids;
    for (const TLoadedGroup &group : groups)
        if (group.HotKey >= 0)
            uids.insert(HotKeys[group.HotKey].Uid);
    deleteHotKeysOf(fileName, uids);
    groups.clear();
    m_sharedCombinations.erase(fileName);
    const auto ofFile = [&fileName](const auto &note) { return note.File == fileName; };
    std::erase_if(m_sharedLater, ofFile);
    std::erase_if(m_sharedCombinationsToTell, ofFile);
    std::erase_if(m_toldSharedCombinations,
                  [prefix = fileName + "\n"](const std::string &told) {
                      return told.starts_with(prefix);
                  });
}

// HotKeys of a file not read from it: loaded as the file's own are, registered where they may be.
std::vector<THotKeyActionsObj::TLoadedGroup>
THotKeyActionsObj::loadSectionsOf(std::string text, const std::string &fileName)
{
    const bool loading = Loading;
    Loading = true;
    std::vector<TLoadedGroup> groups;
    {
        TLoadKeyIndexScope keyIndex(*this);
        TFileSectionReader reader(TFileSectionReader::TText{std::move(text)});
        bool anySection = false;
        groups = loadSections(reader, fileName, anySection);
    }
    Loading = loading;
    return groups;
}

// Why a text with no HotKey is of no use, as a save onto it says; empty when nothing in it
// is unreadable. Only such a text read a slice at a time, which is gone by now, is read once
// more.
std::string THotKeyActionsObj::noHotKeyReason(const std::string &fileName,
                                              const std::optional<TContentLook> &look,
                                              bool anySection) const
{
    if (look)
        return unreadableContentReason(*look, anySection);
    try {
        return unreadableContentReason(lookAtContent(readFileText(fileName)), anySection);
    } catch (const EFileError &) {
        return {};
    }
}

// Why nothing goes onto a file not loaded for what it holds, as a save onto it says; "" where
// it holds nothing a save refuses.
std::string THotKeyActionsObj::refusedContentReason(const std::string &fileName) const
{
    if (!m_toldUnreadFiles.count(fileName))
        return {};
    try {
        return notWrittenIntoText(
            fileName, unreadableContentReason(lookAtContent(readFileText(fileName)), true));
    } catch (const EFileError &) {
        return {};
    }
}

void THotKeyActionsObj::reportUnreadFile(const std::string &fileName, const std::string &reason,
                                         uint64_t bytesHash)
{
    if (std::find(UnreadFiles.begin(), UnreadFiles.end(), fileName) == UnreadFiles.end())
        UnreadFiles.push_back(fileName);
    const std::string line = reason.empty() ? fileName : fileName + ": " + reason;
    // Told once for each state the file is found in, not again at every reload that reads it.
    const std::string state = line + "\n" + std::to_string(bytesHash);
    const auto [told, added] = m_toldUnreadFiles.try_emplace(fileName, state);
    if (!added && told->second == state)
        return;
    told->second = state;
    m_unreadFilesToTell.push_back(line);
    std::cerr << "Not loaded, the file cannot be read: " << line << std::endl;
}

TStrArray THotKeyActionsObj::TakeUnreadFilesToTell()
{
    return std::exchange(m_unreadFilesToTell, {});
}

void THotKeyActionsObj::noteSharedCombination(const std::string &hotKeyName,
                                              std::string_view section, int32_t vkMod,
                                              int32_t vkKey, int32_t occurrence,
                                              const std::string &fileName, int32_t holder)
{
    const THotKeyRec &held = HotKeys[holder];
    const TSharedNote note{hotKeyName, fileName, vkMod, vkKey, held.Name, held.FileName};
    m_sharedCombinations[fileName].push_back(note);
    // Told once, not again at every reload.
    if (m_toldSharedCombinations
            .insert(fileName + "\n" + std::string(section) + "\n" + std::to_string(occurrence))
            .second)
        m_sharedCombinationsToTell.push_back(note);
}

std::vector<std::string>
THotKeyActionsObj::sharedCombinationTexts(const std::vector<const TSharedNote *> &notes) const
{
    std::unordered_map<int64_t, int32_t> holders;
    if (!notes.empty())
        for (int32_t h = Count() - 1; h >= 0; --h)
            holders[combinationOf(HotKeys[h].VKMod, HotKeys[h].VKKey)] = h;
    std::vector<std::string> texts;
    texts.reserve(notes.size());
    for (const TSharedNote *note : notes) {
        const auto holder = holders.find(combinationOf(note->VKMod, note->VKKey));
        const bool held = holder != holders.end();
        texts.push_back(ReplaceAll(
            ReplaceAll(
                ReplaceAll(
                    ReplaceAll(ReplaceAll(Texts.StrSharedCombination, "<X>", note->Name), "<Y>",
                               note->File),
                    "<Z>",
                    GetHotKeyDisplayText(m_layout, note->VKMod, note->VKKey, Texts.Language)),
                "<V>", held ? HotKeys[holder->second].Name : note->HolderName),
            "<W>", held ? HotKeys[holder->second].FileName : note->HolderFile));
    }
    return texts;
}

TStrArray THotKeyActionsObj::SharedCombinations() const
{
    std::vector<const TSharedNote *> all;
    for (const auto &[file, notes] : m_sharedCombinations)
        for (const TSharedNote &note : notes)
            all.push_back(&note);
    return sharedCombinationTexts(all);
}

// Told once, not again at every reload.
void THotKeyActionsObj::noteNotHeaders(const std::string &fileName,
                                       const TFileSectionReader &reader)
{
    for (const TFileSectionReader::TNotAHeader &line : reader.NotHeaders()) {
        const std::string number = std::to_string(line.Line);
        if (!m_toldNotHeaders.insert(fileName + "\n" + number + "\n" + line.Text).second)
            continue;
        m_notHeadersToTell.push_back(ReplaceAll(
            ReplaceAll(ReplaceAll(Texts.StrNotAHeader, "<N>", number), "<X>", fileName), "<Y>",
            line.Text));
    }
}

void THotKeyActionsObj::tellSharedCombinations()
{
    if ((m_sharedCombinationsToTell.empty() && m_notHeadersToTell.empty()) || m_sharedWaitForTakeUp)
        return;
    TBoxList notes = BoxList();
    for (const std::string &line : std::exchange(m_notHeadersToTell, {}))
        notes.Add(line);
    std::vector<const TSharedNote *> shared;
    for (const TSharedNote &note : m_sharedCombinationsToTell)
        shared.push_back(&note);
    for (const std::string &line : sharedCombinationTexts(shared))
        notes.Add(line);
    m_sharedCombinationsToTell.clear();
    showErrorBox(Texts.StrError, notes.Text());
}

int32_t THotKeyActionsObj::loadHotKeyHeader(const TKeyViews &keys, int32_t vkMod, int32_t vkKey,
                                            const std::string &fileName)
{
    const int32_t h = AddHotKey(vkMod, vkKey, valueOf(keys, "name", ""),
                                boolOf(keys, "active", false),
                                HotKeyTypeFromName(valueOf(keys, "type", "multiple")),
                                folderOf(fileName));
    if (!IsValidHotKeyIndex(h))
        return -1;
    HotKeys[h].StorageFolder = WithTrailingSlash(folderOf(fileName));
    HotKeys[h].FileName = fileName;
    HotKeys[h].KeptKeys = keptKeys(keys, {"name", "active", "type"});
    return h;
}

void THotKeyActionsObj::loadActionList(int32_t h, const TKeyViews &keys,
                                       std::string_view section)
{
    const int32_t l = AddEmptyActionList(h);
    THotKeyActionListRecArr &lists = HotKeys[h].ActionLists;
    readActionListKeys(keys, section, lists[l]);
    const std::string parent = valueOf(keys, "parent", "");
    if (parent.empty())
        return;
    for (size_t i = 0; i < lists.size(); ++i)
        if (lists[i].Kept.SectionKeyIs(parent)) {
            if (static_cast<int32_t>(i) != l)
                lists[l].Parent = static_cast<int32_t>(i);
            break;
        }
}

bool THotKeyActionsObj::ReadActionListSection(const std::string &Section, const TDocINI &INI,
                                              THotKeyActionListRec &List) const
{
    readActionListKeys(keyViews(INI, INI.IndexOfSection(Section)), Section, List);
    return true;
}

void THotKeyActionsObj::readActionListKeys(const TKeyViews &keys, std::string_view name,
                                           THotKeyActionListRec &List) const
{
    List.Actions.clear();
    List.SetKey({});
    List.Name = valueOf(keys, "name", "");
    List.Active = boolOf(keys, "active", true);
    List.Parent = -1;
    const size_t bar = name.find('|');
    if (bar != std::string::npos)
        List.SetKey(TrimControlAndSpace(name.substr(bar + 1)));
    List.Kept.Clear();
    const std::vector<std::pair<int64_t, size_t>> order = actionKeysInOrder(keys);
    List.Actions.reserve(order.size());
    for (const auto &[n, k] : order) {
        std::string line = TDocINI::UnescapeValue(keys[k].second);
        THotKeyActionRec action;
        const std::string type = line.substr(0, line.find('|'));
        if (isActionTypeName(type) && takeActionLine(std::move(line), action)) {
            List.Actions.push_back(std::move(action));
            continue;
        }
        List.Kept.AddLine(List.Actions.size(), line);
        if (!m_readingFile.empty())
            showInternalNote("ERROR HKA104-" + type + kLineBreak + m_readingFile + kLineBreak +
                             "[" + std::string(name) + "] " + line);
    }
    List.Kept.SetKeys(keptKeys(keys, {"name", "active", "parent"}));
}

bool THotKeyActionsObj::ParseActionLine(const std::string &Line, THotKeyActionRec &Action) const
{
    const size_t paramAt = parseActionLine(Line, Action);
    if (paramAt == std::string::npos)
        return false;
    Action.Param = Line.substr(paramAt);
    return true;
}

// As ParseActionLine, the parameter moved out of the line instead of copied: a huge text is
// never held twice.
bool THotKeyActionsObj::takeActionLine(std::string &&Line, THotKeyActionRec &Action) const
{
    const size_t paramAt = parseActionLine(Line, Action);
    if (paramAt == std::string::npos)
        return false;
    Line.erase(0, paramAt);
    Action.Param = std::move(Line);
    return true;
}

// Everything but the parameter; where the parameter starts, npos for no action line.
size_t THotKeyActionsObj::parseActionLine(std::string_view line, THotKeyActionRec &Action) const
{
    Action = THotKeyActionRec{};
    size_t skipped = 0;
    if (line.rfind(kActionsKey + "|", 0) == 0 && line.find('=') != std::string_view::npos) {
        skipped = line.find('=') + 1;
        line.remove_prefix(skipped);
    }
    const size_t first = line.find('|');
    if (first == std::string_view::npos)
        return std::string::npos;
    const size_t second = line.find('|', first + 1);
    if (second == std::string_view::npos)
        return std::string::npos;
    const int32_t type = ActionTypeFromName(std::string(line.substr(0, first)));
    if (type == 0)
        return std::string::npos;
    Action.ActionType = type;
    TStrArray flags;
    Explode(flags, "-", line.substr(first + 1, second - first - 1));
    for (const std::string &item : flags) {
        const std::string flag = TrimControlAndSpace(item);
        if (flag == "A")
            Action.Active = true;
        else if (flag == "FEO")
            Action.FileFolderExists = 1;
        else if (flag == "FEI")
            Action.FileFolderExists = 2;
        else if (flag == "FEC")
            Action.FileFolderExists = 3;
    }
    return skipped + second + 1;
}

// ---- Action lines ----

std::string THotKeyActionsObj::GetActionLine(int32_t HotKeyIndex, int32_t ActionListIndex,
                                             int32_t ActionIndex) const
{
    if (ActionIndex < 0 || ActionIndex >= ActionCount(HotKeyIndex, ActionListIndex))
        return {};
    return actionLineOf(HotKeys[HotKeyIndex].ActionLists[ActionListIndex].Actions[ActionIndex]);
}

std::string THotKeyActionsObj::actionLineOf(const THotKeyActionRec &Action) const
{
    static const char *const kExistsTokens[] = {"", "FEO", "FEI", "FEC"};
    std::string flags = Action.Active ? "A" : "";
    if (Action.FileFolderExists >= 1 && Action.FileFolderExists <= 3)
        flags += (flags.empty() ? "" : "-") + std::string(kExistsTokens[Action.FileFolderExists]);
    if (flags.empty())
        flags = "0";
    return ActionTypeToName(Action.ActionType) + "|" + flags + "|" + Action.Param;
}

// Line breaks inside a parameter are escaped as in the files, so a multi-line text survives
// the trip through the clipboard and a line copied from a HotKey file pastes as it was saved.
std::string THotKeyActionsObj::actionsClipboardText(const THotKeyActionRecArr &Actions) const
{
    std::string text;
    for (const THotKeyActionRec &action : Actions)
        text += (text.empty() ? "" : kLineBreak) + TDocINI::EscapeValue(actionLineOf(action));
    return text;
}

THotKeyActionRecArr THotKeyActionsObj::actionsFromClipboardText(const std::string &Text) const
{
    THotKeyActionRecArr actions;
    // Pasted text may come with any kind of line break.
    for (size_t start = 0; start < Text.size();) {
        size_t end = Text.find_first_of("\r\n", start);
        if (end == std::string::npos)
            end = Text.size();
        THotKeyActionRec action;
        // A line copied from a file or a mail may come indented.
        if (ParseActionLine(
                TDocINI::UnescapeValue(TrimControlAndSpace(Text.substr(start, end - start))),
                action))
            actions.push_back(std::move(action));
        start = end + (Text.compare(end, 2, "\r\n") == 0 ? 2 : 1);
    }
    return actions;
}

// ---- Saving ----

std::string THotKeyActionsObj::GetHotKeyFileName(const std::string &Folder, int32_t Index) const
{
    if (!IsValidHotKeyIndex(Index))
        return {};
    const THotKeyRec &hotKey = HotKeys[Index];
    std::string name = DefaultFileName;
    if (HotKeyStorageType == hstFilePerKeyCombination)
        name = GetHotKeyToken(m_layout, hotKey.VKMod, hotKey.VKKey) + "." + FileExtensionHotKeys();
    else if (HotKeyStorageType == hstFilePerName)
        name = ReplaceInvalidFileNameChars(hotKey.Name, "", false) + "." + FileExtensionHotKeys();
    if (Folder.empty())
        return name;
    return WithTrailingSlash(Folder) + name;
}

bool THotKeyActionsObj::SaveHotKey(int32_t Index)
{
    if (!IsValidHotKeyIndex(Index))
        return false;
    TChangeScope change(*this);
    std::string fileName = HotKeys[Index].FileName;
    if (fileName.empty()) {
        const std::string &folder = HotKeys[Index].StorageFolder;
        fileName = GetHotKeyFileName(folder.empty() ? programDataFolder(true) : folder, Index);
    }
    // Made of the file the change goes onto, when it goes on: a save that waits makes it later.
    if (BackupHotKeyFileBeforeSaving)
        m_backupsOwed.insert(fileName);
    return SaveHotKeyFile(fileName);
}

// A failed copy never stops the save.
bool THotKeyActionsObj::backupHotKeyFile(const std::string &fileName) const
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    std::string backup = backupFileName(fileName, local);
    std::error_code error;
    if (!BackupHotKeyFileBeforeSavingDir.empty())
        backup = WithTrailingSlash(BackupHotKeyFileBeforeSavingDir) +
                 fs::path(backup).filename().string();
    fs::create_directories(fs::path(backup).parent_path(), error);
    error.clear();
    if (!fs::copy_file(fileName, backup, fs::copy_options::overwrite_existing, error)) {
        // A copy cut short by a full disk is no backup.
        std::error_code ignored;
        fs::remove(backup, ignored);
        return false;
    }
    const auto time = fs::last_write_time(fileName, error);
    if (!error)
        fs::last_write_time(backup, time, error);
    return true;
}

void THotKeyActionsObj::writeHotKeySections(int32_t index, TDocINI &ini) const
{
    const THotKeyRec &hotKey = HotKeys[index];
    const std::string section = GetHotKeyToken(m_layout, hotKey.VKMod, hotKey.VKKey);
    ini.WriteString(section, "name", hotKey.Name);
    ini.WriteBool(section, "active", hotKey.Active);
    ini.WriteString(section, "type", HotKeyTypeToName(hotKey.HotKeyType));
    for (const auto &[key, value] : hotKey.KeptKeys)
        ini.WriteString(section, key, value);
    for (int32_t l = 0; l < ActionListCount(index); ++l)
        WriteActionListSection(index, l, ini, section + "|" + listKey(l));
}

void THotKeyActionsObj::WriteActionListSection(int32_t HotKeyIndex, int32_t ActionListIndex,
                                               TDocINI &INI, const std::string &Section) const
{
    if (!IsValidActionListIndex(HotKeyIndex, ActionListIndex))
        return;
    const THotKeyActionListRec &list = HotKeys[HotKeyIndex].ActionLists[ActionListIndex];
    INI.WriteString(Section, "name", list.Name);
    INI.WriteBool(Section, "active", list.Active);
    if (list.Parent >= 0)
        INI.WriteString(Section, "parent", listKey(list.Parent));
    const TStrArray lines = listLines(list);
    if (!lines.empty())
        INI.WriteStrArray(Section, kActionsKey, lines);
    for (const auto &[key, value] : list.Kept.Keys())
        INI.WriteString(Section, key, value);
}

TStrArray THotKeyActionsObj::listLines(const THotKeyActionListRec &list) const
{
    TStrArray lines;
    const THotKeyActionListKept::TLines &keptLines = list.Kept.Lines();
    auto kept = keptLines.begin();
    for (size_t i = 0; i < list.Actions.size(); ++i) {
        for (; kept != keptLines.end() && kept->first <= i; ++kept)
            lines.push_back(kept->second);
        lines.push_back(actionLineOf(list.Actions[i]));
    }
    for (; kept != keptLines.end(); ++kept)
        lines.push_back(kept->second);
    return lines;
}

bool THotKeyActionsObj::ExportActionList(int32_t HotKeyIndex, int32_t ActionListIndex,
                                         const std::string &FileName)
{
    if (!IsValidActionListIndex(HotKeyIndex, ActionListIndex) || FileName.empty())
        return false;
    TDocINI ini;
    WriteActionListSection(HotKeyIndex, ActionListIndex, ini, kActionListSection);
    return saveText(ini.GetText(), FileName) == TWriteEnd::Written;
}

THotKeyActionListRecArr THotKeyActionsObj::readActionListFile(const std::string &FileName) const
{
    THotKeyActionListRecArr lists;
    std::error_code error;
    if (!fs::is_regular_file(FileName, error))
        return lists;
    // A huge file is read beside the GUI thread, which goes on answering meanwhile; what stays
    // of it is the lists.
    std::vector<TListFileSection> sections;
    std::atomic<bool> stop{false}, done{false};
    bool read = false;
    std::thread reader([&] {
        try {
            read = ReadListFileSections(FileName, sections, &stop);
        } catch (const EFileError &) {
        }
        done = true;
    });
    WaitKeepingEventsAlive(
        [&] {
            if (EventLoopsEnding())
                stop = true;
            return done.load();
        },
        INT_MAX);
    reader.join();
    if (!read)
        return lists;
    m_readingFile = FileName;
    // Every section is one list, whatever its name, read from its own keys: two exported lists
    // joined into one file both bear the name ACTIONLIST.
    for (const TListFileSection &section : sections) {
        TKeyViews keys;
        keys.reserve(section.Keys.size());
        for (const auto &[name, value] : section.Keys)
            keys.emplace_back(name, value);
        lists.emplace_back();
        readActionListKeys(keys, section.Name, lists.back());
    }
    m_readingFile.clear();
    return lists;
}

THotKeyActionsObj::TWriteEnd THotKeyActionsObj::saveText(const std::string &text,
                                                         const std::string &fileName,
                                                         bool ownFolder, const ReplaceCheck *check)
{
    std::error_code error;
    const std::string folder = fs::path(fileName).parent_path().string();
    if (!ownFolder && !folder.empty() && !fs::is_directory(folder, error))
        fs::create_directories(folder, error);
    const SaveResult result = ReplaceFileContents(fileName, text, check);
    if (result.Changed)
        return TWriteEnd::ChangedMeanwhile;
    // A file with other names (hard links) that could take the bytes only under its own name
    // is saved: the person hears what the other names hold.
    const bool saved = result.Saved && fs::is_regular_file(fileName, error);
    if (!saved)
        reportSaveFailure(fileName,
                          systemReason(result.Error) +
                              (result.Others == OtherNames::Cut ? " " + Texts.StrFileCut : ""));
    else if (!result.Ok)
        reportSave(fileName,
                   systemReason(result.Error) +
                       (result.Others == OtherNames::Cut ? " " + Texts.StrOtherNamesCut : ""),
                   TFailedWrite::OwnNameOnly);
    return saved ? TWriteEnd::Written : TWriteEnd::Failed;
}

void THotKeyActionsObj::reportSaveFailure(const std::string &fileName, const std::string &reason,
                                          bool removing)
{
    std::error_code error;
    // A file that is there was not created: it could not be written over, or taken away.
    const TFailedWrite kind = removing                      ? TFailedWrite::Remove
                              : fs::exists(fileName, error) ? TFailedWrite::Save
                                                            : TFailedWrite::Create;
    reportSave(fileName, reason, kind);
}

void THotKeyActionsObj::reportSave(const std::string &fileName, const std::string &reason,
                                   TFailedWrite kind, bool nameLater)
{
    const auto same = [&](const TFailedSave &failed) { return failed.File == fileName; };
    if (std::none_of(m_failedSaves.begin(), m_failedSaves.end(), same))
        m_failedSaves.push_back(TFailedSave{fileName, reason, kind, nameLater, {}});
    if (m_changeDepth == 0)
        tellFailedSaves();
}

THotKeyActionsObj::TChangeScope::~TChangeScope()
{
    if (--m_owner.m_changeDepth == 0) {
        m_owner.keepHeldChanges();
        m_owner.tellFailedSaves();
    }
}

// One box per change, however many saves it made, so a change that fails is never silent and
// one change never buries the user in boxes.
void THotKeyActionsObj::tellFailedSaves()
{
    if (m_failedSaves.empty())
        return;
    std::vector<TFailedSave> failed = std::move(m_failedSaves);
    m_failedSaves.clear();
    const bool held = !m_unsavedFiles.empty();
    if (std::any_of(failed.begin(), failed.end(),
                    [](const TFailedSave &save) { return save.NameLater; }))
        tellOnceNamed(std::move(failed), held);
    else
        showErrorBox(Texts.StrError, failedSavesText(failed, held));
}

std::string THotKeyActionsObj::failedSavesText(const std::vector<TFailedSave> &failed,
                                               bool held) const
{
    TBoxList files = BoxList();
    for (const auto &[kind, lead] :
         {std::pair{TFailedWrite::Create, &Texts.StrFileNotCreated},
          std::pair{TFailedWrite::Save, &Texts.StrSavingFailed},
          std::pair{TFailedWrite::Remove, &Texts.StrFileNotDeleted},
          std::pair{TFailedWrite::OwnNameOnly, &Texts.StrSavedOwnNameOnly},
          std::pair{TFailedWrite::Wait, &Texts.StrSaveWaits}}) {
        files.Lead(*lead);
        for (const TFailedSave &save : failed)
            if (save.Kind == kind)
                files.Add(save.Reason.empty() ? save.File : save.File + kLineBreak + save.Reason,
                          save.Changes);
    }
    std::string text = files.Text();
    if (held)
        text += std::string(kLineBreak) + kLineBreak + heldChangesClosing();
    return text;
}

// The change's box waits for its writers' names, walked for off the GUI thread; the change is
// held already and kept by then.
void THotKeyActionsObj::tellOnceNamed(std::vector<TFailedSave> failed, bool held)
{
    struct TNaming
    {
        std::vector<TFailedSave> Failed;
        std::vector<std::vector<TFileWriter>> Names;
    };
    auto naming = std::make_shared<TNaming>();
    naming->Failed = std::move(failed);
    naming->Names.resize(naming->Failed.size());
    if (!m_namingWorker)
        m_namingWorker = std::make_unique<TWorkerHandBack>();
    m_namingWorker->Run(
        [naming, walk = m_services.FileWriters] {
            for (size_t f = 0; f < naming->Failed.size(); ++f)
                if (naming->Failed[f].NameLater)
                    naming->Names[f] = walk(naming->Failed[f].File);
        },
        [this, naming, held] {
            for (size_t f = 0; f < naming->Failed.size(); ++f)
                naming->Failed[f].Reason += writerNames(naming->Names[f]);
            showErrorBox(Texts.StrError, failedSavesText(naming->Failed, held));
        });
}

} // namespace zarnic::QRLHotKeyActions
