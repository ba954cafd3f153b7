// The storage locations read again: only the HotKey files that someone else changed, added or
// removed, so that a hand edit of one small file never reads every other file again.
#include "engine/QRLHotKeyActions.h"

#include "platform/QRLHotKeyObjects.h"

#include <algorithm>
#include <filesystem>
#include <iterator>
#include <map>
#include <set>
#include <string_view>
#include <system_error>
#include <tuple>
#include <unordered_map>

namespace zarnic::QRLHotKeyActions {

namespace {

namespace fs = std::filesystem;

std::string canonicalName(const std::string &path)
{
    std::error_code error;
    const fs::path canonical = fs::weakly_canonical(path, error);
    return error ? path : canonical.string();
}

// Lists are matched parents first, so a list's parent already carries its kept Uid.
void keepListIdentities(const THotKeyActionListRecArr &old, THotKeyActionListRecArr &lists)
{
    std::vector<bool> taken(old.size(), false);
    auto parentUid = [](const THotKeyActionListRecArr &in, int32_t parent) {
        return parent >= 0 && static_cast<size_t>(parent) < in.size()
                   ? in[static_cast<size_t>(parent)].Uid
                   : uint64_t{0};
    };
    for (THotKeyActionListRec &list : lists)
        for (size_t j = 0; j < old.size(); ++j)
            if (!taken[j] && old[j].Name == list.Name &&
                parentUid(old, old[j].Parent) == parentUid(lists, list.Parent)) {
                taken[j] = true;
                list.Uid = old[j].Uid;
                break;
            }
}

// A HotKey that came back from the same file with the same name and combination is the one
// that was there: the first such old record, each taken once.
void keepIdentities(const THotKeyRecArr &old, THotKeyRecArr &hotKeys, size_t from)
{
    using TWho = std::tuple<std::string_view, std::string_view, int32_t, int32_t>;
    std::map<TWho, std::vector<size_t>> byWho;
    for (size_t j = old.size(); j-- > 0;)
        byWho[TWho{old[j].FileName, old[j].Name, old[j].VKMod, old[j].VKKey}].push_back(j);
    for (size_t h = from; h < hotKeys.size(); ++h) {
        THotKeyRec &hotKey = hotKeys[h];
        const auto it = byWho.find(TWho{hotKey.FileName, hotKey.Name, hotKey.VKMod, hotKey.VKKey});
        if (it == byWho.end() || it->second.empty())
            continue;
        const THotKeyRec &was = old[it->second.back()];
        it->second.pop_back();
        hotKey.Uid = was.Uid;
        keepListIdentities(was.ActionLists, hotKey.ActionLists);
    }
}

} // namespace

bool THotKeyActionsObj::ReloadFromStorageLocations()
{
    saveOrDropUnsaved();
    const TStrArray files = storageLocationFiles();
    std::set<std::string> wanted;
    for (const std::string &file : files)
        wanted.insert(canonicalName(file));
    // The files read before that nobody touched since keep their HotKeys as they are.
    std::set<std::string> unchanged;
    std::set<int64_t> unchangedCombinations;
    for (const auto &[fileName, file] : m_knownFiles)
        if (!file.Behind && !m_unreadableFiles.count(fileName) && !changedOutside(fileName) &&
            wanted.count(canonicalName(fileName))) {
            unchanged.insert(fileName);
            unchangedCombinations.insert(file.Combinations.begin(), file.Combinations.end());
        }
    // Of two files on one key combination the one loaded first holds it: a file read again
    // alone could decide otherwise than a start, so then every file is read again.
    const auto sharesACombination = [&] {
        for (const auto &[fileName, file] : m_knownFiles)
            if (!unchanged.count(fileName))
                for (const int64_t combination : file.Combinations)
                    if (unchangedCombinations.count(combination))
                        return true;
        return false;
    };
    if (sharesACombination())
        unchanged.clear();
    std::set<std::string> unchangedCanonical;
    for (const std::string &fileName : unchanged)
        unchangedCanonical.insert(canonicalName(fileName));
    TStrArray readAgain;
    for (const std::string &file : files)
        if (!unchangedCanonical.count(canonicalName(file)))
            readAgain.push_back(file);

    THotKeyRecArr old = takeHotKeysNotIn(unchanged);
    const size_t firstLoaded = HotKeys.size();
    loadFiles(readAgain);
    if (!unchanged.empty() && sharesACombination()) {
        unchanged.clear();
        // What was loaded just now goes after the records it came from, which keep the Uids.
        THotKeyRecArr loaded = takeHotKeysNotIn(unchanged);
        std::move(loaded.begin(), loaded.end(), std::back_inserter(old));
        loadFiles(files);
    }
    std::vector<uint64_t> loadedUids;
    for (const THotKeyRec &hotKey : HotKeys)
        loadedUids.push_back(hotKey.Uid);
    keepIdentities(old, HotKeys, unchanged.empty() ? 0 : firstLoaded);
    keepKnownIdentities(loadedUids);
    if (!unchanged.empty())
        putInLoadOrder(files);
    sort(-1);
    return true;
}

// Unregisters and takes out every HotKey whose file is not one of files, and forgets what it
// knew of those files. Only who they were is kept: their actions, which may be large, go before
// the files are read again.
THotKeyRecArr THotKeyActionsObj::takeHotKeysNotIn(const std::set<std::string> &files)
{
    THotKeyRecArr taken;
    THotKeyRecArr kept;
    for (THotKeyRec &hotKey : HotKeys) {
        if (files.count(hotKey.FileName)) {
            kept.push_back(std::move(hotKey));
            continue;
        }
        HotKeyObj.RemoveHotKey(hotKey.VKMod, hotKey.VKKey);
        for (THotKeyActionListRec &list : hotKey.ActionLists)
            THotKeyActionRecArr().swap(list.Actions);
        taken.push_back(std::move(hotKey));
    }
    HotKeys = std::move(kept);
    for (auto it = m_knownFiles.begin(); it != m_knownFiles.end();)
        it = files.count(it->first) ? std::next(it) : m_knownFiles.erase(it);
    return taken;
}

// The HotKeys by the order their files load in, each file's in the order they had: as a start
// gives them before any sort.
void THotKeyActionsObj::putInLoadOrder(const TStrArray &files)
{
    std::unordered_map<std::string, size_t> rankOf;
    for (size_t i = 0; i < files.size(); ++i)
        rankOf.emplace(canonicalName(files[i]), i);
    std::unordered_map<std::string, size_t> rankByName;
    std::vector<std::pair<size_t, size_t>> order;
    for (size_t h = 0; h < HotKeys.size(); ++h) {
        auto [at, added] = rankByName.try_emplace(HotKeys[h].FileName, files.size());
        if (added) {
            const auto rank = rankOf.find(canonicalName(HotKeys[h].FileName));
            if (rank != rankOf.end())
                at->second = rank->second;
        }
        order.emplace_back(at->second, h);
    }
    if (std::is_sorted(order.begin(), order.end()))
        return;
    std::sort(order.begin(), order.end());
    THotKeyRecArr ordered;
    ordered.reserve(HotKeys.size());
    for (const auto &[rank, h] : order)
        ordered.push_back(std::move(HotKeys[h]));
    HotKeys = std::move(ordered);
}

} // namespace zarnic::QRLHotKeyActions
