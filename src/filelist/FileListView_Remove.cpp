/*
 * Removes entries from the file list, and opens, copies or shows the properties of the selected
 * ones. Selected view rows are read sorted and mapped to entry indexes, through FilteredRows while
 * the filter is on. Removals go through removeWhere or RemoveItem: they ask OnDeleteItem, which
 * may veto, compact Items in order, can collect removed names in RemovedFiles, and shift
 * AddedIndexes to the new places. Each ends in AfterDeletion, which drops the path table and
 * restarts readers, or clears reader state when the list is empty.
 */
#include "filelist/FileListView.h"

#include "base/QRLHashTables.h"
#include "base/SmallHelpers.h"
#include "controls/QRLSysIcons.h"
#include "fileinfo/QRLAttributeInfo.h"
#include "platform/Clipboard.h"

#include <QItemSelectionModel>

#include <algorithm>
#include <filesystem>
#include <set>

namespace zarnic {

namespace {

// Text details mark a file that is no text with this encoding value.
constexpr uint32_t kBinaryEncoding = 5;

bool pathExists(const std::string &APath, bool AFolder)
{
    // An error from status, such as denied access, counts as missing.
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::status(APath, error);
    if (error)
        return false;
    // A folder entry must still be a directory; a file entry passes for anything that exists.
    return AFolder ? std::filesystem::is_directory(status) : std::filesystem::exists(status);
}

} // namespace

TIntArray TFileListView::selectedRows() const
{
    TIntArray rows;
    // Qt reports only rows whose every column is selected.
    for (const QModelIndex &index : selectionModel()->selectedRows())
        rows.push_back(index.row());
    std::sort(rows.begin(), rows.end());
    return rows;
}

TIntArray TFileListView::selectedEntries() const
{
    TIntArray entries;
    for (int32_t row : selectedRows()) {
        const int32_t index = ItemIndexOfRow(row);
        // Rows without an entry are skipped, so the result can be shorter than the selection.
        if (index >= 0 && index < ItemCount())
            entries.push_back(index);
    }
    return entries;
}

bool TFileListView::isRowSelected(int32_t ARow) const
{
    return selectionModel()->isRowSelected(ARow, QModelIndex());
}

// Entry i is addressed through row i; while the row filter shows a subset, the row of an entry
// is its place in FilteredRows, and an entry without a row counts as not selected.
void TFileListView::RemoveItems(bool ANotSelected)
{
    // The folder search lets events through; the user's removals wait for its end.
    if (FolderSearchRunning)
        return;
    // A filtered row past FilteredRows becomes -1, which matches no entry.
    std::set<int32_t> selected;
    for (int32_t row : selectedRows())
        selected.insert(FilterOn ? (row < static_cast<int32_t>(FilteredRows.size())
                                        ? FilteredRows[row]
                                        : -1)
                                 : row);
    // Without a handler, the cases that remove everything or nothing are settled here. With
    // nothing chosen, ANotSelected removes all, otherwise nothing. With everything chosen it is
    // the other way round. With a handler, the loop runs so each entry is asked about.
    if (!OnDeleteItem) {
        const size_t chosen = selected.size();
        if (chosen == 0) {
            if (ANotSelected)
                RemoveAll();
            return;
        }
        if (chosen == Items.size()) {
            if (!ANotSelected)
                RemoveAll();
            return;
        }
    }
    // The test is inverted by ANotSelected, so the same set serves both "remove selected" and
    // "keep only selected".
    removeWhere([&](int32_t AIndex) { return (selected.count(AIndex) > 0) != ANotSelected; },
                true, true);
}

void TFileListView::removeWhere(const std::function<bool(int32_t AIndex)> &ARemove,
                                bool AAskHandler, bool AClearSelection)
{
    const SortHold hold(*this);
    setUpdatesEnabled(false);
    // The old-to-new table is built only when AddedIndexes needs remapping; -1 marks a removed
    // entry.
    std::vector<int32_t> newIndex(AddedIndexes.empty() ? 0 : Items.size(), -1);
    size_t keep = 0;
    for (size_t i = 0; i < Items.size(); ++i) {
        const int32_t index = static_cast<int32_t>(i);
        bool remove = ARemove(index);
        // The same index fills both index arguments; the handler can set remove to false to keep
        // the entry.
        if (remove && AAskHandler && OnDeleteItem)
            OnDeleteItem(this, index, index, Items[i].ItemID, remove);
        if (!remove) {
            if (keep != i)
                Items[keep] = std::move(Items[i]);
            if (!newIndex.empty())
                newIndex[i] = static_cast<int32_t>(keep);
            ++keep;
        } else if (CollectFilesRemoved) {
            RemovedFiles.push_back(Items[i].FileName);
        }
    }
    // Kept entries were moved down in their old order, so the tail holds only moved-from items.
    Items.resize(keep);
    if (!newIndex.empty())
        remapAddedIndexes(newIndex);
    if (AClearSelection)
        selectionModel()->clearSelection();
    UpdateItemCount();
    setUpdatesEnabled(true);
    AfterDeletion();
}

void TFileListView::RemoveAll()
{
    if (FolderSearchRunning)
        return;
    const SortHold hold(*this);
    if (CollectFilesRemoved)
        for (const TFileListViewItem &item : Items)
            RemovedFiles.push_back(item.FileName);
    Items.clear();
    // With no entries, no added index can stay valid.
    AddedIndexes.clear();
    selectionModel()->clearSelection();
    UpdateItemCount();
    AfterDeletion();
}

void TFileListView::RemoveItem(int32_t AIndex)
{
    if (AIndex < 0 || AIndex >= ItemCount())
        return;
    const SortHold hold(*this);
    bool remove = true;
    if (OnDeleteItem)
        OnDeleteItem(this, AIndex, AIndex, Items[AIndex].ItemID, remove);
    if (!remove)
        return;
    if (CollectFilesRemoved)
        RemovedFiles.push_back(Items[AIndex].FileName);
    // Moved, not copied: at the file limit this runs for every file added past it.
    for (size_t i = static_cast<size_t>(AIndex); i + 1 < Items.size(); ++i)
        Items[i] = std::move(Items[i + 1]);
    Items.pop_back();
    remapAddedIndexes([AIndex](int32_t AOld) {
        // Removing entry 3 drops a pending 3, turns 5 into 4 and leaves 2 as it is.
        return AOld == AIndex ? -1 : AOld > AIndex ? AOld - 1 : AOld;
    });
    UpdateItemCount();
    AfterDeletion();
}

// Entries added in the running step are reported where they stand after a removal; the
// removed ones are not reported at all.
void TFileListView::remapAddedIndexes(const std::function<int32_t(int32_t AOld)> &ANewIndex)
{
    // Taken after the removal; indexes that come out negative or at or past this count are
    // dropped.
    const int32_t count = ItemCount();
    size_t keep = 0;
    for (const int32_t old : AddedIndexes) {
        const int32_t now = old >= 0 ? ANewIndex(old) : -1;
        if (now >= 0 && now < count)
            AddedIndexes[keep++] = now;
    }
    AddedIndexes.resize(keep);
}

void TFileListView::remapAddedIndexes(const std::vector<int32_t> &ANewPlaces)
{
    remapAddedIndexes([&ANewPlaces](int32_t AOld) {
        // Indexes beyond the table keep their value and are then bounded by the count check.
        return AOld < static_cast<int32_t>(ANewPlaces.size()) ? ANewPlaces[AOld] : AOld;
    });
}

void TFileListView::RemoveNonexistent()
{
    if (FolderSearchRunning)
        return;
    removeWhere(
        [this](int32_t AIndex) {
            return !pathExists(Items[AIndex].FileName, Items[AIndex].IsFolder);
        },
        true, false);
}

void TFileListView::RemoveBinaryFiles()
{
    if (FolderSearchRunning)
        return;
    if (HasBinaryEntries())
        removeWhere([this](int32_t AIndex) { return isBinaryEntry(AIndex); }, true, false);
}

bool TFileListView::isBinaryEntry(int32_t AIndex) const
{
    // An entry with no text details, or an index past TextInfos, is not binary.
    const int32_t text = Items[AIndex].TextInfoIndex;
    return text >= 0 && text < static_cast<int32_t>(TextInfos.size()) &&
           TextInfos[text].Encoding == kBinaryEncoding;
}

bool TFileListView::HasBinaryEntries() const
{
    for (int32_t i = 0; i < ItemCount(); ++i)
        if (isBinaryEntry(i))
            return true;
    return false;
}

void TFileListView::RemoveByStatus(int32_t AStatus, bool AWithStatus)
{
    if (FolderSearchRunning)
        return;
    // With AWithStatus false, every entry whose status differs from AStatus is removed.
    removeWhere([&](int32_t AIndex) { return (Items[AIndex].Status == AStatus) == AWithStatus; },
                true, false);
}

void TFileListView::MoveItem(int32_t AFrom, int32_t ATo)
{
    if (AFrom == ATo)
        return;
    const SortHold hold(*this);
    Items[ATo] = Items[AFrom];
}

void TFileListView::AfterDeletion()
{
    // The duplicate test builds its table again when it next needs one.
    m_pathsKnown = kPathsUnknown;
    m_paths.Clear();
    // Readers still running for any kind are flagged to restart; the empty case stops them all
    // instead.
    if (!Items.empty()) {
        for (int32_t k = 0; k < kFileListViewReadOutKindCount; ++k)
            if (ReaderRunning[k])
                ReaderRestart[k] = true;
    } else {
        // The filter and the reader flags only start over once no entry is left.
        m_bloomFilter->Clear();
        UpdateItemCount();
        ReaderRequested.fill(false);
        ReaderRestart.fill(false);
        // Item IDs restart at 1 only on an empty list, so IDs of remaining entries are never
        // reused.
        if (AutoItemIDResetOnDeletion)
            NextItemID = 1;
    }
    if (OnDeletionDone)
        OnDeletionDone(this);
    // Cleared after OnDeletionDone, so the handler sees the names collected by this removal.
    RemovedFiles.clear();
}

// ---- Opening and copying ----

namespace {

std::string directoryPart(const std::string &APath)
{
    // "/a/b.txt" gives "/a", "/x" gives "/", and a name without a slash gives an empty string.
    const size_t slash = APath.rfind('/');
    if (slash == std::string::npos)
        return {};
    // The root keeps its delimiter: it is the folder itself.
    return slash == 0 ? std::string("/") : APath.substr(0, slash);
}

} // namespace

std::string TFileListView::GetContainingFolder(int32_t AIndex) const
{
    if (AIndex < 0 || AIndex >= ItemCount())
        return {};
    const TFileListViewItem &item = Items[AIndex];
    // For a folder "/a/b/" the trailing slash is stripped first, so its parent "/a" is returned
    // rather than the folder itself.
    return directoryPart(item.IsFolder ? WithoutTrailingSlash(item.FileName) : item.FileName);
}

void TFileListView::OpenSelected()
{
    for (int32_t index : selectedEntries()) {
        const TFileListViewItem &item = Items[index];
        // Entries whose path has gone are skipped without notice.
        if (pathExists(item.FileName, item.IsFolder))
            openPath(item.FileName);
    }
}

void TFileListView::OpenContainingFolders()
{
    TStrArray opened;
    for (int32_t index : selectedEntries()) {
        const std::string folder = GetContainingFolder(index);
        // Entries in the same folder open it once; entries with no folder part open nothing.
        if (folder.empty() || std::find(opened.begin(), opened.end(), folder) != opened.end())
            continue;
        opened.push_back(folder);
        openPath(folder);
    }
}

void TFileListView::CopySelectedFilesToClipboard()
{
    TStrArray paths;
    for (int32_t index : selectedEntries())
        paths.push_back(Items[index].FileName);
    if (!paths.empty())
        m_clipboard.CopyFilesToClipboard(paths, 0);
}

void TFileListView::CopySelectedPathsToClipboard()
{
    TStrArray paths;
    for (int32_t index : selectedEntries())
        paths.push_back(Items[index].FileName);
    std::string text;
    // Paths are joined with CRLF and no line break after the last.
    for (size_t i = 0; i < paths.size(); ++i)
        text += (i > 0 ? "\r\n" : "") + paths[i];
    // Set even with an empty selection, which puts empty text on the clipboard.
    m_clipboard.SetText(text);
}

void TFileListView::ShowFileProperties(int32_t AIndex)
{
    if (AIndex >= 0 && AIndex < ItemCount())
        ShowFilePropertiesDialog(Items[AIndex].FileName);
}

void TFileListView::ShowSelectedFileProperties()
{
    // One properties dialog is shown per selected entry.
    for (int32_t index : selectedEntries())
        ShowFileProperties(index);
}

} // namespace zarnic
