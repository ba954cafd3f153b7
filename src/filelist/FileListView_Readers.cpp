#include "filelist/FileListView.h"
#include "filelist/FileListView_Internal.h"

#include "base/QRLBasic.h"
#include "base/QRLFileAndDirFuncs.h"
#include "fileinfo/ByteSource.h"
#include "fileinfo/QRLAttributeInfo.h"
#include "fileinfo/QRLAudioInfo.h"
#include "fileinfo/QRLDocumentInfo.h"
#include "fileinfo/QRLImageInfo.h"
#include "fileinfo/QRLTextInfo.h"
#include "fileinfo/QRLVideoInfo.h"
#include "fileinfo/QRLVolumeInfo.h"
#include "hash/HashByAlgorithmId.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <memory>
#include <thread>
#include <utility>

#include <QTimer>

#include <unistd.h>

namespace zarnic {

namespace {

// Results reach the list at most this often, so repainting does not follow every file.
constexpr int64_t kHandOverMs = 1500;

int64_t tickCount()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// Pipes, devices and the kernel's pseudo files (/proc, /sys) are not hashed by the list: their
// contents can block, never end or differ with every read.
THashFileResult hashFile(const std::string &APath, int32_t AAlgorithmId,
                         const std::atomic<bool> *AStop = nullptr)
{
    const int fd = OpenFileContents(APath);
    if (fd >= 0)
        ::close(fd);
    else if (errno == EINVAL)
        return THashFileResult{{}, "\"" + APath + "\" is not a regular file"};
    return HashFileByAlgorithm(APath, AAlgorithmId, 16, AStop);
}

// ---- Records from the information classes ----

TFileListViewAudioInfo audioRecord(const TAudioInfo &AInfo)
{
    TFileListViewAudioInfo record;
    record.Artist = AInfo.Artist;
    record.Title = AInfo.Title;
    record.Album = AInfo.Album;
    record.Track = AInfo.Track;
    record.DiscNumber = AInfo.DiscNumber;
    record.Year = AInfo.Year;
    record.Genre = AInfo.Genre;
    record.Comment = AInfo.Comment;
    record.Channels = AInfo.Channels;
    record.SampleRate = AInfo.SampleRate;
    record.BitRate = AInfo.BitRate;
    record.Duration = AInfo.DurationExact;
    return record;
}

TFileListViewVideoInfo videoRecord(const TVideoInfo &AInfo)
{
    TFileListViewVideoInfo record;
    record.Width = AInfo.Width;
    record.Height = AInfo.Height;
    record.Duration = AInfo.DurationExact;
    record.AspectRatio = AInfo.AspectRatioFactor;
    record.FramesPerSecond = AInfo.FramesPerSecond;
    record.BitRate = AInfo.Bitrate;
    return record;
}

TFileListViewImageInfo imageRecord(const TImageInfo &AInfo)
{
    TFileListViewImageInfo record;
    record.Width = AInfo.Width;
    record.Height = AInfo.Height;
    record.AspectRatio = AInfo.AspectRatioFactor;
    record.ColorDepth = AInfo.ColorDepth;
    record.ColorSpace = ImageColorModeToText(AInfo.ColorMode);
    record.ImageCount = AInfo.ImageCount;
    record.ResolutionHoriz = AInfo.ResolutionX;
    record.ResolutionVert = AInfo.ResolutionY;
    record.ResolutionUnit = static_cast<int32_t>(AInfo.ResolutionUnit);
    return record;
}

TFileListViewTextInfo textRecord(const TTextInfo &AInfo)
{
    TFileListViewTextInfo record;
    record.Encoding = AInfo.Encoding;
    record.LineBreak = AInfo.LineBreak;
    record.LineCount = AInfo.Lines;
    record.CharCount = AInfo.Chars;
    record.WordCount = AInfo.Words;
    record.HasBOM = AInfo.BOM;
    record.FirstChars = AInfo.FirstChars;
    return record;
}

TFileListViewDocumentInfo documentRecord(const TDocumentInfo &AInfo)
{
    TFileListViewDocumentInfo record;
    record.PageCount = AInfo.PageCount;
    record.Author = AInfo.MetaAuthor;
    record.Title = AInfo.MetaTitle;
    return record;
}

TFileListViewAttributeInfo attributeRecord(const TAttributeInfo &AInfo)
{
    TFileListViewAttributeInfo record;
    record.Link = AInfo.Link;
    record.Rating = AInfo.Rating;
    return record;
}

TFileListViewVolumeInfo volumeRecord(const TVolumeInfo &AInfo)
{
    TFileListViewVolumeInfo record;
    record.VolumeName = AInfo.VolumeName;
    return record;
}

// Reads one file into a record marked read, its FileName left to the caller (a reader's record
// keeps the one of the list). A file that cannot be read (missing, unknown format, damaged, or a
// reader that throws) gives the cleared values, so it is not read again.
template <typename TInfo, typename TCopy, typename TPrepare>
auto readWith(const std::string &APath, TCopy ACopy, TPrepare APrepare)
{
    decltype(ACopy(std::declval<const TInfo &>())) record;
    try {
        TInfo info;
        APrepare(info);
        info.ReadFile(APath);
        record = ACopy(info);
    } catch (...) {
        record = {};
        try {
            record = ACopy(TInfo());
        } catch (...) {
        }
    }
    record.IsRead = true;
    return record;
}

constexpr auto kNoPreparation = [](auto &) {};

TFileListViewAudioInfo readAudio(const std::string &APath)
{
    return readWith<TAudioInfo>(APath, audioRecord,
                                [](TAudioInfo &AInfo) { AInfo.RemoveLineBreaks = true; });
}
TFileListViewVideoInfo readVideo(const std::string &APath)
{
    return readWith<TVideoInfo>(APath, videoRecord, kNoPreparation);
}
TFileListViewImageInfo readImage(const std::string &APath)
{
    return readWith<TImageInfo>(APath, imageRecord, kNoPreparation);
}
TFileListViewTextInfo readText(const std::string &APath)
{
    return readWith<TTextInfo>(APath, textRecord, kNoPreparation);
}
TFileListViewDocumentInfo readDocument(const std::string &APath)
{
    return readWith<TDocumentInfo>(APath, documentRecord, kNoPreparation);
}
TFileListViewAttributeInfo readAttribute(const std::string &APath)
{
    return readWith<TAttributeInfo>(APath, attributeRecord, kNoPreparation);
}
TFileListViewVolumeInfo readVolume(const std::string &APath)
{
    return readWith<TVolumeInfo>(APath, volumeRecord, kNoPreparation);
}

// Until its tags are read, an audio file shows artist and title guessed from its name:
// "Artist - Title", but a leading track number ("07 - Song") stays part of the title.
void guessArtistAndTitle(const std::string &APath, TFileListViewAudioInfo &ARecord)
{
    const std::string name = GetFileNameBeforeFirstDot(APath);
    const size_t at = name.find(" - ");
    if (at == std::string::npos) {
        ARecord.Title = name;
        return;
    }
    const std::string artist = TrimControlAndSpace(name.substr(0, at));
    const bool number =
        !artist.empty() && StrToIntDefEx(artist, 0) == StrToIntDefEx(artist, 1);
    if (number) {
        ARecord.Title = name;
        return;
    }
    ARecord.Artist = artist;
    ARecord.Title = TrimControlAndSpace(name.substr(at + 3));
}

template <typename TRecord>
int32_t fillRecord(std::vector<TRecord> &ARecords, const std::string &APath, int32_t AIndex,
                   bool APlaceholder, TRecord (*ARead)(const std::string &))
{
    if (AIndex < 0 || AIndex >= static_cast<int32_t>(ARecords.size())) {
        ARecords.emplace_back();
        AIndex = static_cast<int32_t>(ARecords.size()) - 1;
    }
    TRecord record;
    if (APlaceholder) {
        if constexpr (std::is_same_v<TRecord, TFileListViewAudioInfo>)
            guessArtistAndTitle(APath, record);
    } else {
        record = ARead(APath);
    }
    record.FileName = APath;
    ARecords[AIndex] = std::move(record);
    return AIndex;
}

// ---- The kind table ----

int32_t &detailIndex(TFileListViewItem &AItem, TFileListViewReadOutKind AKind)
{
    switch (AKind) {
    case flvReadOutAudio:
        return AItem.AudioInfoIndex;
    case flvReadOutVideo:
        return AItem.VideoInfoIndex;
    case flvReadOutImage:
        return AItem.ImageInfoIndex;
    case flvReadOutText:
        return AItem.TextInfoIndex;
    case flvReadOutDocument:
        return AItem.DocumentInfoIndex;
    case flvReadOutAttribute:
        return AItem.AttributeInfoIndex;
    case flvReadOutVolume:
        return AItem.VolumeInfoIndex;
    case flvReadOutCheckSum:
        break;
    }
    return AItem.CheckSumInfoIndex;
}

bool isConsidered(const TFileListViewItem &AItem, TFileListViewReadOutKind AKind)
{
    switch (AKind) {
    case flvReadOutAudio:
        return AItem.FileCategory == 3;
    case flvReadOutVideo:
        return AItem.FileCategory == 4;
    case flvReadOutImage:
        return AItem.FileCategory == 2;
    case flvReadOutDocument:
        return AItem.FileCategory == 5 || AItem.FileCategory == 7;
    default:
        return true;
    }
}

// The detail index of an entry whose record was not made yet.
int32_t unallocatedMark(TFileListViewReadOutKind AKind)
{
    switch (AKind) {
    case flvReadOutAudio:
    case flvReadOutVideo:
    case flvReadOutImage:
    case flvReadOutDocument:
        return -2;
    default:
        return -1;
    }
}

int32_t captionText(TFileListViewReadOutKind AKind)
{
    static constexpr int32_t kTexts[kFileListViewReadOutKindCount] = {
        fltAudioFiles, fltVideos,     fltImages,     fltTextFiles,
        fltDocuments,  fltAttributes, fltDataMedium, fltCheckSums};
    return kTexts[AKind];
}

// AVisit(records) with the record array of a kind other than checksums, whose records are no
// such array.
template <typename TList, typename TVisit>
auto visitRecords(TList &AList, TFileListViewReadOutKind AKind, TVisit AVisit)
{
    switch (AKind) {
    case flvReadOutAudio:
        return AVisit(AList.AudioInfos);
    case flvReadOutVideo:
        return AVisit(AList.VideoInfos);
    case flvReadOutImage:
        return AVisit(AList.ImageInfos);
    case flvReadOutDocument:
        return AVisit(AList.DocumentInfos);
    case flvReadOutAttribute:
        return AVisit(AList.AttributeInfos);
    case flvReadOutVolume:
        return AVisit(AList.VolumeInfos);
    case flvReadOutText:
    case flvReadOutCheckSum:
        break;
    }
    return AVisit(AList.TextInfos);
}

} // namespace

// ---- The reader threads ----

namespace detail {

// The readers' hand-overs waiting for the GUI thread. Readers hold it too, so that one still
// stuck in a file when its list is gone posts into a closed queue instead of a freed one.
struct ReaderQueue
{
    std::mutex Mutex;
    std::deque<std::function<void()>> Waiting;
    bool Closed = false;

