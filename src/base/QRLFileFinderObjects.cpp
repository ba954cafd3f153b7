/*
 * Walks a folder tree through directory handles and collects the files and folders that pass the
 * extension, name and text-or-binary filters. Results go into path lists, records with size and
 * local date, or callbacks. Find opens the start folder and hands it to scanFolder, which recurses
 * depth first into real subfolders. When results are only stored and no callback is set, the
 * status reads of accepted files go to a StatQueue served by helper threads; completePending then
 * fills in sizes and dates and drops files that vanished, and sortFoundFiles orders the records by
 * the chosen key. Results and TotalSize accumulate across calls until ClearResults.
 */
#include "base/QRLFileFinderObjects.h"

#include "base/DirReader.h"
#include "base/QRLFileAndDirFuncs.h"
#include "base/QRLFileFilterObjects.h"
#include "base/SmallHelpers.h"
#include "base/Utf8.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <ctime>
#include <deque>
#include <exception>
#include <fcntl.h>
#include <mutex>
#include <numeric>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

#include <dirent.h>

namespace zarnic {

namespace {

// Number of bytes the default binary test reads.
constexpr int64_t kBinaryTestBytes = 10000;
// Days from 30 December 1899 to 1 January 1970.
constexpr double kUnixEpochSerial = 25569.0;

std::mutex g_defaultTestMutex;
TBinaryFileTest g_defaultTest;

// Returns the test installed through SetDefaultBinaryFileTest if there is one, else the byte test.
// The constructor stores the result, so a finder keeps whichever test was in place when it was
// made.
TBinaryFileTest defaultBinaryTest()
{
    std::lock_guard<std::mutex> lock(g_defaultTestMutex);
    if (g_defaultTest)
        return g_defaultTest;
    return
        [](const std::string &FileName) { return IsBinaryFileByBytes(FileName, kBinaryTestBytes); };
}

bool isControlUnit(uint32_t c)
{
    // Units below 32 count as control units, except 9 to 13, 21 and 26.
    return c < 32 && !(c >= 9 && c <= 13) && c != 21 && c != 26;
}

bool utf16HasControlUnits(std::string_view Bytes, bool BigEndian)
{
    // Starts at 2 to skip the byte order mark and builds each 16-bit unit in the given byte order.
    // An odd last byte is ignored.
    for (size_t i = 2; i + 1 < Bytes.size(); i += 2) {
        const auto b0 = static_cast<unsigned char>(Bytes[i]);
        const auto b1 = static_cast<unsigned char>(Bytes[i + 1]);
        if (isControlUnit(BigEndian ? (b0 << 8 | b1) : (b1 << 8 | b0)))
            return true;
    }
    return false;
}

// Closes the descriptor when it goes out of scope; a negative value means there is none.
class ScopedFd
{
public:
    explicit ScopedFd(int Fd) : m_fd(Fd) {}
    ~ScopedFd()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    ScopedFd(const ScopedFd &) = delete;
    ScopedFd &operator=(const ScopedFd &) = delete;
    int Get() const { return m_fd; }

private:
    int m_fd;
};

// LinkedFolder is a link whose target is a folder; it is reported but never entered.
enum class EntryKind { Skip, File, Folder, LinkedFolder };

// The kind of an entry with links followed; the status is read only where the entry type
// leaves the kind open, and then Known is set.
EntryKind classify(int DirFd, const dirent *E, struct stat &St, bool &Known)
{
    Known = false;
    const unsigned char type = E->d_type;
    // DT_DIR and DT_REG settle the kind without a status read. Known then stays false and St is
    // left untouched, so callers must read the status themselves when they need size or date.
    if (type == DT_DIR)
        return EntryKind::Folder;
    if (type == DT_REG)
        return EntryKind::File;
    // Other entry types, such as devices, pipes and sockets, are passed over.
    if (type != DT_LNK && type != DT_UNKNOWN)
        return EntryKind::Skip;
    // Reads the entry itself first to learn whether it is a link, then reads the target. A broken
    // link fails the second read and is skipped.
    if (::fstatat(DirFd, E->d_name, &St, AT_SYMLINK_NOFOLLOW) != 0)
        return EntryKind::Skip;
    bool linked = false;
    if (S_ISLNK(St.st_mode)) {
        linked = true;
        if (::fstatat(DirFd, E->d_name, &St, 0) != 0)
            return EntryKind::Skip;
    }
    Known = true;
    if (S_ISREG(St.st_mode))
        return EntryKind::File;
    if (S_ISDIR(St.st_mode))
        return linked ? EntryKind::LinkedFolder : EntryKind::Folder;
    return EntryKind::Skip;
}

// ASCII letters are upper-cased in place. At the first non-ASCII byte, the whole string goes to
// the UTF-8 upper-casing; letters already changed are upper case and stay so.
std::string upperExtension(std::string Ext)
{
    for (char &c : Ext) {
        if (static_cast<unsigned char>(c) >= 0x80)
            return utf8::UpperCase(Ext);
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    }
    return Ext;
}

std::string nameWithoutExt(const std::string &Name)
{
    // Cuts at the last dot: "a.tar.gz" gives "a.tar", ".profile" gives an empty name, and a name
    // without a dot stays whole.
    const size_t dot = Name.rfind('.');
    return dot == std::string::npos ? Name : Name.substr(0, dot);
}

// Local time of day through the offset of a cached quarter hour: every zone changes its
// offset on a quarter hour, and this avoids a zone lookup per file.
class LocalDates
{
public:
    double FromUnix(int64_t Seconds)
    {
        // Floor division, so negative times fall into the right quarter hour: -1 gives bucket -1,
        // not 0.
        const int64_t bucket = Seconds >= 0 ? Seconds / 900 : (Seconds - 899) / 900;
        if (!m_valid || bucket != m_bucket) {
            const time_t t = static_cast<time_t>(Seconds);
            struct tm local
            {
            };
            // tm_gmtoff is the offset in seconds east of UTC; a failed conversion counts as offset
            // 0.
            m_offset = ::localtime_r(&t, &local) != nullptr ? local.tm_gmtoff : 0;
            m_bucket = bucket;
            m_valid = true;
        }
        // Result is in serial days: Seconds 0 with an offset of 3600 gives 25569 + 3600/86400,
        // about 25569.0417.
        return kUnixEpochSerial + static_cast<double>(Seconds + m_offset) / 86400.0;
    }

private:
    bool m_valid = false;
    int64_t m_bucket = 0;
    int64_t m_offset = 0;
};

// Removes the elements at the given places, keeping the order of the others.
template <typename T>
void eraseAt(std::vector<T> &Items, std::vector<size_t> Places)
{
    if (Places.empty())
        return;
    // Example: items a b c d e with places {3, 1} sort to {1, 3}, move c to 1 and e to 2, and cut
    // to a c e. Elements before the first place never move, a repeated place removes its element
    // once, and places past the end are ignored.
    std::sort(Places.begin(), Places.end());
    size_t out = Places.front();
    size_t next = 0;
    for (size_t i = Places.front(); i < Items.size(); ++i) {
        if (next < Places.size() && Places[next] == i) {
            ++next;
            continue;
        }
        Items[out++] = std::move(Items[i]);
    }
    Items.resize(out);
}

// Reads the status of accepted files on a few threads while the walk goes on: each status
// costs a path lookup of its own, and these lookups make the bulk of a search that no handler
// watches. Every folder hands over its files with a copy of its handle.
class StatQueue
{
public:
    // One accepted file: its name within the folder, its places in FoundFiles and FoundFileRecs,
    // and the status fields filled in by statJob.
    struct Job
    {
        std::string Name;
        size_t FileIndex;
        size_t RecIndex;
        // Only what the records keep of the status: a whole stat per found file would make
        // the queue several times larger.
        int64_t Size;
        time_t Modified;
        bool Ok;
    };

