/*
 * Turns paths into list entries and keeps the lookups that make duplicate tests fast. AddPath and
 * AddPathList read each path's status into a Candidate, admit runs it through the host callback,
 * the file limit, the duplicate test and the filters, and append builds the entry, picks the slots
 * of its detail read-outs and records its path. The path record has two layers: a Bloom filter
 * that only grows and is rebuilt larger past a threshold, and a hash-to-index map that is extended
 * while it is in step with Items and rebuilt by IsInList otherwise. AddingDone ends a run by
 * sorting, reporting the added indexes and starting the threaded read-outs, possibly after a sort
 * that finishes later. The last functions test existing entries against the current filter
 * settings.
 */
#include "filelist/FileListView.h"

#include "base/FileCategories.h"
#include "base/QRLBasic.h"
#include "base/QRLFileAndDirFuncs.h"
#include "base/QRLFileFilterObjects.h"
#include "base/QRLFileFinderObjects.h"
#include "base/QRLHashTables.h"
#include "controls/QRLSysIcons.h"
#include "docs/QRLTextFiles.h"
#include "filelist/FileListView_Internal.h"
#include "filelist/QRLProgressDialogs.h"
#include "framework/QRLRunTimeDialogs.h"

#include <algorithm>
#include <array>
#include <string_view>

#include <sys/stat.h>

