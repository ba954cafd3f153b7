// Sorting. The GUI thread takes each entry's key out of the list (a handler or a cell text may
// be needed for it); a large list's keys are then made comparable and ordered on a worker, and
// the GUI thread puts the entries in that order through the list's table of places, which
// leaves the entries themselves where they are. Removing or moving entries while a
// sort is pending stops it and sorts the changed list anew; entries added meanwhile stay after
// the sorted ones, as if they had come after the sort.

#include "filelist/FileListView.h"

#include "base/GuardedSort.h"
#include "base/Utf8.h"
#include "controls/VirtualListView.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <deque>
#include <numeric>
#include <thread>

#include <QMetaObject>
#include <QTimer>

namespace zarnic {

namespace {

enum class SortMode { Integer, Double, Text };

// The entry a key is read from, with its detail records (null where it has none).
struct EntryView
{
    TFileListView &List;
    TFileListViewItem &Item;
    int32_t Index;
    TFileListViewColumnType Kind;
    int32_t CustomIndex;
    const TFileListViewFolderInfo *Folder;
    const TFileListViewVolumeInfo *Volume;
    const TFileListViewTextInfo *Text;
    const TFileListViewImageInfo *Image;
    const TFileListViewAudioInfo *Audio;
    const TFileListViewVideoInfo *Video;
    const TFileListViewDocumentInfo *Document;
    const TFileListViewAttributeInfo *Attribute;
};

template <typename TRecord>
const TRecord *recordAt(const std::vector<TRecord> &ARecords, int32_t AIndex)
{
    return AIndex >= 0 && AIndex < static_cast<int32_t>(ARecords.size()) ? &ARecords[AIndex]
                                                                          : nullptr;
}

EntryView viewOf(TFileListView &AList, int32_t AIndex, TFileListViewColumnType AKind,
                 int32_t ACustomIndex)
{
    TFileListViewItem &item = AList.Items[AIndex];
    return {AList,
            item,
            AIndex,
            AKind,
            ACustomIndex,
            recordAt(AList.FolderInfos, item.FolderInfoIndex),
            recordAt(AList.VolumeInfos, item.VolumeInfoIndex),
            recordAt(AList.TextInfos, item.TextInfoIndex),
            recordAt(AList.ImageInfos, item.ImageInfoIndex),
            recordAt(AList.AudioInfos, item.AudioInfoIndex),
            recordAt(AList.VideoInfos, item.VideoInfoIndex),
            recordAt(AList.DocumentInfos, item.DocumentInfoIndex),
            recordAt(AList.AttributeInfos, item.AttributeInfoIndex)};
}

// How a column kind sorts: its mode and the reader of its key.
struct KeyReader
{
    SortMode Mode = SortMode::Integer;
    int64_t (*Int)(const EntryView &) = nullptr;
    double (*Float)(const EntryView &) = nullptr;
    std::string (*Text)(const EntryView &) = nullptr;
};

struct KeyRow
{
    TFileListViewColumnType Kind;
    KeyReader Reader;
};

KeyRow intKey(TFileListViewColumnType AKind, int64_t (*ARead)(const EntryView &))
{
    return {AKind, {SortMode::Integer, ARead, nullptr, nullptr}};
}

KeyRow floatKey(TFileListViewColumnType AKind, double (*ARead)(const EntryView &))
{
    return {AKind, {SortMode::Double, nullptr, ARead, nullptr}};
}

KeyRow textKey(TFileListViewColumnType AKind, std::string (*ARead)(const EntryView &))
{
    return {AKind, {SortMode::Text, nullptr, nullptr, ARead}};
}

template <auto Field>
int64_t folderKey(const EntryView &E)
{
    return E.Folder ? E.Folder->*Field : 0;
}

template <auto Field>
int64_t textInfoKey(const EntryView &E)
{
    return E.Text ? static_cast<int64_t>(E.Text->*Field) : -1;
}

template <auto Field>
int64_t imageKey(const EntryView &E)
{
    return E.Image ? E.Image->*Field : -1;
}

template <auto Field>
std::string audioKey(const EntryView &E)
{
    return E.Audio ? E.Audio->*Field : std::string();
}

std::string checkSumKey(const EntryView &E)
{
    const auto *sums = recordAt(E.List.CheckSumInfos, E.Item.CheckSumInfoIndex);
    return sums ? (*sums)[CheckSumSlotOfColumn(E.Kind)] : std::string();
}

std::string firstCharsKey(const EntryView &E)
{
    if (!E.Text)
        return {};
    TFileListViewColumnInfo column;
    column.ColumnType = flvColTextFirstChars;
    return E.List.CellText(E.Index, column);
}

std::string dynamicKey(const EntryView &E)
{
    if (!E.List.OnFetchDynamicColumnContent)
        return "?";
    std::string key;
    E.List.OnFetchDynamicColumnContent(&E.List, E.Index, E.CustomIndex, E.Item.FileName,
                                       E.Item.ItemID, key);
    return key;
}

// clang-format off
std::vector<KeyRow> keyRows()
{
    using Folder = TFileListViewFolderInfo;
    using Text = TFileListViewTextInfo;
    using Image = TFileListViewImageInfo;
    using Audio = TFileListViewAudioInfo;
    using E = const EntryView &;
    return {
        textKey(flvColName, [](E e) { return e.Item.Name; }),
        textKey(flvColExt, [](E e) { return e.Item.FileExt; }),
        // "Other" after every named category, whatever the names are.
        textKey(flvColType, [](E e) {
            return e.Item.FileCategory == 13 ? std::string("1")
                                             : "0" + e.List.GetCategoryName(e.Item.FileCategory, false);
        }),
        intKey(flvColSize, [](E e) -> int64_t { return e.Item.FileSize; }),
        floatKey(flvColDate, [](E e) { return e.Item.FileDate; }),
        textKey(flvColPath, [](E e) { return e.Item.FileName; }),
        textKey(flvColFolder, [](E e) { return GetPathFolder(e.Item.FileName, e.List.ExportFormat.FolderIndex); }),
        intKey(flvColNumbering, [](E) -> int64_t { return 0; }),
        intKey(flvColFileCountDirect, folderKey<&Folder::FileCountDirect>),
        intKey(flvColFolderCountDirect, folderKey<&Folder::FolderCountDirect>),
        intKey(flvColFileCountAll, folderKey<&Folder::FileCountAll>),
        intKey(flvColFolderCountAll, folderKey<&Folder::FolderCountAll>),
        intKey(flvColFolderSizeDirect, folderKey<&Folder::FolderSizeDirect>),
        intKey(flvColFolderDeepness, folderKey<&Folder::FolderDeepness>),
        intKey(flvColPathLength, [](E e) -> int64_t { return e.Item.PathLength; }),
        intKey(flvColFolderLevel, [](E e) -> int64_t { return e.Item.FolderLevel; }),
        textKey(flvColVolumeName, [](E e) { return e.Volume ? e.Volume->VolumeName : std::string(); }),
        floatKey(flvColDateModified, [](E e) { return e.Item.DateModified; }),
        floatKey(flvColDateAccessed, [](E e) { return e.Item.DateAccessed; }),
        floatKey(flvColDateCreated, [](E e) { return e.Item.DateCreated; }),
        intKey(flvColTextEncoding, textInfoKey<&Text::Encoding>),
        intKey(flvColTextBOM, [](E e) -> int64_t { return e.Text ? (e.Text->HasBOM ? 1 : 0) : -1; }),
        intKey(flvColTextEncodingWithBOM, [](E e) -> int64_t {
            return e.Text ? int64_t{e.Text->Encoding} * 10 + (e.Text->HasBOM ? 1 : 0) : -1;
        }),
        intKey(flvColTextLineBreakType, textInfoKey<&Text::LineBreak>),
        intKey(flvColTextLineCount, textInfoKey<&Text::LineCount>),
        intKey(flvColTextCharCount, textInfoKey<&Text::CharCount>),
        intKey(flvColTextWordCount, textInfoKey<&Text::WordCount>),
        textKey(flvColTextFirstChars, firstCharsKey),
        intKey(flvColImageWidth, imageKey<&Image::Width>),
        intKey(flvColImageHeight, imageKey<&Image::Height>),
        intKey(flvColImageColorDepth, imageKey<&Image::ColorDepth>),
        intKey(flvColImageResHoriz, imageKey<&Image::ResolutionHoriz>),
        intKey(flvColImageResVert, imageKey<&Image::ResolutionVert>),
        intKey(flvColImageImgCount, imageKey<&Image::ImageCount>),
        floatKey(flvColImageAspectRatio, [](E e) { return e.Image ? e.Image->AspectRatio : 0.0; }),
        textKey(flvColImageColorSpace, [](E e) { return e.Image ? e.Image->ColorSpace : std::string(); }),
        textKey(flvColAudioArtist, audioKey<&Audio::Artist>),
        textKey(flvColAudioTitle, audioKey<&Audio::Title>),
        textKey(flvColAudioAlbum, audioKey<&Audio::Album>),
        textKey(flvColAudioTrack, audioKey<&Audio::Track>),
        textKey(flvColAudioDiscNumber, audioKey<&Audio::DiscNumber>),
        textKey(flvColAudioYear, audioKey<&Audio::Year>),
        textKey(flvColAudioGenre, audioKey<&Audio::Genre>),
        textKey(flvColAudioComment, audioKey<&Audio::Comment>),
        floatKey(flvColAudioDuration, [](E e) { return e.Audio ? e.Audio->Duration : 0.0; }),
        intKey(flvColAudioSampleRate, [](E e) -> int64_t { return e.Audio ? e.Audio->SampleRate : 0; }),
        intKey(flvColAudioBitRate, [](E e) -> int64_t { return e.Audio ? e.Audio->BitRate : 0; }),
        intKey(flvColAudioChannels, [](E e) -> int64_t { return e.Audio ? static_cast<int64_t>(e.Audio->Channels) : -1; }),
        intKey(flvColVideoWidth, [](E e) -> int64_t { return e.Video ? e.Video->Width : -1; }),
        intKey(flvColVideoHeight, [](E e) -> int64_t { return e.Video ? e.Video->Height : -1; }),
        floatKey(flvColVideoAspectRatio, [](E e) { return e.Video ? e.Video->AspectRatio : 0.0; }),
        floatKey(flvColVideoDuration, [](E e) { return e.Video ? e.Video->Duration : 0.0; }),
        floatKey(flvColVideoFPS, [](E e) { return e.Video ? e.Video->FramesPerSecond : 0.0; }),
        intKey(flvColVideoBitrate, [](E e) -> int64_t { return e.Video ? e.Video->BitRate : 0; }),
        textKey(flvColDocumentAuthor, [](E e) { return e.Document ? e.Document->Author : std::string(); }),
        textKey(flvColDocumentTitle, [](E e) { return e.Document ? e.Document->Title : std::string(); }),
        intKey(flvColDocumentPageCount, [](E e) -> int64_t { return e.Document ? e.Document->PageCount : -1; }),
        intKey(flvColAttributeHidden, [](E e) -> int64_t { return e.Item.IsHidden ? 1 : 0; }),
        intKey(flvColAttributeReadOnly, [](E e) -> int64_t { return e.Item.IsReadOnly ? 1 : 0; }),
        intKey(flvColAttributeRating, [](E e) -> int64_t { return e.Attribute ? e.Attribute->Rating : -1; }),
        textKey(flvColAttributeLink, [](E e) { return e.Attribute ? e.Attribute->Link : std::string(); }),
        intKey(flvColCombinedWidth, [](E e) -> int64_t {
            return e.Image ? e.Image->Width : e.Video ? e.Video->Width : -1;
        }),
        intKey(flvColCombinedHeight, [](E e) -> int64_t {
            return e.Image ? e.Image->Height : e.Video ? e.Video->Height : -1;
        }),
        floatKey(flvColCombinedAspectRatio, [](E e) {
            return e.Image ? e.Image->AspectRatio : e.Video ? e.Video->AspectRatio : 0.0;
        }),
        floatKey(flvColCombinedDuration, [](E e) {
            return e.Audio ? e.Audio->Duration : e.Video ? e.Video->Duration : 0.0;
        }),
        intKey(flvColStatus, [](E e) -> int64_t { return e.Item.Status; }),
        textKey(flvColCustomStr, [](E e) {
            const TStrArray &values = e.Item.CustomStrValues;
            return e.CustomIndex >= 0 && e.CustomIndex < static_cast<int32_t>(values.size())
                       ? values[e.CustomIndex] : std::string();
        }),
        intKey(flvColCustomInt, [](E e) -> int64_t {
            const TInt64Array &values = e.Item.CustomIntValues;
            return e.CustomIndex >= 0 && e.CustomIndex < static_cast<int32_t>(values.size())
                       ? values[e.CustomIndex] : 0;
        }),
        textKey(flvColCustomDynamicContent, dynamicKey),
    };
}
// clang-format on

// Kinds without a reader sort as integers that are all 0.
const KeyReader &keyReaderOf(TFileListViewColumnType AKind)
{
    static const std::vector<KeyReader> readers = [] {
        std::vector<KeyReader> table(flvColMax);
        for (const KeyRow &row : keyRows())
            table[row.Kind] = row.Reader;
        for (const TFileListViewCheckSumSlot &slot : kCheckSumSlots)
            table[slot.ColumnType] = textKey(slot.ColumnType, checkSumKey).Reader;
        return table;
    }();
    return readers[AKind];
}

// A NaN sorts after every number, so that the order stays a strict one.
bool doubleBefore(double A, double B)
{
    if (std::isnan(A) || std::isnan(B))
        return !std::isnan(A) && std::isnan(B);
    return A < B;
}

struct Cancelled
{
};

// The keys and settings of one sort, and the order it found: Order[i] is the old place of the
// entry that goes to place i.
struct SortJob
{
    SortMode Mode = SortMode::Integer;
    TFileListViewSortType Type = flvSortTypeNatural;
    bool Descending = false;
    bool IgnoreCase = true;
    std::vector<int64_t> IntKeys;
    std::vector<double> FloatKeys;
    std::vector<std::string> TextKeys;
    std::vector<uint32_t> Order;
    std::atomic<bool> Cancel{false};
    bool Failed = false;