    // Any thread.
    void Post(std::function<void()> ARun)
    {
        const std::lock_guard<std::mutex> lock(Mutex);
        if (!Closed)
            Waiting.push_back(std::move(ARun));
    }
    std::function<void()> Take()
    {
        const std::lock_guard<std::mutex> lock(Mutex);
        if (Waiting.empty())
            return {};
        std::function<void()> run = std::move(Waiting.front());
        Waiting.pop_front();
        return run;
    }
};

// Takes the readers' hand-overs. A reader only appends to the queue (under a lock held for
// the append alone, so neither side waits on the other's work); the GUI thread runs the
// queued hand-overs in order while readers run. A child of the list, so nothing queued
// outlives it.
class ReaderMailbox final : public QObject
{
public:
    explicit ReaderMailbox(TFileListView &AList)
        : QObject(&AList), m_list(AList), m_queue(std::make_shared<ReaderQueue>())
    {
        m_timer.setInterval(kCollectMs);
        connect(&m_timer, &QTimer::timeout, this, &ReaderMailbox::runQueued);
    }
    ~ReaderMailbox() override
    {
        std::deque<std::function<void()>> dropped;
        const std::lock_guard<std::mutex> lock(m_queue->Mutex);
        m_queue->Closed = true;
        dropped.swap(m_queue->Waiting);
    }
    ReaderMailbox(const ReaderMailbox &) = delete;
    ReaderMailbox &operator=(const ReaderMailbox &) = delete;