namespace zarnic {

namespace {

// Upper-case extensions without the dot, as admit builds them; the comparison in listed is exact
// and case-sensitive.
constexpr std::array<std::string_view, 20> kAudioExtensions{
    "MP3", "FLAC", "OGG", "OGA", "WMA", "WAV", "WAVE", "OPUS", "AAC", "SPX",
    "SPEEX", "APE", "WV", "BWF", "MP2", "M4A", "M4B", "MKA", "AC3", "RA"};
constexpr std::array<std::string_view, 22> kVideoExtensions{
    "MP4", "AVI", "WEBM", "MKV", "OGV", "MPG", "MPEG", "WMV", "M4V", "MP4V", "FLV",
    "F4V", "3GP", "3GPP", "3GV", "3G2", "DIVX", "RM", "RV", "RMVB", "MOV", "QT"};

bool listed(std::string_view AExt, const auto &AList)
{
    return std::find(AList.begin(), AList.end(), AExt) != AList.end();
}

// The text after the last '/', or the whole path when it has none; "/a/b.txt" gives "b.txt" and
// "/a/" gives an empty name.
std::string nameOf(const std::string &APath)
{
    const size_t slash = APath.rfind('/');
    return slash == std::string::npos ? APath : APath.substr(slash + 1);
}

// A name starting with a dot counts as hidden; an empty name never does.
bool hiddenName(const std::string &APath)
{
    const std::string name = nameOf(APath);
    return !name.empty() && name[0] == '.';
}

} // namespace

bool TFileListView::lookUp(const std::string &APath, Candidate &ACandidate) const
{
    // stat follows links; a failed stat and anything that is neither a folder nor a regular file,
    // such as a device or socket, is rejected.
    struct stat st{};
    if (APath.empty() || ::stat(APath.c_str(), &st) != 0)
        return false;
    if (!S_ISDIR(st.st_mode) && !S_ISREG(st.st_mode))
        return false;
    ACandidate.Path = APath;
    ACandidate.IsFolder = S_ISDIR(st.st_mode);
    ACandidate.IsHidden = hiddenName(APath);
    // Read-only only means the owner's write bit is clear; group and other bits are not looked at.
    ACandidate.IsReadOnly = (st.st_mode & S_IWUSR) == 0;
    // Folders start with size 0; append may replace it with the total size of the folder's
    // content.
    ACandidate.Size = ACandidate.IsFolder ? 0 : st.st_size;
    ACandidate.Modified = FileTimeToLocalDateTime(st.st_mtim);
    if (ReadOutDates) {
        ACandidate.Accessed = FileTimeToLocalDateTime(st.st_atim);
        // The status change time is the nearest this platform keeps to a creation time.
        ACandidate.Created = FileTimeToLocalDateTime(st.st_ctim);
    }
    return true;
}

int64_t TFileListView::AddPath(const std::string &APath, bool ADoAddingDone)
{
    const AddingRun run(*this);
    int64_t added = -1;
    Candidate candidate;
    if (!lookUp(APath, candidate)) {
        // Paths that cannot be read or are neither file nor folder count as skipped and return -1.
        ++CountSkipped;
    } else if (candidate.IsFolder) {
        // A folder may be listed itself and also searched for its content; the two settings are
        // independent, and the return value only concerns the folder's own entry.
        if (AddFolders)
            added = admit(candidate);
        if (AddFilesFromFolders)
            SearchFolderEx(APath, SearchSubDirectories, false);
    } else if (AddFiles) {
        added = admit(candidate);
    }
    // AddPathList passes false here so a whole list ends with one AddingDone.
    if (ADoAddingDone)
        AddingDone();
    return added;
}

void TFileListView::AddPathList(const TStrArray &APaths, bool ADoAddingDone)
{
    // An empty list returns at once, without AddingDone even when asked for.
    if (APaths.empty())
        return;
    const AddingRun run(*this);
    setUpdatesEnabled(false);
    for (const std::string &path : APaths)
        AddPath(path, false);
    if (ADoAddingDone)
        AddingDone();
    setUpdatesEnabled(true);
}

// Checks run in this order and each refusal returns -1; most bump a counter, but refusals for
// hidden entries and for the text or binary test count nothing.
int64_t TFileListView::admit(Candidate &ACandidate)
{
    const std::string &path = ACandidate.Path;
    if (OnCanAdd) {
        bool canAdd = true;
        // The host is given the current count, which is the index the entry would take.
        OnCanAdd(this, path, ItemCount(), ACandidate.IsFolder, canAdd);
        if (!canAdd)
            return -1;
    }
    // A file with the export extension is read in as a list and then still goes through the checks
    // below as an entry of its own.
    if (AllowFileListImport && !ACandidate.IsFolder && HasFileExt(path, FileListExportExt))
        ImportFileList(path, false, false);
    // A limit under 1 means no limit; when full and removing is allowed, the oldest entry at index
    // 0 makes room, so with a limit of 3 and 3 entries the new one ends at index 2.
    if (FileLimit >= 1 && ItemCount() >= FileLimit) {
        if (!RemoveFilesToEnsureFileLimit) {
            ++CountRefusedLimit;
            return -1;
        }
        const int32_t before = ItemCount();
        RemoveItem(0);
        // The host kept the first entry: the list stays full.
        if (ItemCount() == before) {
            ++CountRefusedLimit;
            return -1;
        }
    }
    if (!AllowDublicates && IsInList(path)) {
        ++CountDuplicates;
        return -1;
    }
    // With this off, size, name, hidden and content tests are skipped; the extension test below
    // still runs, with its second argument true.
    if (ApplyFilterForSingleFiles) {
        if (!m_fileSizeFilter->AllowAllSizes && !m_fileSizeFilter->IsSizeAllowed(ACandidate.Size)) {
            ++CountRefusedFilter;
            return -1;
        }
        if (!m_fileNameFilter->AllowAllNames && !m_fileNameFilter->Matches(path)) {
            ++CountRefusedFilter;
            return -1;
        }
        if (ACandidate.IsHidden && !AddHiddenFiles)
            return -1;
        // Content is only read for files, and not while a folder search runs; a read that throws
        // counts the file as skipped.
        if (!FolderSearchRunning && !ACandidate.IsFolder && (AddOnlyTextFiles || AddOnlyBinaryFiles)) {
            bool binary = false;
            try {
                binary = IsBinaryFile(path, 100000, 10000);
            } catch (const std::exception &) {
                ++CountSkipped;
                return -1;
            }
            if ((AddOnlyTextFiles && binary) || (AddOnlyBinaryFiles && !binary))
                return -1;
        }
    }
    // Folders and names without a dot keep an empty extension; others get it upper-cased and
    // without the dot.
    std::string ext;
    if (!ACandidate.IsFolder) {
        if (!FileNameHasNoDot(nameOf(path)))
            ext = AsciiUpperCase(ExtractFileExtNoDot(nameOf(path)));
        if (!m_fileExtensionFilter->AllowAll() &&
            !m_fileExtensionFilter->IsExtensionAllowed(ext, !ApplyFilterForSingleFiles)) {
            ++CountRefusedFormat;
            return -1;
        }
    }
    return append(ACandidate, ext);
}

// On failure the candidate keeps HasFolderInfo false and its folder fields untouched.
void TFileListView::readFolderInfo(Candidate &ACandidate)
{
    int64_t filesAll = 0, filesDirect = 0, foldersAll = 0, foldersDirect = 0, sizeAll = 0,
            sizeDirect = 0;
    int32_t depth = 0;
    if (!GetFolderStatistics(ACandidate.Path, filesAll, filesDirect, foldersAll, foldersDirect,
                             sizeAll, sizeDirect, depth, false))
        return;
    TFileListViewFolderInfo &info = ACandidate.FolderInfo;
    // The counts are narrowed to 32 bits; the sizes stay 64-bit.
    info.FileCountAll = static_cast<int32_t>(filesAll);
    info.FileCountDirect = static_cast<int32_t>(filesDirect);
    info.FolderCountAll = static_cast<int32_t>(foldersAll);
    info.FolderCountDirect = static_cast<int32_t>(foldersDirect);
    info.FolderDeepness = depth;
    info.FolderSizeDirect = sizeDirect;
    ACandidate.FolderSizeAll = sizeAll;
    ACandidate.HasFolderInfo = true;
}

int64_t TFileListView::append(Candidate &ACandidate, const std::string &AExt)
{
    // The count before the push is the new entry's index, which AddedIndexes collects for
    // OnAddingDone.
    const int32_t index = ItemCount();
    AddedIndexes.push_back(index);
    Items.emplace_back();
    TFileListViewItem &item = Items.back();
    // Without AutoItemIDs the entry keeps the ID it was built with.
    if (AutoItemIDs)
        item.ItemID = NextItemID++;
    // The path is moved, not copied: one allocation per entry fewer.
    item.FileName = std::move(ACandidate.Path);
    const std::string &path = item.FileName;
    item.Name = nameOf(path);
    item.PathLength = static_cast<int32_t>(UTF8CharCount(path));
    item.FolderLevel = GetPathDepth(path);
    item.FileSize = ACandidate.Size;
    item.IsFolder = ACandidate.IsFolder;
    if (ACandidate.IsFolder) {
        item.IconIndex = m_sysIcons->GetFolderIconIndex(path);
        item.FileExt = "DIR";
        item.FileCategory = 0;
        // Folders default to -2, which tells them apart from files, whose -1 is set below.
        item.FolderInfoIndex = -2;
        Candidate read;
        const Candidate *stats = &ACandidate;
        // Folder statistics are read here only if the candidate did not bring them; they go into a
        // local so the caller's candidate is not changed.
        if (m_readOutFolderInfo && !ACandidate.HasFolderInfo) {
            read.Path = path;
            readFolderInfo(read);
            stats = &read;
        }
        if (m_readOutFolderInfo && stats->HasFolderInfo) {
            // Items may not be touched through `item` after another vector grows; this one
            // does not.
            item.FolderInfoIndex = AddFolderInfo(stats->FolderInfo);
            // A folder's size becomes the total of everything below it.
            item.FileSize = stats->FolderSizeAll;
        }
    } else {
        item.IconIndex = m_sysIcons->GetFileIconIndex(path);
        item.FileExt = AExt;
        item.FileCategory = CategoryOfExtension(AExt);
        item.FolderInfoIndex = -1;
    }
    item.FileDate = ACandidate.Modified;
    item.IsHidden = ACandidate.IsHidden;
    item.IsReadOnly = ACandidate.IsReadOnly;
    if (ReadOutDates) {
        item.DateAccessed = ACandidate.Accessed;
        item.DateModified = ACandidate.Modified;
        item.DateCreated = ACandidate.Created;
    }
    // The base folder is stored only when SaveBaseDir is set.
    item.BaseDir = SaveBaseDir ? BaseDir : std::string();
    // Negative column counts clamp to zero; the arrays have their full size before the callback,
    // which fills them by position.
    TStrArray customStr(std::max(CustomStrColumnCount, 0));
    TInt64Array customInt(std::max(CustomIntColumnCount, 0));
    if ((CustomStrColumnCount >= 1 || CustomIntColumnCount >= 1) && OnFetchCustomColumnContent)
        OnFetchCustomColumnContent(this, index, path, item.ItemID, customStr, customInt);
    item.CustomStrValues = std::move(customStr);
    item.CustomIntValues = std::move(customInt);

    const int32_t category = item.FileCategory;
    // Returns -1 for another category or an unlisted extension, -2 when the category matches but
    // its read-out is off, else the slot PrepareDetail gives; an "MP3" audio file with audio
    // read-out on gets a slot, an unlisted audio extension gets -1.
    auto media = [&](int32_t ACategory, bool AReadOut, TFileListViewReadOutKind AKind,
                     bool AListed) {
        if (category != ACategory)
            return -1;
        if (!AReadOut)
            return -2;
        return AListed ? PrepareDetail(AKind, index) : -1;
    };
    const int32_t audio = media(kCategoryAudio, ReadOutAudioInfo(), flvReadOutAudio,
                                listed(AExt, kAudioExtensions));
    const int32_t video = media(kCategoryVideo, ReadOutVideoInfo(), flvReadOutVideo,
                                listed(AExt, kVideoExtensions));
    const int32_t image = media(kCategoryImage, ReadOutImageInfo(), flvReadOutImage, true);
    int32_t document = -1;
    if (category == kCategoryDocument || category == kCategoryWebsite)
        document = ReadOutDocumentInfo() ? PrepareDetail(flvReadOutDocument, index) : -2;
    // Text, attribute and volume read-outs do not depend on the category.
    const int32_t text = ReadOutTextInfo() ? PrepareDetail(flvReadOutText, index) : -1;
    const int32_t attribute = ReadOutAttributes() ? PrepareDetail(flvReadOutAttribute, index) : -1;
    const int32_t volume = ReadOutVolumeInfo() ? PrepareDetail(flvReadOutVolume, index) : -1;
    // Fetched again by index after the callback and the PrepareDetail calls, so the writes still
    // land on the entry if Items was reallocated meanwhile.
    TFileListViewItem &entry = Items[index];
    entry.AudioInfoIndex = audio;
    entry.VideoInfoIndex = video;
    entry.ImageInfoIndex = image;
    entry.DocumentInfoIndex = document;
    entry.TextInfoIndex = text;
    entry.AttributeInfoIndex = attribute;
    entry.VolumeInfoIndex = volume;
    // No checksum slot yet; checksums are started from addingDoneAfterSort.
    entry.CheckSumInfoIndex = -1;

    // Recorded only once the entry is complete, so IsInList finds it from now on.
    rememberPath(path);
    return index;
}

void TFileListView::rememberPath(const std::string &APath)
{
    m_bloomFilter->Add(APath);
    // Past the threshold the filter is rebuilt larger from every entry: a size under 5000 jumps to
    // 64937, a larger one becomes 3 times its size plus 13, so 64937 gives 194824, and the new
    // threshold is 80% of the size, 51949 for 64937.
    if (m_bloomFilter->CountItemsAdded() > BloomThreshold) {
        const uint32_t size = m_bloomFilter->FilterSize() < 5000
                                  ? 64937u
                                  : 3u * m_bloomFilter->FilterSize() + 13u;
        m_bloomFilter = std::make_unique<TBloomFilter>(size);
        for (const TFileListViewItem &item : Items)
            m_bloomFilter->Add(item.FileName);
        BloomThreshold = static_cast<int32_t>(size * 0.8);
    }
    // The map is extended in place only while it covered every entry before this one; otherwise it
    // stays stale until IsInList rebuilds it.
    if (m_pathsKnown != kPathsUnknown && m_pathsKnown + 1 == Items.size()) {
        m_paths.Insert(std::hash<std::string>()(APath), static_cast<int32_t>(m_pathsKnown));
        m_pathsKnown = Items.size();
    }
}

// Maps the hash of each entry's path to its index; one hash can hold several indexes.
void TFileListView::rebuildPaths()
{
    m_paths.Clear();
    m_paths.Reserve(Items.size());
    const std::hash<std::string> hash;
    for (size_t i = 0; i < Items.size(); ++i)
        m_paths.Insert(hash(Items[i].FileName), static_cast<int32_t>(i));
    m_pathsKnown = Items.size();
}

// Compares the full path, so a shared hash or an index that now points elsewhere does not count as
// a hit; indexes beyond the list are skipped.
bool TFileListView::pathsHold(const std::string &APath, size_t AHash) const
{
    return m_paths.AnyOf(AHash, [&](int32_t AIndex) {
        const auto index = static_cast<size_t>(AIndex);
        return index < Items.size() && Items[index].FileName == APath;
    });
}

bool TFileListView::IsInList(const std::string &APath)
{
    // A negative answer from the Bloom filter ends the test without touching the map.
    if (!m_bloomFilter->MayContain(APath))
        return false;
    // Entries removed, or put in by other means, since the map was built: build it again once.
    if (m_pathsKnown != Items.size())
        rebuildPaths();
    const size_t hash = std::hash<std::string>()(APath);
    if (!m_paths.Contains(hash))
        return false;
    if (pathsHold(APath, hash))
        return true;
    // The hash is known but its entries moved (or another path shares it).
    rebuildPaths();
    return pathsHold(APath, hash);
}

// Returns the index of the new record; records are only appended here.
int32_t TFileListView::AddFolderInfo(const TFileListViewFolderInfo &AInfo)
{
    FolderInfos.push_back(AInfo);
    return static_cast<int32_t>(FolderInfos.size()) - 1;
}


void TFileListView::SearchFolder(const std::string &AFolder)
{
    // Unlike AddPath, which searches a folder's content with false, this passes true.
    SearchFolderEx(AFolder, SearchSubDirectories, true);
}

void TFileListView::BeginAdding()
{
    setUpdatesEnabled(false);
    BatchAdding = true;
}

void TFileListView::EndAdding()
{
    setUpdatesEnabled(true);
    BatchAdding = false;
    delete SearchProgress;
    SearchProgress = nullptr;
}

void TFileListView::AddingDone()
{
    // While the list is updating nothing is reported and AddedIndexes keeps growing for a later
    // call.
    if (ListUpdating)
        return;
    UpdateItemCount();
    if (AutoSortColumn != flvColNone) {
        SortAfterAdding();
        // A large list's order lands in a later turn of the event loop: the new entries are
        // reported, and read, once they stand at their sorted places.
        if (SortRunning()) {
            // addingDoneAfterSort must then run once the sort has finished.
            m_addingDonePending = true;
            return;
        }
    }
    addingDoneAfterSort();
}

void TFileListView::addingDoneAfterSort()
{
    // Clears the pending flag first, so a deferred finish runs only once.
    m_addingDonePending = false;
    if (OnAddingDone)
        OnAddingDone(this, AddedIndexes);
    // Cleared after the report so the next run starts with an empty list of indexes.
    AddedIndexes.clear();
    // Without threads the details were read while adding, all but the checksums.
    if (!UseThreads) {
        if (ReadOutCheckSums())
            StartReadOutCheckSums(false);
        return;
    }
    // A sort moved the new entries away from the end of the list.
    const bool fromStart = AutoSortColumn != flvColNone;
    for (TFileListViewReadOutKind kind :
         {flvReadOutAudio, flvReadOutVideo, flvReadOutText, flvReadOutCheckSum, flvReadOutImage,
          flvReadOutDocument, flvReadOutAttribute, flvReadOutVolume})
        if (m_readOut[kind])
            startReadOut(kind, fromStart);
}

} // namespace zarnic