    void throwIfCancelled() const
    {
        if (Cancel.load(std::memory_order_relaxed))
            throw Cancelled{};
    }
};

// Upper case and natural keys, so that the sort compares bytes.
void prepareTextKeys(SortJob &AJob)
{
    if (AJob.Mode != SortMode::Text || AJob.Type == flvSortTypeSystem)
        return;
    const bool upper = AJob.IgnoreCase;
    const bool natural = AJob.Type == flvSortTypeNatural;
    if (!upper && !natural)
        return;
    std::string naturalKey;
    for (size_t i = 0; i < AJob.TextKeys.size(); ++i) {
        if ((i & 1023) == 0)
            AJob.throwIfCancelled();
        std::string &key = AJob.TextKeys[i];
        if (upper)
            key = utf8::UpperCase(key);
        if (natural) {
            naturalKey.clear();
            AppendNaturalSortKey(naturalKey, key);
            key = naturalKey;
        }
    }
}

template <typename TLess>
void sortOrder(SortJob &AJob, TLess ALess)
{
    const bool descending = AJob.Descending;
    auto before = [&AJob, &ALess, descending](int32_t A, int32_t B) {
        AJob.throwIfCancelled();
        return descending ? ALess(B, A) : ALess(A, B);
    };
    // Stable for every job: the natural order may contradict itself, see GuardedStableSort.
    GuardedStableSort(AJob.Order.begin(), AJob.Order.end(), before);
}

// Runs on the worker for a large list; throws Cancelled when the job was stopped.
void orderJob(SortJob &AJob, size_t ACount)
{
    prepareTextKeys(AJob);
    AJob.Order.resize(ACount);
    std::iota(AJob.Order.begin(), AJob.Order.end(), 0u);
    if (AJob.Mode == SortMode::Integer) {
        const auto &keys = AJob.IntKeys;
        sortOrder(AJob, [&keys](int32_t A, int32_t B) { return keys[A] < keys[B]; });
    } else if (AJob.Mode == SortMode::Double) {
        const auto &keys = AJob.FloatKeys;
        sortOrder(AJob, [&keys](int32_t A, int32_t B) { return doubleBefore(keys[A], keys[B]); });
    } else if (AJob.Type == flvSortTypeNatural) {
        const auto &keys = AJob.TextKeys;
        sortOrder(AJob, [&keys](int32_t A, int32_t B) {
            return CompareNaturalSortKeys(keys[A], keys[B]) < 0;
        });
    } else if (AJob.Type == flvSortTypeSystem) {
        const auto &keys = AJob.TextKeys;
        const bool ignoreCase = AJob.IgnoreCase;
        sortOrder(AJob, [&keys, ignoreCase](int32_t A, int32_t B) {
            return CompareTextNatural(keys[A], keys[B], true, ignoreCase) < 0;
        });
    } else {
        const auto &keys = AJob.TextKeys;
        sortOrder(AJob, [&keys](int32_t A, int32_t B) { return keys[A] < keys[B]; });
    }
    // Freed here, so that the GUI thread does not free hundreds of thousands of keys.
    std::vector<int64_t>().swap(AJob.IntKeys);
    std::vector<double>().swap(AJob.FloatKeys);
    std::vector<std::string>().swap(AJob.TextKeys);
}

// Slices of key reading on the GUI thread stay well below a noticeable stall.
constexpr auto kKeySlice = std::chrono::milliseconds(10);

} // namespace

struct TFileListView::SortRequest
{
    TFileListViewColumnType Kind = flvColNone;
    int32_t CustomIndex = 0;
    bool Descending = false;
};

struct TFileListView::SortRun
{
    SortRequest Request;
    uint64_t Serial = 0;
    bool Random = false;
    // Entries when the sort began; entries added later stay behind the sorted ones.
    int32_t Count = 0;
    int32_t KeysRead = 0;
    SortJob Job;
    std::thread Worker;
};

struct TFileListView::SortState
{
    // Sorts asked for while one runs, in turn: each stable sort builds on the order before.
    std::deque<SortRequest> Waiting;
    std::shared_ptr<SortRun> Run;
    uint64_t Serials = 0;
    int32_t Holds = 0;
    bool NextPosted = false;