    const std::shared_ptr<ReaderQueue> &Queue() const { return m_queue; }
    // GUI thread, when a reader starts.
    void Watch()
    {
        if (!m_timer.isActive())
            m_timer.start();
    }

private:
    static constexpr int kCollectMs = 20;

    // One at a time, so that a handler that runs the event loop keeps the order.
    void runQueued()
    {
        while (std::function<void()> run = m_queue->Take())
            run();
        if (m_list.NoReaderRunning())
            m_timer.stop();
    }

    TFileListView &m_list;
    QTimer m_timer;
    std::shared_ptr<ReaderQueue> m_queue;
};

// A worker that reads the files of one detail kind. It touches only its own data; its results
// are posted to the list's thread, where they are applied only while the list still holds the
// records they were read for. The list owns it: deleting it stops the thread and waits for it
// a short while; a thread still stuck inside one file then goes on alone and frees its reader
// when it returns.
class FileListReader
{
public:
    FileListReader(TFileListView &AList, TFileListViewReadOutKind AKind)
        : m_list(&AList),
          m_queue(static_cast<ReaderMailbox *>(AList.readerMailbox())->Queue()), m_kind(AKind),
          m_generation(AList.DetailGeneration())
    {
    }
    virtual ~FileListReader() = default;
    FileListReader(const FileListReader &) = delete;
    FileListReader &operator=(const FileListReader &) = delete;

    void Start()
    {
        m_thread = std::thread([this] {
            {
                // The information classes test the flag at every read inside a file.
                const ByteSourceStopScope stopScope(&StopReading);
                try {
                    Execute();
                } catch (...) {
                    // Whatever went wrong, the list must hear that this reader ended.
                }
            }
            try {
                deliverEnd();
            } catch (...) {
                // Out of memory even for the last message: nothing may leave the thread.
            }
            bool alone = false;
            {
                const std::lock_guard<std::mutex> lock(m_exitMutex);
                m_finished = true;
                alone = m_alone;
                m_exited.notify_all();
            }
            if (alone)
                delete this;
        });
    }

    // Before the reader is deleted: its thread still calls into the derived class. False when
    // the thread did not end within AWait; it then owns the reader.
    bool StopAndWait(std::chrono::milliseconds AWait)
    {
        Stop();
        if (!m_thread.joinable())
            return true;
        std::unique_lock<std::mutex> lock(m_exitMutex);
        if (!m_exited.wait_for(lock, AWait, [this] { return m_finished; })) {
            m_alone = true;
            m_thread.detach();
            return false;
        }
        lock.unlock();
        m_thread.join();
        return true;
    }

    // GUI thread: files found after the reader started. ALast: none follow.
    void AddFiles(TFileListViewThreadFileList AFiles, bool ALast)
    {
        const std::lock_guard<std::mutex> lock(m_filesMutex);
        if (!AFiles.empty()) {
            m_fileCount += static_cast<int32_t>(AFiles.size());
            m_files.push_back(std::move(AFiles));
        }
        m_allFiles = m_allFiles || ALast;
        m_filesArrived.notify_all();
    }
    // Before Start: more files follow through AddFiles.
    void ExpectMoreFiles() { m_allFiles = false; }
    // Any thread: the reader ends after the file it reads, also while it waits for files.
    void Stop()
    {
        StopReading.store(true);
        // Taken once, so that a reader about to wait sees the flag or gets the wake-up.
        { const std::lock_guard<std::mutex> lock(m_filesMutex); }
        m_filesArrived.notify_all();
    }

    std::atomic<bool> StopReading{false};

protected:
    virtual void Execute() = 0;

    // The next files to read; false when all were taken or the reader stops.
    bool nextFiles(TFileListViewThreadFileList &AFiles)
    {
        std::unique_lock<std::mutex> lock(m_filesMutex);
        m_filesArrived.wait(
            lock, [this] { return !m_files.empty() || m_allFiles || StopReading.load(); });
        if (m_files.empty() || StopReading.load())
            return false;
        AFiles = std::move(m_files.front());
        m_files.pop_front();
        return true;
    }
    int32_t fileCount()
    {
        const std::lock_guard<std::mutex> lock(m_filesMutex);
        return m_fileCount;
    }