namespace zarnic {

// Tests an existing entry against the current settings; unlike admit it has no size filter, no
// limit and no duplicate test.
bool TFileListView::ItemPassesFilters(int32_t AIndex)
{
    const TFileListViewItem &item = Items[AIndex];
    if ((item.IsFolder && !AddFolders) || (!item.IsFolder && !AddFiles))
        return false;
    if (!m_fileNameFilter->AllowAllNames && !m_fileNameFilter->Matches(item.FileName))
        return false;
    // The extension test here passes false, the value admit uses when single-file filters are on.
    if (!item.IsFolder && !m_fileExtensionFilter->AllowAll() &&
        !m_fileExtensionFilter->IsExtensionAllowed(item.FileExt, false))
        return false;
    if (!AddHiddenFiles && item.IsHidden)
        return false;
    // Folders have no content to test.
    if (item.IsFolder || (!AddOnlyBinaryFiles && !AddOnlyTextFiles))
        return true;
    bool binary = false;
    try {
        binary = IsBinaryFile(item.FileName, 100000, 10000);
    } catch (const std::exception &) {
        // An entry that can no longer be read is neither text nor binary.
        return false;
    }
    // With binary-only on a binary file passes; otherwise only files that are not binary pass.
    return AddOnlyBinaryFiles ? binary : !binary;
}

// Stops at the first failing entry; with a text or binary option on this may read every file's
// content.
bool TFileListView::AnyItemFailsFilters()
{
    for (int32_t i = 0; i < ItemCount(); ++i)
        if (!ItemPassesFilters(i))
            return true;
    return false;
}

void TFileListView::RemoveFilteredOut()
{
    if (FolderSearchRunning)
        return;
    removeWhere([this](int32_t AIndex) { return !ItemPassesFilters(AIndex); }, true, false);
}

int32_t TFileListView::ActiveFilterCount() const
{
    // Counts up to five filters: the name string, the extension list, the file types, and the
    // text-only and binary-only options.
    int32_t count = m_fileNameFilter->FilterStr.empty() ? 0 : 1;
    const TFileExtensionFilterObj &extensions = *m_fileExtensionFilter;
    // The extension list counts when not everything is allowed and it either has no general list
    // or differs from it.
    if (!extensions.AllowAllExtensions &&
        (!extensions.ContainsGeneralAllowedExtensions || !extensions.CurrentEqualsGeneral()))
        ++count;
    if (!extensions.AllowAllFileTypes)
        ++count;
    // The text and binary options count only when shown, on and different from their defaults.
    if (ShowFilterOptOnlyTextFiles && AddOnlyTextFiles && !AddOnlyTextFilesDefault)
        ++count;
    if (ShowFilterOptOnlyBinaryFiles && AddOnlyBinaryFiles && !AddOnlyBinaryFilesDefault)
        ++count;
    return count;
}

void TFileListView::NotifyFilterChange()
{
    if (OnFilterChange)
        OnFilterChange(this, ActiveFilterCount());
}

} // namespace zarnic
