// HotKey files changed by someone else while the program runs: told apart from the program's own
// writes, and a save made meanwhile puts its change onto what is there now.
#include "engine/QRLHotKeyActions.h"

#include "base/QRLBasic.h"
#include "docs/QRLDocINI.h"
#include "docs/QRLTextFiles.h"
#include "engine/KeyCombinationTexts.h"

#include <algorithm>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <map>
#include <set>
#include <system_error>

namespace zarnic::QRLHotKeyActions {

namespace {

namespace fs = std::filesystem;

struct TFileStamp
{
    bool Exists = false;
    uintmax_t Size = 0;
    int64_t MTime = 0;
};

TFileStamp stampOf(const std::string &fileName)
{
    std::error_code error;
    TFileStamp stamp;
    if (!fs::is_regular_file(fileName, error))
        return stamp;
    stamp.Size = fs::file_size(fileName, error);
    if (error)
        return {};
    stamp.MTime = fs::last_write_time(fileName, error).time_since_epoch().count();
    stamp.Exists = !error;
    return stamp;
}

// A hash fed piece by piece, so that what a load holds is hashed where it stands and never
// copied into one text first. Each piece counts with its length; a piece changed anywhere
// changes the result.
class TPieceHash
{
public:
    void add(std::string_view piece)
    {
        mix(piece.size());
        const char *at = piece.data();
        size_t left = piece.size();
        for (; left >= 8; at += 8, left -= 8) {
            uint64_t word = 0;
            std::memcpy(&word, at, 8);
            mix(word);
        }
        uint64_t tail = 0;
        std::memcpy(&tail, at, left);
        mix(tail);
    }
    void add(int64_t number) { mix(static_cast<uint64_t>(number)); }
    uint64_t value() const { return m_hash; }

private:
    void mix(uint64_t word)
    {
        m_hash = (m_hash ^ word) * 0x9E3779B97F4A7C15ull;
        m_hash ^= m_hash >> 29;
    }
    uint64_t m_hash = 0x6A09E667F3BCC908ull;
};

void addSection(TPieceHash &hash, const TDocINISection &section)
{
    hash.add(section.Name);
    for (const std::string &line : section.OtherLines)
        hash.add(line);
    for (const TDocINIKey &key : section.Keys) {
        hash.add(key.Name);
        hash.add(key.Value);
        hash.add(static_cast<int64_t>(key.OtherLines.size()));
        for (const std::string &line : key.OtherLines)
            hash.add(line);
    }
    hash.add(static_cast<int64_t>(section.Keys.size()));
}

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

} // namespace

uint64_t THotKeyActionsObj::textHash(std::string_view text)
{
    return std::hash<std::string_view>{}(text);
}

// The text as a load reads it, so that its hash compares with the one the load took.
uint64_t THotKeyActionsObj::fileBytesHash(const std::string &fileName)
{
    try {
        return textHash(ReadTextFile(fileName, 65001, 0, 0));
    } catch (const EFileError &) {
        return 0;
    }
}

// By combination, as the loader takes them: a section whose name is a key combination and that
// has a name, with the list sections of that name; sections of one combination form one group.
std::vector<THotKeyActionsObj::TSectionGroup>
THotKeyActionsObj::sectionGroups(const TDocINI &ini) const
{
    std::vector<TSectionGroup> groups;
    std::map<int64_t, size_t> groupOf;
    const std::vector<TDocINISection> &sections = ini.Sections();
    std::vector<bool> taken(sections.size(), false);
    for (size_t s = 0; s < sections.size(); ++s) {
        const std::string &name = sections[s].Name;
        int32_t vkMod = 0, vkKey = 0;
        if (name.find('|') != std::string::npos || !ParseHotKeyToken(m_layout, name, vkMod, vkKey) ||
            ini.ReadString(static_cast<int32_t>(s), "name", "").empty())
            continue;
        const int64_t combination = combinationOf(vkMod, vkKey);
        const auto [at, added] = groupOf.emplace(combination, groups.size());
        if (added)
            groups.push_back(TSectionGroup{combination, {}, 0});
        TSectionGroup &group = groups[at->second];
        std::vector<int32_t> members = {static_cast<int32_t>(s)};
        if (ini.FirstSectionOfName(static_cast<int32_t>(s)) == static_cast<int32_t>(s))
            for (const int32_t list : ini.GetArraySectionIndexes(name, "AL", true))
                members.push_back(list);
        for (const int32_t member : members)
            if (!taken[static_cast<size_t>(member)]) {
                taken[static_cast<size_t>(member)] = true;
                group.Sections.push_back(member);
            }
    }
    for (TSectionGroup &group : groups) {
        std::sort(group.Sections.begin(), group.Sections.end());
        TPieceHash hash;
        for (const int32_t section : group.Sections)
            addSection(hash, sections[static_cast<size_t>(section)]);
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
    for (const int64_t number : {hotKey.VKMod, hotKey.VKKey, int32_t{hotKey.Active}, hotKey.HotKeyType})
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
        hash.add(static_cast<int64_t>(list.KeptLines.size()));
        for (const auto &[at, line] : list.KeptLines) {
            hash.add(static_cast<int64_t>(at));
            hash.add(line);
        }
        hash.add(static_cast<int64_t>(list.KeptKeys.size()));
        for (const auto &[key, value] : list.KeptKeys) {
            hash.add(key);
            hash.add(value);
        }
    }
    return hash.value();
}

void THotKeyActionsObj::rememberFile(const std::string &fileName, const TDocINI &ini,
                                     uint64_t bytesHash, const std::vector<int32_t> &hotKeys)
{
    const TFileStamp stamp = stampOf(fileName);
    TKnownFile &known = m_knownFiles[fileName];
    known = TKnownFile{stamp.Exists, stamp.Size, stamp.MTime, bytesHash, {}, {}, false};
    std::map<int64_t, uint64_t> sectionsHashes;
    for (const TSectionGroup &group : sectionGroups(ini)) {
        sectionsHashes.emplace(group.Combination, group.Hash);
        known.Combinations.push_back(group.Combination);
    }
    for (const int32_t h : hotKeys) {
        const int64_t combination = combinationOf(HotKeys[h].VKMod, HotKeys[h].VKKey);
        const auto text = sectionsHashes.find(combination);
        known.HotKeys.push_back(TKnownHotKey{HotKeys[h].Uid, combination,
                                             text == sectionsHashes.end() ? 0 : text->second,
                                             recordHash(h)});
    }
}

bool THotKeyActionsObj::changedOutside(const std::string &fileName) const
{
    const TFileStamp now = stampOf(fileName);
    const auto it = m_knownFiles.find(fileName);
    if (it == m_knownFiles.end())
        return now.Exists;
    const TKnownFile &known = it->second;
    if (!now.Exists || !known.Exists)
        return now.Exists != known.Exists;
    if (now.Size == known.Size && now.MTime == known.MTime)
        return false;
    return fileBytesHash(fileName) != known.BytesHash;
}

bool THotKeyActionsObj::HotKeyFilesChangedOutside() const
{
    std::set<std::string> known;
    std::error_code error;
    for (const auto &[fileName, file] : m_knownFiles) {
        if (file.Behind || changedOutside(fileName))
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

// The file as it is now, with every HotKey the program changed or deleted since it last read or
// wrote the file put in or taken out, each where the other side's version stood. Where both
// sides changed one HotKey ours stands and the other side's file is kept beside it first.
bool THotKeyActionsObj::saveOntoOutsideChanges(const std::string &fileName)
{
    const TKnownFile base = m_knownFiles.count(fileName) ? m_knownFiles[fileName] : TKnownFile{};
    std::error_code error;
    const bool exists = fs::is_regular_file(fileName, error);
    TDocINI disk;
    try {
        if (exists)
            disk.LoadFromFile(fileName);
    } catch (const EFileError &) {
        reportSaveFailure(fileName);
        return false;
    }
    std::map<uint64_t, const TKnownHotKey *> byUid;
    std::map<int64_t, const TKnownHotKey *> byCombination;
    for (const TKnownHotKey &hotKey : base.HotKeys) {
        byUid.emplace(hotKey.Uid, &hotKey);
        byCombination.emplace(hotKey.Combination, &hotKey);
    }
    struct TChanged
    {
        int32_t Index;
        int64_t Combination;
        const TKnownHotKey *Known;
        uint64_t Record;
        bool Written = false;
    };
    std::vector<TChanged> changed;
    std::set<uint64_t> inFile;
    for (int32_t h = 0; h < Count(); ++h) {
        if (HotKeys[h].FileName != fileName)
            continue;
        inFile.insert(HotKeys[h].Uid);
        const auto it = byUid.find(HotKeys[h].Uid);
        const TKnownHotKey *known = it == byUid.end() ? nullptr : it->second;
        const uint64_t record = recordHash(h);
        if (!known || known->RecordHash != record)
            changed.push_back(
                TChanged{h, combinationOf(HotKeys[h].VKMod, HotKeys[h].VKKey), known, record});
    }
    std::set<int64_t> ours;
    for (const TChanged &c : changed) {
        ours.insert(c.Combination);
        if (c.Known)
            ours.insert(c.Known->Combination);
    }
    std::set<uint64_t> deleted;
    for (const TKnownHotKey &hotKey : base.HotKeys)
        if (!inFile.count(hotKey.Uid)) {
            deleted.insert(hotKey.Uid);
            ours.insert(hotKey.Combination);
        }

    const std::vector<TSectionGroup> groups = sectionGroups(disk);
    const auto unchangedOutside = [&](const TSectionGroup &group) {
        const auto it = byCombination.find(group.Combination);
        return it != byCombination.end() && it->second->SectionsHash == group.Hash;
    };
    bool collision = false;
    std::set<int64_t> onDisk;
    for (const TSectionGroup &group : groups) {
        onDisk.insert(group.Combination);
        if (ours.count(group.Combination) && !unchangedOutside(group))
            collision = true;
    }
    for (const TChanged &c : changed)
        if (c.Known && !onDisk.count(c.Known->Combination))
            collision = true;

    TDocINI merged;
    const auto writeOurs = [&](TChanged &c) {
        TDocINI ini;
        writeHotKeySections(c.Index, ini);
        for (const TDocINISection &section : ini.Sections())
            merged.AppendSection(section);
        c.Written = true;
    };
    std::vector<int32_t> groupOfSection(disk.Sections().size(), -1);
    for (size_t g = 0; g < groups.size(); ++g)
        for (const int32_t section : groups[g].Sections)
            groupOfSection[static_cast<size_t>(section)] = static_cast<int32_t>(g);
    std::vector<bool> groupDone(groups.size(), false);
    for (size_t s = 0; s < disk.Sections().size(); ++s) {
        const int32_t g = groupOfSection[s];
        if (g < 0 || !ours.count(groups[static_cast<size_t>(g)].Combination)) {
            merged.AppendSection(disk.Sections()[s]);
            continue;
        }
        if (groupDone[static_cast<size_t>(g)])
            continue;
        groupDone[static_cast<size_t>(g)] = true;
        const int64_t combination = groups[static_cast<size_t>(g)].Combination;
        auto at = std::find_if(changed.begin(), changed.end(), [&](const TChanged &c) {
            return !c.Written && c.Combination == combination;
        });
        if (at == changed.end())
            at = std::find_if(changed.begin(), changed.end(), [&](const TChanged &c) {
                return !c.Written && c.Known && c.Known->Combination == combination;
            });
        if (at != changed.end())
            writeOurs(*at);
    }
    for (TChanged &c : changed)
        if (!c.Written)
            writeOurs(c);

    std::string kept;
    if (collision && exists) {
        kept = outsideVersionName(fileName);
        if (!fs::copy_file(fileName, kept, error)) {
            reportSaveFailure(fileName);
            return false;
        }
    }
    const std::string text = merged.GetText();
    if (merged.Sections().empty()) {
        fs::remove(fileName, error);
        if (fs::exists(fileName, error)) {
            reportSaveFailure(fileName);
            return false;
        }
    } else if (!saveDocument(merged, fileName)) {
        return false;
    }

    TKnownFile &known = m_knownFiles[fileName];
    known = base;
    const TFileStamp stamp = stampOf(fileName);
    known.Exists = stamp.Exists;
    known.Size = stamp.Size;
    known.MTime = stamp.MTime;
    known.BytesHash = textHash(text);
    known.Behind = true;
    std::map<int64_t, uint64_t> sectionsHashes;
    known.Combinations.clear();
    for (const TSectionGroup &group : sectionGroups(merged)) {
        sectionsHashes.emplace(group.Combination, group.Hash);
        known.Combinations.push_back(group.Combination);
    }
    std::set<uint64_t> replaced = deleted;
    for (const TChanged &c : changed)
        replaced.insert(HotKeys[c.Index].Uid);
    std::vector<TKnownHotKey> hotKeys;
    for (const TKnownHotKey &hotKey : known.HotKeys)
        if (!replaced.count(hotKey.Uid))
            hotKeys.push_back(hotKey);
    for (const TChanged &c : changed)
        hotKeys.push_back(TKnownHotKey{HotKeys[c.Index].Uid, c.Combination,
                                       sectionsHashes.count(c.Combination) ? sectionsHashes[c.Combination] : 0,
                                       c.Record});
    known.HotKeys = std::move(hotKeys);
    if (!kept.empty())
        showErrorBox(Texts.StrError,
                     ReplaceAll(ReplaceAll(Texts.StrOutsideEditsKept, "<X>", fileName), "<Y>",
                                kept));
    if (filesChangedOutside)
        filesChangedOutside();
    return true;
}

} // namespace zarnic::QRLHotKeyActions