    static void applyCheckSums(TFileListView &AList,
                               const TFileListViewCheckSumTempInfoArray &AEntries,
                               const std::vector<std::pair<int32_t, int32_t>> &AAlgorithms)
    {
        AList.applyCheckSums(AEntries, AAlgorithms);
    }

    // AApply(list) copies the results into the list's records.
    template <typename TApply>
    void deliverBatch(TApply AApply, int32_t ACurrent, int32_t ACount)
    {
        TFileListView *list = m_list;
        const TFileListViewReadOutKind kind = m_kind;
        const uint64_t generation = m_generation;
        post([list, kind, generation, AApply = std::move(AApply), ACurrent, ACount] {
            if (!list->acceptBatch(kind, generation))
                return;
            AApply(*list);
            list->batchDelivered(kind, ACurrent, ACount);
        });
    }

private:
    void deliverEnd()
    {
        TFileListView *list = m_list;
        const TFileListViewReadOutKind kind = m_kind;
        post([list, kind] { list->readerEnded(kind); });
    }
    // The reader keeps nothing of what it posts, so only the GUI thread touches it afterwards.
    void post(std::function<void()> ARun) { m_queue->Post(std::move(ARun)); }

    TFileListView *m_list;
    std::shared_ptr<ReaderQueue> m_queue;
    TFileListViewReadOutKind m_kind;
    uint64_t m_generation;
    std::thread m_thread;
    std::mutex m_exitMutex;
    std::condition_variable m_exited;
    bool m_finished = false;
    bool m_alone = false;
    std::mutex m_filesMutex;
    std::condition_variable m_filesArrived;
    std::deque<TFileListViewThreadFileList> m_files;
    int32_t m_fileCount = 0;
    bool m_allFiles = true;
};

void FileListReaderDeleter::operator()(FileListReader *AReader) const
{
    // A list being closed waits this long at most for a reader stuck inside one file.
    if (AReader->StopAndWait(std::chrono::milliseconds(300)))
        delete AReader;
}

namespace {

template <typename TRecord>
class RecordReader final : public FileListReader
{
public:
    using TRead = TRecord (*)(const std::string &);
    using TRecords = std::vector<TRecord> TFileListView::*;

    RecordReader(TFileListView &AList, TFileListViewReadOutKind AKind,
                 TFileListViewThreadFileList AFiles, TRecords ARecords, TRead ARead)
        : FileListReader(AList, AKind), m_records(ARecords), m_read(ARead)
    {
        AddFiles(std::move(AFiles), false);
    }

protected:
    void Execute() override
    {
        auto batch = std::make_shared<Batch>();
        int32_t read = 0;
        int32_t current = 0;
        bool stopped = false;
        int64_t t0 = tickCount();
        TFileListViewThreadFileList files;
        while (!stopped && nextFiles(files)) {
            for (const TFileListViewThreadFileRec &file : files) {
                current = read;
                if (StopReading.load()) {
                    stopped = true;
                    break;
                }
                TRecord record = m_read(file.FileName);
                // Stopped inside the file: its values were cut short, so it stays unread and
                // a restarted read-out reads it again.
                if (StopReading.load()) {
                    stopped = true;
                    break;
                }
                batch->emplace_back(file.Index, std::move(record));
                // The clock is read after every second file only.
                if (read % 2 == 1 && tickCount() - t0 > kHandOverMs) {
                    const int32_t count = fileCount();
                    // The next batch is made as large as this one, so it does not grow by
                    // doubling.
                    auto next = std::make_shared<Batch>();
                    next->reserve(std::min(batch->size(), static_cast<size_t>(count - read - 1)));
                    hand(std::exchange(batch, std::move(next)), current, count);
                    t0 = tickCount();
                }
                ++read;
            }
            // Freed here rather than on the GUI thread.
            TFileListViewThreadFileList().swap(files);
        }
        if (!batch->empty())
            hand(std::move(batch), current, fileCount());
    }

private:
    using Batch = std::vector<std::pair<int32_t, TRecord>>;

    void hand(std::shared_ptr<Batch> ABatch, int32_t ACurrent, int32_t ACount)
    {
        const TRecords records = m_records;
        deliverBatch(
            [ABatch = std::move(ABatch), records](TFileListView &AList) {
                std::vector<TRecord> &target = AList.*records;
                for (auto &[index, record] : *ABatch) {
                    if (index < 0 || index >= static_cast<int32_t>(target.size()))
                        continue;
                    // The record keeps the path it was made for.
                    record.FileName = std::move(target[index].FileName);
                    target[index] = std::move(record);
                }
            },
            ACurrent, ACount);
    }

    TRecords m_records;
    TRead m_read;
};

using TAlgorithmSlots = std::vector<std::pair<int32_t, int32_t>>;

class CheckSumReader final : public FileListReader
{
public:
    CheckSumReader(TFileListView &AList, TFileListViewCheckSumTempInfoArray AWork,
                   TAlgorithmSlots AAlgorithms)
        : FileListReader(AList, flvReadOutCheckSum), m_work(std::move(AWork)),
          m_algorithms(std::move(AAlgorithms))
    {
    }

protected:
    void Execute() override
    {
        const auto count = static_cast<int32_t>(m_work.size());
        int32_t current = 0;
        int32_t handed = 0;
        int64_t t0 = tickCount();
        for (int32_t i = 0; i < count; ++i) {
            current = i;
            if (StopReading.load() || !hashEntry(m_work[i]))
                break;
            if (tickCount() - t0 > kHandOverMs) {
                hand(handed, i + 1, current, count);
                handed = i + 1;
                t0 = tickCount();
            }
        }
        int32_t done = handed;
        while (done < count && m_work[done].Done)
            ++done;
        if (done > handed)
            hand(handed, done, current, count);
    }

private:
    // False when the hashing was stopped in the middle of the file.
    bool hashEntry(TFileListViewCheckSumTempInfo &AEntry)
    {
        for (const auto &[id, slot] : m_algorithms) {
            const auto bit = static_cast<uint8_t>(1u << slot);
            if (!AEntry.CheckSums[slot].empty() || (AEntry.Failed & bit) != 0)
                continue;
            THashFileResult result = hashFile(AEntry.FileName, id, &StopReading);
            if (StopReading.load())
                return false;
            // A file that cannot be hashed is not tried again by every later run.
            if (result.Digest.empty())
                AEntry.Failed |= bit;
            else
                AEntry.CheckSums[slot] = std::move(result.Digest);
        }
        AEntry.Done = true;
        return true;
    }