    StatQueue() = default;
    // Stops and joins the helpers first. Batches from m_nextToRun on were never read, so their
    // duplicated handles are closed here; earlier ones were closed by runOne.
    ~StatQueue()
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_stop = true;
        }
        m_wake.notify_all();
        for (std::thread &t : m_threads)
            t.join();
        for (size_t i = m_nextToRun; i < m_batches.size(); ++i)
            if (m_batches[i].Fd >= 0)
                ::close(m_batches[i].Fd);
    }
    StatQueue(const StatQueue &) = delete;
    StatQueue &operator=(const StatQueue &) = delete;

    void Add(int DirFd, std::vector<Job> &&Jobs)
    {
        // Helpers start with the first folder of many files, so small searches start none.
        if (!m_started && Jobs.size() >= kMinShared) {
            m_started = true;
            const unsigned cores = std::thread::hardware_concurrency();
            // Keeps one core for the walk and uses at most three helpers: 8 cores give 3, 2 cores
            // give 1, and a single core gives none.
            const unsigned helpers = cores > 1 ? std::min(cores - 1, 3u) : 0;
            for (unsigned i = 0; i < helpers; ++i)
                m_threads.emplace_back([this] { serve(); });
        }
        // Each batch gets its own duplicate handle, so it can still be read after the caller is
        // done with its own. Without helpers, no duplicate is made.
        const int fd = m_threads.empty() ? -1 : ::fcntl(DirFd, F_DUPFD_CLOEXEC, 0);
        std::unique_lock<std::mutex> lock(m_mutex);
        if (fd < 0) {
            // Read here and now: no helper, or no handle to spare.
            lock.unlock();
            for (Job &job : Jobs)
                statJob(DirFd, job);
            lock.lock();
            // An inline batch is stored as already finished with Fd -1. runOne skips it, while
            // Finish still returns its jobs in order.
            m_batches.push_back({-1, std::move(Jobs)});
            ++m_finished;
            return;
        }
        m_batches.push_back({fd, std::move(Jobs)});
        m_wake.notify_one();
        // Keeps the handles held open few.
        while (m_batches.size() - m_finished > kMaxOpen && runOne(lock)) {
        }
    }

