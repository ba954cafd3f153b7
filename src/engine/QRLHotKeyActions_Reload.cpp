// The storage locations read again: only the HotKey files that someone else changed, added or
// removed, so that a hand edit of one small file never reads every other file again. The files
// are listed and read off the GUI thread, as a storage folder may be on a server that answers
// slowly or not at all; the HotKeys change on the GUI thread, in one step.
#include "engine/QRLHotKeyActions.h"

#include "base/SmallHelpers.h"
#include "engine/HotKeyFileSections.h"
#include "engine/KeyCombinationTexts.h"
#include "engine/WorkerHandBack.h"
#include "platform/QRLHotKeyObjects.h"

#include <algorithm>
#include <iterator>
#include <map>
#include <set>
#include <string_view>
#include <tuple>
#include <unordered_map>

namespace zarnic::QRLHotKeyActions {

namespace {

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

struct THotKeyActionsObj::TReloadJob
{
    // What the read begins with, taken on the GUI thread.
    TStrArray Locations;
    std::string Extension;
    std::map<std::string, TKnownState> Known;
    // Files whose changes here wait to be saved: neither read nor taken in.
    std::set<std::string> Held;
    bool ReadAll = false;
    int32_t StillMs = 0;
    int32_t WriterWaitMs = 0;
    TOpenForWritingLook OpenForWriting;
    TFileWritersLook Writers;
    THotKeyFileReader Reader;
    // What a read before this one took, used again for a file still as it was then.
    std::map<std::string, THotKeyFileRead> Earlier;
    // What the read found.
    bool Complete = false;
    TStrArray Files;                              // of the storage locations, in load order
    std::map<std::string, std::string> Canonical; // of those and of the known files
    std::map<std::string, FileLook> Stamps;       // of the known files
    std::map<std::string, THotKeyFileRead> Reads; // by the name in Files
    // Changed files someone is still writing: left unread, the known ones as the engine knew
    // them, the new ones out of Files, until a later look finds them still.
    std::set<std::string> Unsettled;      // by the name in Files
    std::set<std::string> UnsettledKnown; // by the engine's name
    int32_t RetryMs = 0;                  // when to look again; 0: nothing waits
    bool Writer = false;                  // a process held one of them open for writing