    // Stops the running sort; it waits at the front to be started anew.
    void stopRun()
    {
        if (!Run)
            return;
        Run->Job.Cancel.store(true);
        if (Run->Worker.joinable())
            Run->Worker.join();
        Waiting.push_front(Run->Request);
        Run.reset();
    }
};

TFileListView::SortHold::SortHold(TFileListView &AList) : m_list(AList)
{
    if (!m_list.m_sort)
        m_list.m_sort = new SortState;
    ++m_list.m_sort->Holds;
    m_list.m_sort->stopRun();
    m_list.dropPendingStarts(true);
}

TFileListView::SortHold::~SortHold()
{
    if (--m_list.m_sort->Holds == 0 && !m_list.m_sort->Waiting.empty())
        m_list.sortNextLater();
}

void TFileListView::SortByColumn(TFileListViewColumnType AKind, int32_t ACustomIndex,
                                 bool ADescending)
{
    if (Items.size() < 2 || AKind == flvColNone || AKind == flvColMax)
        return;
    if (!m_sort)
        m_sort = new SortState;
    const SortRequest request{AKind, ACustomIndex, ADescending};
    if (m_sort->Run || m_sort->Holds > 0 || !m_sort->Waiting.empty()) {
        m_sort->Waiting.push_back(request);
        return;
    }
    startSort(request, false);
}

void TFileListView::SortByAutoSortColumn()
{
    if (AutoSortColumn != flvColNone)
        SortByColumn(AutoSortColumn, AutoSortIndex, AutoSortOrder == soDescending);
}

bool TFileListView::SortRunning() const
{
    return m_sort && (m_sort->Run || !m_sort->Waiting.empty());
}

void TFileListView::WaitForSort()
{
    while (m_sort && m_sort->Holds == 0 && SortRunning()) {
        const std::shared_ptr<SortRun> run = m_sort->Run;
        if (!run) {
            const SortRequest request = m_sort->Waiting.front();
            m_sort->Waiting.pop_front();
            startSort(request, true);
        } else if (run->Worker.joinable()) {
            run->Worker.join();
            finishSort(*run);
        } else {
            extractSortKeys(run, true);
        }
    }
}

void TFileListView::startSort(const SortRequest &ARequest, bool AAtOnce)
{
    // The list may have shrunk while the sort waited.
    if (Items.size() < 2 || ARequest.Kind == flvColNone || ARequest.Kind == flvColMax)
        return;
    auto run = std::make_shared<SortRun>();
    run->Request = ARequest;
    run->Serial = ++m_sort->Serials;
    run->Count = ItemCount();
    SortJob &job = run->Job;
    run->Random = SortType == flvSortTypeRandom;
    if (run->Random) {
        if (!RandomSeeded) {
            m_randomState =
                static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
            RandomSeeded = true;
        }
        job.Mode = SortMode::Integer;
        job.IntKeys.reserve(Items.size());
    } else {
        job.Mode = keyReaderOf(ARequest.Kind).Mode;
        job.Type = SortType;
        job.Descending = ARequest.Descending;
        job.IgnoreCase = SortIgnoreCase;
        if (job.Mode == SortMode::Integer)
            job.IntKeys.reserve(Items.size());
        else if (job.Mode == SortMode::Double)
            job.FloatKeys.reserve(Items.size());
        else
            job.TextKeys.reserve(Items.size());
    }
    // Taken here, so that the GUI thread frees it where it came from: freeing into the worker's
    // memory pool would give that whole pool back to the system on this thread. Its pages are
    // first touched on the worker, and it becomes the list's table of places.
    job.Order.reserve(Items.size());
    m_sort->Run = run;
    extractSortKeys(run, AAtOnce || run->Count < SortThreadThreshold);
}

void TFileListView::extractSortKeys(const std::shared_ptr<SortRun> &ARun, bool AAtOnce)
{
    SortRun &run = *ARun;
    SortJob &job = run.Job;
    const TFileListViewColumnType kind = run.Request.Kind;
    const KeyReader &reader = keyReaderOf(kind);
    const auto sliceEnd = std::chrono::steady_clock::now() + kKeySlice;
    while (run.KeysRead < run.Count) {
        // A handler removed or moved entries: the sort starts again after that.
        if (job.Cancel.load())
            return;
        // Entries cut off behind the list's back (by a handler, or by the host between two
        // slices): only their keys go, the ones read for the entries that remain stay.
        if (static_cast<int32_t>(Items.size()) < run.Count) {
            cutSortRun(run);
            continue;
        }
        if (!AAtOnce && (run.KeysRead & 255) == 0 && std::chrono::steady_clock::now() > sliceEnd) {
            QTimer::singleShot(1, this, [this, ARun] {
                if (m_sort && m_sort->Run == ARun)
                    extractSortKeys(ARun, false);
            });
            return;
        }
        const int32_t index = run.KeysRead++;
        if (run.Random) {
            // splitmix64
            uint64_t z = (m_randomState += 0x9E3779B97F4A7C15ULL);
            z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
            z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
            job.IntKeys.push_back(static_cast<int64_t>((z ^ (z >> 31)) % 1000000));
            continue;
        }
        const EntryView entry = viewOf(*this, index, kind, run.Request.CustomIndex);
        if (job.Mode == SortMode::Integer)
            job.IntKeys.push_back(reader.Int ? reader.Int(entry) : 0);
        else if (job.Mode == SortMode::Double)
            job.FloatKeys.push_back(reader.Float ? reader.Float(entry) : 0.0);
        else
            job.TextKeys.push_back(reader.Text ? reader.Text(entry) : std::string());
    }
    sortKeysReady(ARun, AAtOnce);
}

void TFileListView::cutSortRun(SortRun &ARun)
{
    ARun.Count = ItemCount();
    if (ARun.KeysRead <= ARun.Count)
        return;
    ARun.KeysRead = ARun.Count;
    const auto kept = static_cast<size_t>(ARun.Count);
    SortJob &job = ARun.Job;
    if (job.Mode == SortMode::Integer)
        job.IntKeys.resize(kept);
    else if (job.Mode == SortMode::Double)
        job.FloatKeys.resize(kept);
    else
        job.TextKeys.resize(kept);
}

void TFileListView::sortKeysReady(const std::shared_ptr<SortRun> &ARun, bool AAtOnce)
{
    SortRun &run = *ARun;
    if (AAtOnce) {
        orderJob(run.Job, static_cast<size_t>(run.Count));
        finishSort(run);
        return;
    }
    const uint64_t serial = run.Serial;
    try {
        run.Worker = std::thread([this, &run, serial] {
            try {
                orderJob(run.Job, static_cast<size_t>(run.Count));
            } catch (const Cancelled &) {
                return;
            } catch (const std::exception &) {
                run.Job.Failed = true;
            }
            QMetaObject::invokeMethod(
                this, [this, serial] { sortWorkerDone(serial); }, Qt::QueuedConnection);
        });
    } catch (const std::system_error &) {
        // No thread to be had: the sort finishes here.
        sortKeysReady(ARun, true);
    }
}

void TFileListView::sortWorkerDone(uint64_t ASerial)
{
    // A sort stopped or finished meanwhile leaves its message behind.
    if (!m_sort || !m_sort->Run || m_sort->Run->Serial != ASerial)
        return;
    const std::shared_ptr<SortRun> run = m_sort->Run;
    run->Worker.join();
    finishSort(*run);
}

void TFileListView::finishSort(SortRun &ARun)
{
    m_sort->Run.reset();
    std::vector<uint32_t> &order = ARun.Job.Order;
    if (ARun.Job.Failed) {
        // Out of memory on the worker: the list stays as it is.
    } else {
        // Entries cut off behind the list's back leave the order of those that remain.
        if (Items.size() < order.size()) {
            const size_t count = Items.size();
            std::erase_if(order, [count](uint32_t AIndex) { return AIndex >= count; });
            ARun.Count = static_cast<int32_t>(count);
        }
        // Entries added in the running step are reported after this sort: by their new places.
        if (!AddedIndexes.empty()) {
            std::vector<int32_t> newIndex(order.size());
            for (size_t i = 0; i < order.size(); ++i)
                newIndex[static_cast<size_t>(order[i])] = static_cast<int32_t>(i);
            remapAddedIndexes(newIndex);
        }
        dropPendingStarts(true);
        Items.reorder(std::move(order));
        if (FilterOn)
            ApplyFilter();
        else
            viewport()->update();
        if (OnSortingDone)
            OnSortingDone(this);
    }
    if (m_sort && !m_sort->Waiting.empty())
        sortNextLater();
    else
        sortSettled();
}

void TFileListView::sortNextLater()
{
    if (m_sort->NextPosted)
        return;
    m_sort->NextPosted = true;
    QTimer::singleShot(0, this, [this] { sortNext(); });
}

void TFileListView::sortNext()
{
    if (!m_sort)
        return;
    m_sort->NextPosted = false;
    if (m_sort->Run || m_sort->Holds > 0)
        return;
    if (m_sort->Waiting.empty()) {
        sortSettled();
        return;
    }
    const SortRequest request = m_sort->Waiting.front();
    m_sort->Waiting.pop_front();
    startSort(request, false);
    if (!m_sort->Run && !m_sort->Waiting.empty())
        sortNextLater();
    else
        sortSettled();
}

void TFileListView::sortSettled()
{
    if (m_addingDonePending && !SortRunning())
        addingDoneAfterSort();
}

void TFileListView::stopSort()
{
    if (!m_sort)
        return;
    m_sort->stopRun();
    delete m_sort;
    m_sort = nullptr;
}

} // namespace zarnic