    struct Batch
    {
        int Fd; // -1 when read at once, else closed once read
        std::vector<Job> Jobs;
    };

    // Waits until every status is read; the batches in the order they were added.
    const std::deque<Batch> &Finish()
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        // The caller helps drain the queue, then waits for batches still being read by helpers.
        while (runOne(lock)) {
        }
        m_done.wait(lock, [this] { return m_finished == m_batches.size(); });
        return m_batches;
    }

private:
    static constexpr size_t kMaxOpen = 64;
    static constexpr size_t kMinShared = 16;

    static void statJob(int DirFd, Job &J)
    {
        struct stat st{};
        // Follows links, like the direct path. On failure st stays zeroed and Ok is false, so
        // completePending drops the file.
        J.Ok = ::fstatat(DirFd, J.Name.c_str(), &st, 0) == 0;
        J.Size = static_cast<int64_t>(st.st_size);
        J.Modified = st.st_mtim.tv_sec;
    }

    // Takes the next waiting batch, reads it unlocked and closes its handle; false when none
    // waits. The deque keeps the batch in place while others are added.
    bool runOne(std::unique_lock<std::mutex> &Lock)
    {
        // Batches read inline carry Fd -1 and are skipped.
        while (m_nextToRun < m_batches.size() && m_batches[m_nextToRun].Fd < 0)
            ++m_nextToRun;
        if (m_nextToRun >= m_batches.size())
            return false;
        Batch &batch = m_batches[m_nextToRun++];
        Lock.unlock();
        for (Job &job : batch.Jobs)
            statJob(batch.Fd, job);
        ::close(batch.Fd);
        Lock.lock();
        // Counted under the lock, so the wait in Finish sees every completion.
        if (++m_finished == m_batches.size())
            m_done.notify_all();
        return true;
    }
    void serve()
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        for (;;) {
            // A wake-up may find only inline batches left; runOne then returns false and the loop
            // waits again. Stop is checked before any work, so unread batches are left for the
            // destructor.
            m_wake.wait(lock, [this] { return m_stop || m_nextToRun < m_batches.size(); });
            if (m_stop)
                return;
            runOne(lock);
        }
    }

    bool m_started = false;
    std::vector<std::thread> m_threads;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::condition_variable m_done;
    bool m_stop = false;
    std::deque<Batch> m_batches;
    size_t m_nextToRun = 0;
    size_t m_finished = 0;
};

} // namespace