    void hand(int32_t AFrom, int32_t ATo, int32_t ACurrent, int32_t ACount)
    {
        auto entries = std::make_shared<TFileListViewCheckSumTempInfoArray>(
            m_work.begin() + AFrom, m_work.begin() + ATo);
        deliverBatch(
            [entries = std::move(entries), algorithms = m_algorithms](TFileListView &AList) {
                applyCheckSums(AList, *entries, algorithms);
            },
            ACurrent, ACount);
    }

    TFileListViewCheckSumTempInfoArray m_work;
    TAlgorithmSlots m_algorithms;
};

} // namespace

} // namespace detail

// ---- Starting ----

void TFileListView::StartReader(TFileListViewReadOutKind AKind)
{
    startReadOut(AKind, true);
}

void TFileListView::ReadFolderInfos()
{
    ReadOutFolderInfos();
}

int32_t TFileListView::PrepareDetail(TFileListViewReadOutKind AKind, int32_t AIndex)
{
    if (AKind == flvReadOutCheckSum) {
        CheckSumInfos.emplace_back();
        return static_cast<int32_t>(CheckSumInfos.size()) - 1;
    }
    return readRecord(AKind, Items[AIndex].FileName, -1);
}

int32_t TFileListView::AppendThreadFile(TFileListViewThreadFileList &AList,
                                        const std::string &AFileName, int32_t AItemIndex)
{
    AList.push_back({AFileName, AItemIndex});
    return static_cast<int32_t>(AList.size()) - 1;
}

int32_t TFileListView::readRecord(TFileListViewReadOutKind AKind, const std::string &AFileName,
                                  int32_t AIndex)
{
    const bool placeholder = !m_readOut[AKind] || UseThreads;
    switch (AKind) {
    case flvReadOutAudio:
        return fillRecord(AudioInfos, AFileName, AIndex, placeholder, readAudio);
    case flvReadOutVideo:
        return fillRecord(VideoInfos, AFileName, AIndex, placeholder, readVideo);
    case flvReadOutImage:
        return fillRecord(ImageInfos, AFileName, AIndex, placeholder, readImage);
    case flvReadOutText:
        return fillRecord(TextInfos, AFileName, AIndex, placeholder, readText);
    case flvReadOutDocument:
        return fillRecord(DocumentInfos, AFileName, AIndex, placeholder, readDocument);
    case flvReadOutAttribute:
        return fillRecord(AttributeInfos, AFileName, AIndex, placeholder, readAttribute);
    case flvReadOutVolume:
        return fillRecord(VolumeInfos, AFileName, AIndex, placeholder, readVolume);
    case flvReadOutCheckSum:
        break;
    }
    return -1;
}

int32_t TFileListView::ReadAudioInfoRecord(const std::string &AFileName, int32_t AIndex)
{
    return readRecord(flvReadOutAudio, AFileName, AIndex);
}
int32_t TFileListView::ReadVideoInfoRecord(const std::string &AFileName, int32_t AIndex)
{
    return readRecord(flvReadOutVideo, AFileName, AIndex);
}
int32_t TFileListView::ReadImageInfoRecord(const std::string &AFileName, int32_t AIndex)
{
    return readRecord(flvReadOutImage, AFileName, AIndex);
}
int32_t TFileListView::ReadDocumentInfoRecord(const std::string &AFileName, int32_t AIndex)
{
    return readRecord(flvReadOutDocument, AFileName, AIndex);
}
int32_t TFileListView::ReadAttributeInfoRecord(const std::string &AFileName, int32_t AIndex)
{
    return readRecord(flvReadOutAttribute, AFileName, AIndex);
}
int32_t TFileListView::ReadTextInfoRecord(const std::string &AFileName, int32_t AIndex)
{
    return readRecord(flvReadOutText, AFileName, AIndex);
}
int32_t TFileListView::ReadVolumeInfoRecord(const std::string &AFileName, int32_t AIndex)
{
    return readRecord(flvReadOutVolume, AFileName, AIndex);
}

bool TFileListView::recordIsRead(TFileListViewReadOutKind AKind, int32_t ARecord) const
{
    if (AKind == flvReadOutCheckSum)
        return true;
    return visitRecords(*this, AKind, [ARecord](const auto &ARecords) {
        // An index beyond the records has nothing to fill.
        return ARecord >= static_cast<int32_t>(ARecords.size()) || ARecords[ARecord].IsRead;
    });
}

void TFileListView::startReadOut(TFileListViewReadOutKind AKind, bool AFromStart)
{
    if (AKind == flvReadOutCheckSum) {
        startCheckSums(AFromStart);
        return;
    }
    auto nothingToRead = [this, AKind] {
        ReaderRequested[AKind] = false;
        ReadingOutFinished();
    };
    if (Items.empty()) {
        nothingToRead();
        return;
    }
    if (ReaderRunning[AKind]) {
        ReaderRequested[AKind] = true;
        return;
    }
    const int32_t mark = unallocatedMark(AKind);
    auto unread = [&](int32_t AIndex) {
        return AIndex == mark || (AIndex >= 0 && !recordIsRead(AKind, AIndex));
    };
    int32_t first = AFromStart ? 0 : -1;
    // Only the unread entries at the end: those just added.
    for (int32_t i = ItemCount() - 1; !AFromStart && i >= 0; --i) {
        if (!isConsidered(Items[i], AKind))
            continue;
        const int32_t index = detailIndex(Items[i], AKind);
        if (unread(index))
            first = i;
        else if (index >= 0)
            break;
    }
    if (first < 0) {
        nothingToRead();
        return;
    }
    // Counted first, so that the records and the reader's list grow once instead of by
    // doubling: the start runs on the GUI thread, over every entry of a large list.
    int32_t unreadCount = 0;
    int32_t newRecords = 0;
    for (int32_t i = first; i < ItemCount(); ++i) {
        if (!isConsidered(Items[i], AKind))
            continue;
        const int32_t index = detailIndex(Items[i], AKind);
        unreadCount += unread(index) ? 1 : 0;
        newRecords += index == mark ? 1 : 0;
    }
    visitRecords(*this, AKind, [newRecords](auto &ARecords) {
        const size_t needed = ARecords.size() + static_cast<size_t>(newRecords);
        // Still geometric, for lists that grow by a few files at a time.
        if (needed > ARecords.capacity())
            ARecords.reserve(std::max(needed, 2 * ARecords.capacity()));
    });
    if (unreadCount == 0) {
        nothingToRead();
        return;
    }
    TFileListViewThreadFileList files;
    const int32_t next = handOverStart(AKind, first, files, !UseThreads);
    if (!UseThreads)
        return;
    using detail::RecordReader;
    switch (AKind) {
    case flvReadOutAudio:
        m_readers[AKind].reset(new RecordReader<TFileListViewAudioInfo>(
            *this, AKind, std::move(files), &TFileListView::AudioInfos, readAudio));
        break;
    case flvReadOutVideo:
        m_readers[AKind].reset(new RecordReader<TFileListViewVideoInfo>(
            *this, AKind, std::move(files), &TFileListView::VideoInfos, readVideo));
        break;
    case flvReadOutImage:
        m_readers[AKind].reset(new RecordReader<TFileListViewImageInfo>(
            *this, AKind, std::move(files), &TFileListView::ImageInfos, readImage));
        break;
    case flvReadOutText:
        m_readers[AKind].reset(new RecordReader<TFileListViewTextInfo>(
            *this, AKind, std::move(files), &TFileListView::TextInfos, readText));
        break;
    case flvReadOutDocument:
        m_readers[AKind].reset(new RecordReader<TFileListViewDocumentInfo>(
            *this, AKind, std::move(files), &TFileListView::DocumentInfos, readDocument));
        break;
    case flvReadOutAttribute:
        m_readers[AKind].reset(new RecordReader<TFileListViewAttributeInfo>(
            *this, AKind, std::move(files), &TFileListView::AttributeInfos, readAttribute));
        break;
    case flvReadOutVolume:
        m_readers[AKind].reset(new RecordReader<TFileListViewVolumeInfo>(
            *this, AKind, std::move(files), &TFileListView::VolumeInfos, readVolume));
        break;
    case flvReadOutCheckSum:
        return;
    }
    ReaderRunning[AKind] = true;
    static_cast<detail::ReaderMailbox *>(readerMailbox())->Watch();
    if (next < ItemCount()) {
        m_readers[AKind]->ExpectMoreFiles();
        m_startNext[AKind] = next;
        QTimer::singleShot(1, this, [this, AKind] { continueReadOut(AKind); });
    }
    m_readers[AKind]->Start();
}

// Makes the records of the unread entries from AFrom on and lists their files, until the slice
// is full (unless AAll) and at least one file is listed; returns the entry to go on with. A
// large start in one piece would stall the GUI thread while it takes fresh memory for every
// record and path.
int32_t TFileListView::handOverStart(TFileListViewReadOutKind AKind, int32_t AFrom,
                                     TFileListViewThreadFileList &AFiles, bool AAll)
{
    // Short enough to keep the list responsive, long enough to hand over quickly.
    constexpr int64_t kSliceMs = 8;
    const int32_t mark = unallocatedMark(AKind);
    const int64_t t0 = tickCount();
    int32_t i = AFrom;
    for (; i < ItemCount(); ++i) {
        const bool full =
            !AAll && !AFiles.empty() &&
            ((ReaderStartSliceLimit > 0 &&
              static_cast<int32_t>(AFiles.size()) >= ReaderStartSliceLimit) ||
             ((i - AFrom) % 64 == 0 && tickCount() - t0 >= kSliceMs));
        if (full)
            break;
        if (!isConsidered(Items[i], AKind))
            continue;
        const int32_t index = detailIndex(Items[i], AKind);
        const std::string &path = Items[i].FileName;
        if (index == mark) {
            const int32_t record = readRecord(AKind, path, -1);
            detailIndex(Items[i], AKind) = record;
            AppendThreadFile(AFiles, path, record);
        } else if (index >= 0 && !recordIsRead(AKind, index)) {
            AppendThreadFile(AFiles, path, index);
            if (!UseThreads)
                readRecord(AKind, path, index);
        }
    }
    return i;
}

void TFileListView::continueReadOut(TFileListViewReadOutKind AKind)
{
    const int32_t from = m_startNext[AKind];
    if (from < 0)
        return;
    detail::FileListReader *reader = m_readers[AKind].get();
    if (!reader || reader->StopReading.load()) {
        m_startNext[AKind] = -1;
        return;
    }
    TFileListViewThreadFileList files;
    const int32_t next = handOverStart(AKind, from, files, false);
    const bool last = next >= ItemCount();
    m_startNext[AKind] = last ? -1 : next;
    reader->AddFiles(std::move(files), last);
    if (!last)
        QTimer::singleShot(1, this, [this, AKind] { continueReadOut(AKind); });
}

// Entries removed or moved while a start is still handed over in slices: its position no longer
// fits, so the reader gets no more files, and with ARerun the read-out runs again from the
// first entry when it ends, for the entries it did not get.
void TFileListView::dropPendingStarts(bool ARerun)
{
    for (int32_t k = 0; k < kFileListViewReadOutKindCount; ++k) {
        if (m_startNext[k] < 0)
            continue;
        m_startNext[k] = -1;
        if (ARerun)
            ReaderRequested[k] = true;
        if (m_readers[k])
            m_readers[k]->AddFiles({}, true);
    }
}

// ---- Checksums ----

bool TFileListView::checkSumNeeded(int32_t ARecord, int32_t ASlot) const
{
    const bool failed = ARecord < static_cast<int32_t>(m_checkSumFailed.size()) &&
                        (m_checkSumFailed[ARecord] & (1u << ASlot)) != 0;
    return !failed && CheckSumInfos[ARecord][ASlot].empty();
}

void TFileListView::applyCheckSums(const TFileListViewCheckSumTempInfoArray &AEntries,
                                   const std::vector<std::pair<int32_t, int32_t>> &AAlgorithms)
{
    m_checkSumFailed.resize(CheckSumInfos.size());
    for (const TFileListViewCheckSumTempInfo &entry : AEntries) {
        if (!entry.Done || entry.Index < 0 ||
            entry.Index >= static_cast<int32_t>(CheckSumInfos.size()))
            continue;
        for (const auto &[id, slot] : AAlgorithms)
            CheckSumInfos[entry.Index][slot] = entry.CheckSums[slot];
        m_checkSumFailed[entry.Index] |= entry.Failed;
    }
}

void TFileListView::startCheckSums(bool AFromStart)
{
    const TFileListViewReadOutKind kind = flvReadOutCheckSum;
    auto nothingToRead = [this, kind] {
        ReaderRequested[kind] = false;
        ReadingOutFinished();
    };
    if (Items.empty()) {
        nothingToRead();
        return;
    }
    if (ReaderRunning[kind]) {
        ReaderRequested[kind] = true;
        return;
    }
    int32_t first = AFromStart ? 0 : -1;
    for (int32_t i = ItemCount() - 1; !AFromStart && i >= 0 && Items[i].CheckSumInfoIndex == -1;
         --i)
        first = i;
    std::vector<std::pair<int32_t, int32_t>> algorithms;
    for (int32_t column : m_visibleColumns) {
        const int32_t slot = CheckSumSlotOfColumn(m_columnInfos[column].ColumnType);
        if (slot >= 0)
            algorithms.emplace_back(kCheckSumSlots[slot].AlgorithmId, slot);
    }
    if (first < 0 || algorithms.empty()) {
        nothingToRead();
        return;
    }
    m_checkSumFailed.resize(CheckSumInfos.size());
    // The entry's record, made when missing; the work entry when a slot is still needed.
    auto workFor = [&](int32_t AItem, TFileListViewCheckSumTempInfo &AEntry) {
        TFileListViewItem &item = Items[AItem];
        if (item.CheckSumInfoIndex < 0 ||
            item.CheckSumInfoIndex >= static_cast<int32_t>(CheckSumInfos.size())) {
            CheckSumInfos.emplace_back();
            m_checkSumFailed.push_back(0);
            item.CheckSumInfoIndex = static_cast<int32_t>(CheckSumInfos.size()) - 1;
        }
        const int32_t record = item.CheckSumInfoIndex;
        bool needed = false;
        for (const auto &[id, slot] : algorithms)
            needed = needed || checkSumNeeded(record, slot);
        if (!needed)
            return false;
        AEntry = {};
        AEntry.Index = record;
        AEntry.FileName = item.FileName;
        AEntry.CheckSums = CheckSumInfos[record];
        AEntry.Failed = m_checkSumFailed[record];
        return true;
    };

    if (!UseThreads) {
        TFileListViewCheckSumTempInfo entry;
        for (int32_t i = first; i < ItemCount(); ++i) {
            if (!workFor(i, entry))
                continue;
            for (const auto &[id, slot] : algorithms) {
                if (!checkSumNeeded(entry.Index, slot))
                    continue;
                const THashFileResult result = hashFile(entry.FileName, id);
                if (result.Digest.empty())
                    m_checkSumFailed[entry.Index] |= static_cast<uint8_t>(1u << slot);
                else
                    CheckSumInfos[entry.Index][slot] = result.Digest;
            }
        }
        nothingToRead();
        return;
    }

    // Small files first, so that many finish before a few large ones.
    static constexpr int64_t kBounds[] = {100000,    1000000,   10000000,
                                          100000000, 500000000, 1000000000};
    TFileListViewCheckSumTempInfoArray work;
    TFileListViewCheckSumTempInfo entry;
    int64_t lower = INT64_MIN;
    for (int32_t pass = 0; pass < 6; ++pass) {
        const bool last = pass == 5;
        const int64_t upper = kBounds[pass];
        bool larger = false;
        for (int32_t i = first; i < ItemCount(); ++i) {
            const int64_t size = Items[i].FileSize;
            larger = larger || size >= upper;
            const bool taken = last ? size >= kBounds[4] : size >= lower && size < upper;
            if (taken && workFor(i, entry))
                work.push_back(std::move(entry));
        }
        if (!larger)
            break;
        lower = upper;
    }
    if (work.empty()) {
        nothingToRead();
        return;
    }
    m_readers[kind].reset(new detail::CheckSumReader(*this, std::move(work), std::move(algorithms)));
    ReaderRunning[kind] = true;
    static_cast<detail::ReaderMailbox *>(readerMailbox())->Watch();
    m_readers[kind]->Start();
}

// ---- Hand-over on the GUI thread ----

bool TFileListView::acceptBatch(TFileListViewReadOutKind AKind, uint64_t AGeneration)
{
    if (!Items.empty() && AGeneration == m_detailGeneration)
        return true;
    // The records the batch was read for are gone.
    if (Items.empty()) {
        ReaderRequested[AKind] = false;
        ReaderRestart[AKind] = false;
    }
    if (m_readers[AKind])
        m_readers[AKind]->Stop();
    return false;
}

void TFileListView::batchDelivered(TFileListViewReadOutKind AKind, int32_t ACurrent,
                                   int32_t ACount)
{
    if (ReaderRestart[AKind] && m_readers[AKind])
        m_readers[AKind]->Stop();
    ReaderStatus[AKind].FileCurrent = ACurrent;
    ReaderStatus[AKind].FileCount = ACount;
    ReportReadingOutStatus();
    viewport()->update();
}

void TFileListView::readerEnded(TFileListViewReadOutKind AKind)
{
    m_readers[AKind].reset();
    m_startNext[AKind] = -1;
    ReaderRunning[AKind] = false;
    if (ReaderRequested[AKind] || ReaderRestart[AKind]) {
        ReaderRestart[AKind] = false;
        startReadOut(AKind, true);
    } else {
        ReadingOutFinished();
    }
}

QObject *TFileListView::readerMailbox()
{
    if (!m_readerMailbox)
        m_readerMailbox = new detail::ReaderMailbox(*this);
    return m_readerMailbox;
}

void TFileListView::detailsCleared()
{
    ++m_detailGeneration;
    m_checkSumFailed.clear();
    dropPendingStarts(false);
    for (auto &reader : m_readers)
        if (reader)
            reader->Stop();
}

void TFileListView::ReadingOutFinished()
{
    if (!NoReaderRunning())
        return;
    const bool entryColumn = (AutoSortColumn >= flvColName && AutoSortColumn <= flvColNumbering) ||
                             (AutoSortColumn >= flvColPathLength &&
                              AutoSortColumn <= flvColVolumeName);
    // Entry columns were sorted after adding; detail columns have their values only now.
    if (AutoSortColumn != flvColNone && !entryColumn)
        SortByAutoSortColumn();
    if (OnReadingOutDone)
        OnReadingOutDone(this);
    viewport()->update();
}

void TFileListView::ReportReadingOutStatus()
{
    if (!OnReadingOutStatus)
        return;
    TFileListViewReadingOutStatusInfoArray status;
    int32_t current = 0;
    int32_t count = 0;
    for (int32_t k = 0; k < kFileListViewReadOutKindCount; ++k) {
        if (!ReaderRunning[k])
            continue;
        const auto kind = static_cast<TFileListViewReadOutKind>(k);
        TFileListViewReadingOutStatusInfoRec rec;
        rec.Caption = Texts.Text[captionText(kind)];
        rec.FileCurrent = ReaderStatus[k].FileCurrent + 1;
        rec.FileCount = ReaderStatus[k].FileCount;
        current += rec.FileCurrent;
        count += rec.FileCount;
        status.push_back(std::move(rec));
    }
    if (!status.empty() && count > 0)
        OnReadingOutStatus(this, current, count, status);
}

// ---- Folder statistics and switches ----

void TFileListView::ReadOutFolderInfos()
{
    for (TFileListViewItem &item : Items) {
        if (item.FileCategory != 0 || item.FolderInfoIndex != -2)
            continue;
        Candidate folder;
        folder.Path = item.FileName;
        readFolderInfo(folder);
        if (!folder.HasFolderInfo)
            continue;
        item.FolderInfoIndex = AddFolderInfo(folder.FolderInfo);
        item.FileSize = folder.FolderSizeAll;
    }
    viewport()->update();
}

void TFileListView::UpdateReadOutSwitches()
{
    std::array<bool, kFileListViewReadOutKindCount> wanted = ReadOutAsLoaded;
    bool folder = ReadOutFolderInfoAsLoaded;
    for (int32_t column : m_visibleColumns) {
        const TFileListViewColumnType kind = m_columnInfos[column].ColumnType;
        const uint32_t kinds = ReadOutKindsOfColumn(kind);
        for (int32_t k = 0; k < kFileListViewReadOutKindCount; ++k)
            if ((kinds & (1u << k)) != 0)
                wanted[k] = true;
        folder = folder || ColumnNeedsFolderInfo(kind);
    }
    SetReadOutAttributes(wanted[flvReadOutAttribute]);
    SetReadOutTextInfo(wanted[flvReadOutText]);
    SetReadOutImageInfo(wanted[flvReadOutImage]);
    SetReadOutAudioInfo(wanted[flvReadOutAudio]);
    SetReadOutVideoInfo(wanted[flvReadOutVideo]);
    SetReadOutDocumentInfo(wanted[flvReadOutDocument]);
    SetReadOutFolderInfo(folder);
    SetReadOutCheckSums(wanted[flvReadOutCheckSum]);
    SetReadOutVolumeInfo(wanted[flvReadOutVolume]);
}

} // namespace zarnic