    std::string canonical(const std::string &file) const
    {
        const auto it = Canonical.find(file);
        return it == Canonical.end() ? file : it->second;
    }
};

std::map<std::string, THotKeyActionsObj::TKnownState> THotKeyActionsObj::knownStates() const
{
    std::map<std::string, TKnownState> states;
    for (const auto &[fileName, file] : m_knownFiles)
        states.emplace(fileName, TKnownState{file.Exists, file.Size, file.MTime, file.BytesHash,
                                             file.Behind, m_unreadableFiles.count(fileName) > 0,
                                             m_unsavedFiles.count(fileName) > 0});
    return states;
}

std::shared_ptr<THotKeyActionsObj::TReloadJob>
THotKeyActionsObj::newReloadJob(bool readAll, std::map<std::string, THotKeyFileRead> earlier)
{
    auto job = std::make_shared<TReloadJob>();
    job->Locations = HotKeyStorageLocations();
    job->Extension = FileExtensionHotKeys();
    job->Known = knownStates();
    job->Held = m_unsavedFiles;
    job->ReadAll = readAll;
    job->StillMs = StillMs;
    job->WriterWaitMs = m_writerWaitMs > 0 ? m_writerWaitMs : StillMs;
    job->OpenForWriting = m_services.OpenForWriting;
    job->Writers = m_services.FileWriters;
    job->Reader = readHotKeyFileText;
    job->Earlier = std::move(earlier);
    return job;
}

// Lists and reads what changed since the engine knew the files; touches nothing of the engine.
void THotKeyActionsObj::readForReload(TReloadJob &job)
{
    job.Files = storageLocationFiles(job.Locations, job.Extension);
    for (const std::string &file : job.Files)
        job.Canonical.emplace(file, ResolvedPathOrAsGiven(file));
    std::map<std::string, std::string> knownByCanonical;
    for (const auto &[fileName, state] : job.Known) {
        const std::string &canonical =
            job.Canonical.emplace(fileName, ResolvedPathOrAsGiven(fileName)).first->second;
        job.Stamps.emplace(fileName, LookAtFile(fileName));
        knownByCanonical.emplace(canonical, fileName);
    }
    std::set<std::string> held;
    for (const std::string &fileName : job.Held)
        held.insert(job.Canonical.emplace(fileName, ResolvedPathOrAsGiven(fileName)).first->second);
    const auto unsettled = [&job](const std::string &file, const FileLook &stamp) {
        TWriterLook writer;
        const int32_t wait =
            settleWaitMs(file, stamp, job.StillMs, job.OpenForWriting, job.Writers, false, writer);
        if (wait == 0)
            return false;
        job.Writer = job.Writer || writer.Writing;
        const int32_t retry = writer.Writing ? job.WriterWaitMs : wait;
        job.RetryMs = job.RetryMs == 0 ? retry : std::min(job.RetryMs, retry);
        job.Unsettled.insert(file);
        return true;
    };
    for (const std::string &file : job.Files) {
        if (held.count(job.canonical(file)))
            continue;
        const auto known = knownByCanonical.find(job.canonical(file));
        // Written by someone else since the engine read or wrote it: changed, and maybe not
        // done with.
        bool outside = known == knownByCanonical.end();
        bool changed = outside;
        if (!outside) {
            const TKnownState &was = job.Known.at(known->second);
            const FileLook &now = job.Stamps.at(known->second);
            outside =
                !was.Exists || !now.IsFile() || now.Size != was.Size || now.MTimeNs != was.MTime;
            changed = outside || was.Behind || was.Unreadable;
        }
        if (!changed && !job.ReadAll)
            continue;
        // Read a moment ago by a read that could not be taken in alone: not read twice.
        if (const auto earlier = job.Earlier.find(file);
            earlier != job.Earlier.end() && earlier->second.Read &&
            sameSizeAndTime(earlier->second.Stamp, LookAtFile(file))) {
            job.Reads.insert_or_assign(file, std::move(earlier->second));
            continue;
        }
        // A file read while someone writes it would give their first part for the whole, and
        // a save onto that would cut off the rest.
        if (outside && unsettled(file, LookAtFile(file))) {
            if (known != knownByCanonical.end())
                job.UnsettledKnown.insert(known->second);
            continue;
        }
        try {
            THotKeyFileRead read = readHotKeyFile(file, job.Reader);
            if (outside && read.IsFile && !sameSizeAndTime(read.Stamp, LookAtFile(file)) &&
                unsettled(file, LookAtFile(file))) {
                if (known != knownByCanonical.end())
                    job.UnsettledKnown.insert(known->second);
                continue;
            }
            job.Reads.emplace(file, std::move(read));
        } catch (const std::exception &) {
            // Too large to hold, say: such a file is never written into either.
            THotKeyFileRead failed;
            failed.IsFile = true;
            failed.Stamp = LookAtFile(file);
            job.Reads.insert_or_assign(file, std::move(failed));
        }
    }
    // A new file is not there for the engine until it is still.
    std::erase_if(job.Files, [&](const std::string &file) {
        return job.Unsettled.count(file) && !knownByCanonical.count(job.canonical(file));
    });
    job.Complete = true;
}

std::set<std::string> THotKeyActionsObj::keptUnread(const TReloadJob &job)
{
    std::set<std::string> kept(job.Held.begin(), job.Held.end());
    kept.insert(job.UnsettledKnown.begin(), job.UnsettledKnown.end());
    return kept;
}

void THotKeyActionsObj::askForAnotherLook(const TReloadJob &job)
{
    if (!job.Complete)
        return;
    // A writer that keeps the file open without writing is looked for less and less often:
    // each look walks every process's open files.
    m_writerWaitMs = job.Writer ? std::min(job.WriterWaitMs * 2, 8 * std::max(StillMs, 1)) : 0;
    if (job.RetryMs > 0 && lookAgainIn)
        lookAgainIn(job.RetryMs);
}

// The known files that nobody touched since the engine read or wrote them: not read again, or
// read with the same bytes.
std::set<std::string> THotKeyActionsObj::unchangedFiles(const TReloadJob &job) const
{
    std::map<std::string, std::string> fileByCanonical;
    for (const std::string &file : job.Files)
        fileByCanonical.emplace(job.canonical(file), file);
    std::set<std::string> unchanged = keptUnread(job);
    for (const auto &[fileName, was] : job.Known) {
        const auto file = fileByCanonical.find(job.canonical(fileName));
        if (was.Behind || was.Unreadable || file == fileByCanonical.end())
            continue;
        const auto read = job.Reads.find(file->second);
        if (read == job.Reads.end() ||
            (was.Exists && read->second.Read && read->second.BytesHash == was.BytesHash))
            unchanged.insert(fileName);
    }
    return unchanged;
}

bool THotKeyActionsObj::nothingToReload(const TReloadJob &job) const
{
    const std::set<std::string> unchanged = unchangedFiles(job);
    std::set<std::string> unchangedCanonical;
    for (const std::string &fileName : unchanged)
        unchangedCanonical.insert(job.canonical(fileName));
    return std::all_of(job.Known.begin(), job.Known.end(),
                       [&](const auto &known) { return unchanged.count(known.first) > 0; }) &&
           std::all_of(job.Files.begin(), job.Files.end(), [&](const std::string &file) {
               return unchangedCanonical.count(job.canonical(file)) > 0;
           });
}

// A file read again with the bytes the engine knew needs no reading at the next look.
void THotKeyActionsObj::keepStampsOfSameBytes(const TReloadJob &job,
                                              const std::set<std::string> &unchanged)
{
    std::map<std::string, const THotKeyFileRead *> readByCanonical;
    for (const auto &[file, read] : job.Reads)
        readByCanonical.emplace(job.canonical(file), &read);
    for (const std::string &fileName : unchanged) {
        const auto read = readByCanonical.find(job.canonical(fileName));
        const auto known = m_knownFiles.find(fileName);
        if (read == readByCanonical.end() || known == m_knownFiles.end())
            continue;
        known->second.Size = read->second->Stamp.Size;
        known->second.MTime = read->second->Stamp.MTimeNs;
    }
}

// A read is stale when the engine wrote a file, or failed to, since it began: what the read saw
// may not hold what the engine put there.
bool THotKeyActionsObj::reloadJobStale(const TReloadJob &job) const
{
    return job.Locations != HotKeyStorageLocations() || job.Extension != FileExtensionHotKeys() ||
           job.Held != m_unsavedFiles || job.Known != knownStates();
}

// False, changing nothing, when every file must be read and the job has not read them all.
bool THotKeyActionsObj::applyReloadJob(TReloadJob &job)
{
    std::set<std::string> unchanged = unchangedFiles(job);
    std::set<std::string> unchangedCanonical;
    std::set<int64_t> unchangedCombinations;
    for (const std::string &fileName : unchanged) {
        unchangedCanonical.insert(job.canonical(fileName));
        if (const auto known = m_knownFiles.find(fileName); known != m_knownFiles.end())
            unchangedCombinations.insert(known->second.Combinations.begin(),
                                         known->second.Combinations.end());
    }
    // Of two files on one key combination the one loaded first holds it: a file read again
    // alone could decide otherwise than a start, so then every file is read again.
    const auto sharesACombination = [&] {
        for (const auto &[fileName, file] : m_knownFiles)
            if (!unchanged.count(fileName))
                for (const int64_t combination : file.Combinations)
                    if (unchangedCombinations.count(combination))
                        return true;
        for (const auto &[file, read] : job.Reads)
            if (!unchangedCanonical.count(job.canonical(file)) && read.Read)
                for (const int64_t combination : namedCombinations(read.Text))
                    if (unchangedCombinations.count(combination))
                        return true;
        return false;
    };
    if (!unchanged.empty() && sharesACombination()) {
        // Changes held for a file keep it as the HotKeys show it until they are in, and a file
        // still being written stays as it was read last.
        unchanged = keptUnread(job);
        unchangedCanonical.clear();
        for (const std::string &fileName : unchanged)
            unchangedCanonical.insert(job.canonical(fileName));
    }
    TStrArray readAgain;
    for (const std::string &file : job.Files)
        if (!unchangedCanonical.count(job.canonical(file))) {
            if (!job.Reads.count(file))
                return false;
            readAgain.push_back(file);
        }

    noteAppearedFiles(job);
    m_keepers = combinationKeepers(job, readAgain);
    m_keepers->Reads = &job.Reads;
    keepStampsOfSameBytes(job, unchanged);
    THotKeyRecArr old = takeHotKeysNotIn(unchanged);
    const size_t firstLoaded = HotKeys.size();
    loadFiles(readAgain, &job.Reads);
    m_keepers.reset();
    std::vector<uint64_t> loadedUids;
    for (const THotKeyRec &hotKey : HotKeys)
        loadedUids.push_back(hotKey.Uid);
    keepIdentities(old, HotKeys, unchanged.empty() ? 0 : firstLoaded);
    keepKnownIdentities(loadedUids);
    if (!unchanged.empty())
        putInLoadOrder(job.Files, [&job](const std::string &file) { return job.canonical(file); });
    sort(-1);
    keepCombinationHolders();
    return true;
}

std::vector<int64_t> THotKeyActionsObj::namedCombinations(std::string_view text) const
{
    std::vector<int64_t> combinations;
    TSectionReader sections(text);
    for (TSectionView section; sections.Next(section);) {
        if (section.Name.find('|') != std::string_view::npos)
            continue;
        const auto name = std::find_if(section.Keys.begin(), section.Keys.end(),
                                       [](const auto &key) { return key.first == "name"; });
        int32_t vkMod = 0, vkKey = 0;
        if (name != section.Keys.end() && !name->second.empty() &&
            ParseHotKeyToken(m_layout, std::string(section.Name), vkMod, vkKey))
            combinations.push_back(combinationOf(vkMod, vkKey));
    }
    return combinations;
}

// A file that appears while the program runs (a sync tool's conflict copy, say) may sort
// before the one whose HotKeys the person sees and works on: it must not take their
// combinations, nor the changes made to them, at this reload or a later one.
void THotKeyActionsObj::noteAppearedFiles(const TReloadJob &job)
{
    std::set<std::string> known;
    for (const auto &[fileName, file] : m_knownFiles)
        known.insert(job.canonical(fileName));
    std::set<std::string> appeared;
    for (const std::string &file : job.Files)
        if (m_appearedFiles.count(file) || !known.count(job.canonical(file)))
            appeared.insert(file);
    m_appearedFiles = std::move(appeared);
}

THotKeyActionsObj::TCombinationKeepers
THotKeyActionsObj::combinationKeepers(const TReloadJob &job, const TStrArray &readAgain) const
{
    TCombinationKeepers keepers;
    std::unordered_map<std::string, std::string> byCanonical;
    for (const std::string &file : readAgain)
        byCanonical.emplace(job.canonical(file), file);
    std::unordered_map<std::string, const std::string *> fileOf;
    for (const THotKeyRec &hotKey : HotKeys) {
        auto [at, added] = fileOf.try_emplace(hotKey.FileName, nullptr);
        if (added)
            if (const auto file = byCanonical.find(job.canonical(hotKey.FileName));
                file != byCanonical.end())
                at->second = &file->second;
        if (at->second)
            keepers.FileOf.emplace(combinationOf(hotKey.VKMod, hotKey.VKKey), *at->second);
    }
    return keepers;
}

// Whether the combination stays with another file of the reload, one not loaded yet whose text
// still names it.
bool THotKeyActionsObj::keptForAnotherFile(int64_t combination, const std::string &fileName)
{
    if (!m_keepers || !m_appearedFiles.count(fileName))
        return false;
    const auto keeper = m_keepers->FileOf.find(combination);
    if (keeper == m_keepers->FileOf.end() || keeper->second == fileName ||
        m_knownFiles.count(keeper->second))
        return false;
    auto [named, added] = m_keepers->Named.try_emplace(keeper->second);
    // One that holds a NUL byte is not loaded: it keeps nothing.
    if (added)
        if (const auto read = m_keepers->Reads->find(keeper->second);
            read != m_keepers->Reads->end() && read->second.Read && !read->second.Look.NulBytes)
            named->second = namedCombinations(read->second.Text);
    return std::find(named->second.begin(), named->second.end(), combination) !=
           named->second.end();
}

bool THotKeyActionsObj::ReloadFromStorageLocations()
{
    // A read under way or waiting began before this one: it is read again, or dropped.
    if (m_reloadRunning)
        m_reloadAgain = true;
    else
        m_reloadJob.reset();
    saveHeld();
    std::map<std::string, THotKeyFileRead> earlier;
    for (bool readAll = false;; readAll = true) {
        const std::shared_ptr<TReloadJob> job = newReloadJob(readAll, std::move(earlier));
        readForReload(*job);
        if (applyReloadJob(*job)) {
            askForAnotherLook(*job);
            retryKeptWaiting();
            return true;
        }
        earlier = std::move(job->Reads);
    }
}

void THotKeyActionsObj::StartReload()
{
    if (m_reloadRunning) {
        m_reloadAgain = true;
        return;
    }
    beginReloadRead(false);
}

void THotKeyActionsObj::beginReloadRead(bool readAll,
                                        std::map<std::string, THotKeyFileRead> earlier)
{
    // Running from here on: a box about unsaved changes runs the event loop, and a reload asked
    // for meanwhile waits for this one.
    m_reloadRunning = true;
    m_reloadAgain = false;
    m_reloadJob.reset();
    saveHeld();
    const std::shared_ptr<TReloadJob> job = newReloadJob(readAll, std::move(earlier));
    m_reloadJob = job;
    if (!m_reloadWorker)
        m_reloadWorker = std::make_unique<TWorkerHandBack>();
    m_reloadWorker->Run([job] { readForReload(*job); }, [this, job] { reloadReadBack(job); });
}

// One read runs at a time: the job that comes back is the engine's.
void THotKeyActionsObj::reloadReadBack(const std::shared_ptr<TReloadJob> &job)
{
    m_reloadRunning = false;
    // What was read is older than what asked for a read since.
    if (m_reloadAgain)
        return beginReloadRead(false);
    askForAnotherLook(*job);
    if (!job->Complete || nothingToReload(*job)) {
        if (job->Complete && !reloadJobStale(*job))
            keepStampsOfSameBytes(*job, unchangedFiles(*job));
        m_reloadJob.reset();
        return;
    }
    if (reloadReady)
        reloadReady();
    else
        ApplyReload();
}

bool THotKeyActionsObj::ApplyReload()
{
    if (m_reloadRunning || !m_reloadJob)
        return false;
    const std::shared_ptr<TReloadJob> job = std::move(m_reloadJob);
    m_reloadJob.reset();
    if (reloadJobStale(*job)) {
        beginReloadRead(false);
        return false;
    }
    if (applyReloadJob(*job)) {
        // A file that came back takes its kept change before anything else is saved onto it.
        retryKeptWaiting();
        return true;
    }
    beginReloadRead(true, std::move(job->Reads));
    return false;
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
void THotKeyActionsObj::putInLoadOrder(
    const TStrArray &files, const std::function<std::string(const std::string &)> &canonical)
{
    std::unordered_map<std::string, size_t> rankOf;
    for (size_t i = 0; i < files.size(); ++i)
        rankOf.emplace(canonical(files[i]), i);
    std::unordered_map<std::string, size_t> rankByName;
    std::vector<std::pair<size_t, size_t>> order;
    for (size_t h = 0; h < HotKeys.size(); ++h) {
        auto [at, added] = rankByName.try_emplace(HotKeys[h].FileName, files.size());
        if (added) {
            const auto rank = rankOf.find(canonical(HotKeys[h].FileName));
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