bool IsBinaryFileByBytes(const std::string &FileName, int64_t MaxBytes)
{
    // O_NONBLOCK keeps the open from waiting on a pipe with no writer; the status check then
    // rejects anything but a regular file.
    ScopedFd fd(::open(FileName.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    struct stat st
    {
    };
    // EFOpenError is thrown when the file cannot be opened, its status cannot be read, or it is
    // not a regular file. A failed read below throws it as well.
    if (fd.Get() < 0 || ::fstat(fd.Get(), &st) != 0 || !S_ISREG(st.st_mode))
        throw EFOpenError("Unable to open file \"" + FileName + "\"");
    // MaxBytes of 0 or below reads the whole file. MaxBytes 10000 on a 3000-byte file reads 3000
    // bytes.
    const int64_t want = MaxBytes > 0 ? std::min<int64_t>(MaxBytes, st.st_size) : st.st_size;
    std::string bytes(static_cast<size_t>(std::max<int64_t>(want, 0)), '\0');
    const int64_t got = ReadFully(fd.Get(), bytes.data(), bytes.size());
    if (got < 0)
        throw EFOpenError("Unable to open file \"" + FileName + "\"");
    bytes.resize(static_cast<size_t>(got));
    // A cut text may end inside a character.
    if (MaxBytes > 0 && st.st_size > MaxBytes && bytes.size() > 1000)
        bytes.resize(bytes.size() - 10);
    // FF FE starts little-endian UTF-16 and FE FF big-endian; such text is judged by its 16-bit
    // units instead of by single bytes.
    if (bytes.size() >= 2 && bytes.compare(0, 2, "\xFF\xFE") == 0)
        return utf16HasControlUnits(bytes, false);
    if (bytes.size() >= 2 && bytes.compare(0, 2, "\xFE\xFF") == 0)
        return utf16HasControlUnits(bytes, true);
    return ContainsBinaryChars(bytes);
}

void SetDefaultBinaryFileTest(TBinaryFileTest Test)
{
    std::lock_guard<std::mutex> lock(g_defaultTestMutex);
    g_defaultTest = std::move(Test);
}

// Per-search counters and flags, created by Find and passed down the recursion.
struct TFileFinderObj::ScanState
{
    int64_t FilesFound = 0;
    int64_t FilesSeen = 0;
    int64_t FoldersFound = 0;
    int64_t FoldersSeen = 0;
    bool TestExtension = false;
    bool TestName = false;
    LocalDates Dates;
    // Set when nothing watches the search: accepted files are listed at once and get their
    // size and date at the end, which keeps the results and their order.
    std::unique_ptr<StatQueue> Stats;
};

// Starts with filters that let every extension and name through.
TFileFinderObj::TFileFinderObj()
    : ExtensionFilter(std::make_unique<TFileExtensionFilterObj>("", "", "")),
      NameFilter(std::make_unique<TFileNameFilterObj>("", false, false, false)),
      IsBinaryFileTest(defaultBinaryTest())
{
}

TFileFinderObj::TFileFinderObj(const std::string &StartFolder, bool SearchSubDirs)
    : TFileFinderObj()
{
    this->StartFolder = StartFolder;
    this->SearchSubDirs = SearchSubDirs;
}

TFileFinderObj::~TFileFinderObj() = default;

bool TFileFinderObj::Find()
{
    // Cleared at each start; scanFolder checks it before each folder and each entry.
    CancelSearch = false;
    ScanState state;
    struct stat st
    {
    };
    // Returns false without touching the results when the start folder is missing or is not a
    // folder. Earlier results and TotalSize are kept either way.
    if (StartFolder.empty() || ::stat(StartFolder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode))
        return false;
    // Filters with nothing to test are not called per file.
    state.TestExtension = !ExtensionFilter->AllowAllExtensions;
    state.TestName = !NameFilter->AllowAllNames;
    // Deferred status reads are used only when records are stored and no callback needs a file's
    // size or date at once.
    if (StoreInLists && StoreRecords && !OnSearchFolder && !OnItemFound && !OnItemFoundDetails &&
        !OnItemFoundSearchRec && !OnEntryExamined)
        state.Stats = std::make_unique<StatQueue>();
    // A failed open passes -1 down; scanFolder still reports the folder through OnSearchFolder.
    const int fd = ::open(StartFolder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    scanFolder(fd, StartFolder, state);
    if (state.Stats)
        completePending(state);
    sortFoundFiles();
    return true;
}

void TFileFinderObj::scanFolder(int Fd, const std::string &FolderIn, ScanState &S)
{
    // scanFolder owns Fd. When cancelled it closes Fd here, since no reader takes it.
    if (CancelSearch) {
        if (Fd >= 0)
            ::close(Fd);
        return;
    }
    // Adds a trailing slash so that every path is built as folder + name.
    const std::string folder =
        !FolderIn.empty() && FolderIn.back() != '/' ? FolderIn + '/' : FolderIn;
    DirReader dir(Fd);
    if (OnSearchFolder)
        OnSearchFolder(*this, folder, S.FilesFound, S.FilesSeen, S.FoldersFound, S.FoldersSeen);
    if (!dir.Ok())
        return;
    const bool wantSearchRec = static_cast<bool>(OnItemFoundSearchRec);
    std::vector<StatQueue::Job> pending;
    while (const dirent *e = dir.Next()) {
        if (CancelSearch)
            break;
        const char *name = e->d_name;
        // Every name starting with a dot counts as hidden.
        if (name[0] == '.' && !AddHiddenFiles)
            continue;
        struct stat st
        {
        };
        bool known = false;
        const EntryKind kind = classify(dir.Fd(), e, st, known);
        if (kind == EntryKind::Skip)
            continue;
        std::string path;
        if (kind == EntryKind::File) {
            ++S.FilesSeen;
            // With AddFiles false, files are rejected but still counted in FilesSeen.
            bool accepted = AddFiles;
            if (accepted && S.TestExtension) {
                // IsExtensionAllowed expects the stored upper-case form, which UpperCaseExtensions
                // produces here.
                std::string ext = ExtractFileExtNoDot(name);
                if (UpperCaseExtensions)
                    ext = upperExtension(std::move(ext));
                accepted = ExtensionFilter->IsExtensionAllowed(ext, false);
            }
            if (accepted && S.TestName)
                accepted = NameFilter->Matches(name);
            if (accepted && (AddOnlyTextFiles || AddOnlyBinaryFiles)) {
                path = folder + name;
                try {
                    // The content test runs last because it reads the file. With both
                    // AddOnlyTextFiles and AddOnlyBinaryFiles set, no file can pass.
                    const bool binary = IsBinaryFileTest ? IsBinaryFileTest(path)
                                                         : IsBinaryFileByBytes(path, 10000);
                    accepted = (!AddOnlyTextFiles || !binary) && (!AddOnlyBinaryFiles || binary);
                } catch (const std::exception &) {
                    // A file whose content cannot be read belongs to neither kind.
                    accepted = false;
                }
            }
            // This path is taken when classify did not read the status and the queue is on. The
            // file is listed at once with size and date 0, its indexes are queued, and TotalSize
            // grows later in completePending.
            if (accepted && !known && S.Stats) {
                ++S.FilesFound;
                FoundFiles.push_back(folder + name);
                FoundFileRecs.push_back({FoundFiles.back(), folder, nameWithoutExt(name), 0, 0});
                pending.push_back(
                    {name, FoundFiles.size() - 1, FoundFileRecs.size() - 1, 0, 0, false});
                continue;
            }
            // The status of a file that vanished meanwhile cannot be read: it is passed over.
            if (accepted && !known)
                accepted = ::fstatat(dir.Fd(), name, &st, 0) == 0;
            if (accepted) {
                if (path.empty())
                    path = folder + name;
                ++S.FilesFound;
                TotalSize += st.st_size;
                const double date = S.Dates.FromUnix(st.st_mtim.tv_sec);
                if (StoreInLists) {
                    FoundFiles.push_back(path);
                    if (StoreRecords)
                        FoundFileRecs.push_back({path, folder, nameWithoutExt(name),
                                                 static_cast<int64_t>(st.st_size), date});
                }
                if (OnItemFound)
                    OnItemFound(*this, path, S.FilesFound, S.FilesSeen, S.FoldersFound,
                                S.FoldersSeen, false);
                if (OnItemFoundDetails)
                    OnItemFoundDetails(*this, path, st.st_size, date, TotalSize, S.FilesFound,
                                       S.FilesSeen, S.FoldersFound, S.FoldersSeen, false);
                if (wantSearchRec) {
                    // Names starting with a dot get faHidden, the only attribute a file record
                    // gets here.
                    const TFinderSearchRec rec{name, name[0] == '.' ? faHidden : 0,
                                               static_cast<int64_t>(st.st_size), date,
                                               static_cast<uint32_t>(st.st_mode)};
                    OnItemFoundSearchRec(*this, path, rec, TotalSize, S.FilesFound, S.FilesSeen,
                                         S.FoldersFound, S.FoldersSeen, false);
                }
            }
        } else {
            ++S.FoldersSeen;
            path = folder + name;
            if (AddFolders) {
                if (!known)
                    ::fstatat(dir.Fd(), name, &st, 0);
                ++S.FoldersFound;
                const double date = S.Dates.FromUnix(st.st_mtim.tv_sec);
                if (StoreInLists) {
                    FoundFolders.push_back(path);
                    if (StoreRecords)
                        FoundFolderRecs.push_back({path, folder, nameWithoutExt(name), 0, date});
                }
                if (OnItemFound)
                    OnItemFound(*this, path, S.FilesFound, S.FilesSeen, S.FoldersFound,
                                S.FoldersSeen, true);
                if (OnItemFoundDetails)
                    OnItemFoundDetails(*this, path, 0, date, TotalSize, S.FilesFound, S.FilesSeen,
                                       S.FoldersFound, S.FoldersSeen, true);
                if (wantSearchRec) {
                    const uint16_t attr = faDirectory | (name[0] == '.' ? faHidden : 0);
                    const TFinderSearchRec rec{name, attr, 0, date,
                                               static_cast<uint32_t>(st.st_mode)};
                    OnItemFoundSearchRec(*this, path, rec, TotalSize, S.FilesFound, S.FilesSeen,
                                         S.FoldersFound, S.FoldersSeen, true);
                }
            }
            // Opened without following links: a link to a folder is never entered.
            if (SearchSubDirs && kind == EntryKind::Folder)
                scanFolder(
                    ::openat(dir.Fd(), name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC), path,
                    S);
        }
        // Called for every entry that was not skipped, after any recursion into it. A folder is
        // therefore reported as examined only after its contents.
        if (OnEntryExamined) {
            if (path.empty())
                path = folder + name;
            OnEntryExamined(*this, folder, path, S.FilesFound, S.FilesSeen, S.FoldersFound,
                            S.FoldersSeen);
        }
    }
    // The queue duplicates this folder's handle while it is still open, so the batch can be read
    // after this call returns. A cancelled folder still hands over what it gathered.
    if (!pending.empty())
        S.Stats->Add(dir.Fd(), std::move(pending));
}

void TFileFinderObj::completePending(ScanState &S)
{
    std::vector<size_t> vanishedFiles;
    std::vector<size_t> vanishedRecs;
    // Batches come in the order they were added. Dates are converted here on this thread because
    // LocalDates caches state and is not shared with the helpers.
    for (const StatQueue::Batch &batch : S.Stats->Finish())
        for (const StatQueue::Job &job : batch.Jobs) {
            if (!job.Ok) {
                vanishedFiles.push_back(job.FileIndex);
                vanishedRecs.push_back(job.RecIndex);
                continue;
            }
            TAdvandedFileRec &rec = FoundFileRecs[job.RecIndex];
            rec.Size = job.Size;
            rec.Date = S.Dates.FromUnix(job.Modified);
            TotalSize += job.Size;
        }
    // A file that vanished meanwhile is passed over, as when its status is read at once.
    S.FilesFound -= static_cast<int64_t>(vanishedFiles.size());
    // The two arrays are appended in step but have their own indexes, so each one is compacted
    // separately.
    eraseAt(FoundFiles, std::move(vanishedFiles));
    eraseAt(FoundFileRecs, std::move(vanishedRecs));
}

// Sort settings are left unchanged.
void TFileFinderObj::ClearResults()
{
    TotalSize = 0;
    FoundFiles.clear();
    FoundFolders.clear();
    FoundFileRecs.clear();
    FoundFolderRecs.clear();
}

void TFileFinderObj::resetSortKeys()
{
    m_sortByDate = m_sortByName = m_sortBySize = false;
}

// Setting a key clears the other two, so at most one is on. Clearing a key leaves the others
// alone.
void TFileFinderObj::SetSortByDate(bool Value)
{
    if (Value)
        resetSortKeys();
    m_sortByDate = Value;
}

void TFileFinderObj::SetSortByName(bool Value)
{
    if (Value)
        resetSortKeys();
    m_sortByName = Value;
}

void TFileFinderObj::SetSortBySize(bool Value)
{
    if (Value)
        resetSortKeys();
    m_sortBySize = Value;
}

void TFileFinderObj::sortFoundFiles()
{
    // Only records are sorted. Without StoreRecords the record list is empty and FoundFiles keeps
    // the walk order.
    if (!(m_sortByName || m_sortByDate || m_sortBySize) || FoundFileRecs.size() < 2)
        return;
    // Upper-cased keys are made once per record, not once per comparison.
    const size_t n = FoundFileRecs.size();
    std::vector<std::string> folders(SortGroupByFolder ? n : 0);
    std::vector<std::string> names(m_sortByName ? n : 0);
    for (size_t i = 0; i < n; ++i) {
        if (SortGroupByFolder)
            folders[i] = utf8::UpperCase(FoundFileRecs[i].Folder);
        if (m_sortByName)
            names[i] = utf8::UpperCase(FoundFileRecs[i].Name);
    }
    // Returns negative, zero or positive. The folder comes first when grouping, then the single
    // chosen key; date is tested before size, but only one of them can be set.
    auto compare = [&](size_t a, size_t b) -> int {
        if (SortGroupByFolder) {
            const int c = folders[a].compare(folders[b]);
            if (c != 0)
                return c;
        }
        if (m_sortByName)
            return names[a].compare(names[b]);
        const TAdvandedFileRec &x = FoundFileRecs[a];
        const TAdvandedFileRec &y = FoundFileRecs[b];
        if (m_sortByDate)
            return x.Date < y.Date ? -1 : (x.Date > y.Date ? 1 : 0);
        return x.Size < y.Size ? -1 : (x.Size > y.Size ? 1 : 0);
    };
    std::vector<size_t> order(n);
    std::iota(order.begin(), order.end(), size_t{0});
    // Descending flips the comparison. std::sort is not stable, so records with equal keys may end
    // up in any order.
    const bool ascending = SortAscending;
    std::sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        const int c = compare(a, b);
        return ascending ? c < 0 : c > 0;
    });
    TAdvancedFileRecArr sorted;
    sorted.reserve(n);
    // Example: sizes 30, 10, 20 in ascending order give the order {1, 2, 0}. The records are moved
    // into that order and FoundFiles is rebuilt from their paths, so the two lists match again.
    for (size_t i : order)
        sorted.push_back(std::move(FoundFileRecs[i]));
    FoundFileRecs = std::move(sorted);
    FoundFiles.clear();
    for (const TAdvandedFileRec &rec : FoundFileRecs)
        FoundFiles.push_back(rec.Path);
}

TStrArray TFileFinderObj::GetFoundFilesInFolderWithExt(const std::string &Folder,
                                                       const std::string &Ext) const
{
    TStrArray result;
    // An empty folder gives an empty result, not every file.
    if (Folder.empty())
        return result;
    // Folder is a plain prefix, so files in its subfolders match too, and the extension is
    // compared case-sensitively. Folder "/a/" with Ext "txt" matches "/a/b/c.txt" but not
    // "/a/c.TXT".
    const std::string suffix = "." + Ext;
    for (const std::string &file : FoundFiles)
        if (file.size() >= Folder.size() && file.compare(0, Folder.size(), Folder) == 0 &&
            file.size() >= suffix.size() &&
            file.compare(file.size() - suffix.size(), suffix.size(), suffix) == 0)
            result.push_back(file);
    return result;
}

} // namespace zarnic
