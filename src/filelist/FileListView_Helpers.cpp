/*
 * Provides row filtering, column bookkeeping and small queries over the file list's entries.
 * ApplyFilter rebuilds FilteredRows from RowFilters: an entry is kept when any one enabled
 * condition matches its path or one of its audio text fields. The shown list switches to the
 * filtered rows through UpdateItemCount only while FilterOn is set. BeginListUpdate and
 * EndListUpdate bracket bulk changes, and EndListUpdate recounts the rows and calls AddingDone.
 */
#include "filelist/FileListView.h"

#include "base/FileCategories.h"
#include "base/QRLBasic.h"
#include "base/QRLRegExprW.h"
#include "base/Utf8.h"

#include <QHeaderView>

#include <algorithm>

namespace zarnic {

namespace {

// Only the path and the audio artist, title, album, year, genre and comment can be filtered. Other
// kinds, or an entry without an audio record, give null.
const std::string *filterValue(const TFileListView &AList, const TFileListViewItem &AItem,
                               int32_t AColumnType)
{
    if (AColumnType == flvColPath)
        return &AItem.FileName;
    if (AItem.AudioInfoIndex < 0 ||
        AItem.AudioInfoIndex >= static_cast<int32_t>(AList.AudioInfos.size()))
        return nullptr;
    const TFileListViewAudioInfo &audio = AList.AudioInfos[AItem.AudioInfoIndex];
    switch (AColumnType) {
    case flvColAudioArtist:
        return &audio.Artist;
    case flvColAudioTitle:
        return &audio.Title;
    case flvColAudioAlbum:
        return &audio.Album;
    case flvColAudioYear:
        return &audio.Year;
    case flvColAudioGenre:
        return &audio.Genre;
    case flvColAudioComment:
        return &audio.Comment;
    default:
        return nullptr;
    }
}

bool conditionMatches(const TFileListView &AList, const TFileListViewItem &AItem,
                      const TFileListViewFilterRec &ACondition)
{
    // A disabled or unfilterable condition never matches, so conditions that are all disabled keep
    // no entry.
    if (ACondition.Disabled != 0)
        return false;
    const std::string *found = filterValue(AList, AItem, ACondition.ColumnType);
    if (!found)
        return false;
    std::string value = *found;
    std::string pattern = ACondition.Text;
    // IgnoreCase compares upper-cased UTF-8 copies of both sides.
    if (ACondition.IgnoreCase) {
        value = utf8::UpperCase(value);
        pattern = utf8::UpperCase(pattern);
    }
    // Modes: 0 is equal, 1 is contains, 2 is starts with and 3 is a whole-text regular expression;
    // any other mode matches every entry.
    switch (ACondition.Mode) {
    case 0:
        return value == pattern;
    case 1:
        return value.find(pattern) != std::string::npos;
    case 2:
        return value.compare(0, pattern.size(), pattern) == 0;
    case 3:
        return RegexMatchesWholeText(value, pattern, true);
    default:
        return true;
    }
}

} // namespace

void TFileListView::ApplyFilter()
{
    // While the filter is suspended, FilteredRows keeps its last contents.
    if (RowFilterSuspended)
        return;
    // An empty RowFilters leaves FilteredRows empty.
    FilteredRows.clear();
    for (int32_t i = 0; i < ItemCount(); ++i)
        for (const TFileListViewFilterRec &condition : RowFilters)
            if (conditionMatches(*this, Items[i], condition)) {
                FilteredRows.push_back(i);
                break;
            }
    if (FilterOn)
        UpdateItemCount();
}

void TFileListView::SetFilterOn(bool AValue)
{
    if (AValue == FilterOn)
        return;
    FilterOn = AValue;
    if (AValue)
        ApplyFilter();
    else
        UpdateItemCount();
}

void TFileListView::GetSelectedFileNames(TStrArray &APaths) const
{
    APaths.clear();
    for (int32_t index : selectedEntries())
        APaths.push_back(Items[index].FileName);
}

void TFileListView::GetDistinctExtensions(bool ASorted, TStrArray &AList) const
{
    AList.clear();
    // Distinct extensions are kept in first-seen order and compared exactly; the empty extension
    // counts as one.
    for (const TFileListViewItem &item : Items)
        if (std::find(AList.begin(), AList.end(), item.FileExt) == AList.end())
            AList.push_back(item.FileExt);
    if (ASorted)
        SortStrArray(AList, true);
}

void TFileListView::GetDistinctCategories(bool ASorted, TIntStrArray &AList) const
{
    AList.clear();
    bool sawOther = false;
    for (const TFileListViewItem &item : Items) {
        const int32_t category = item.FileCategory;
        // When sorting, the other category is held back and appended after the names are sorted;
        // unsorted, it keeps its first-seen place.
        if (category == kCategoryOther) {
            sawOther = true;
            if (ASorted)
                continue;
        }
        const bool known = std::any_of(AList.begin(), AList.end(),
                                       [category](const TIntStr &AEntry) { return AEntry.Int == category; });
        if (!known)
            AList.push_back({category, GetCategoryName(category, true)});
    }
    if (ASorted) {
        SortIntStrArrayByStr(AList);
        if (sawOther)
            AList.push_back({kCategoryOther, GetCategoryName(kCategoryOther, true)});
    }
}

void TFileListView::StoreColumnWidths()
{
    // Only the positions that both the header and the visible list have are stored.
    const int32_t count = std::min<int32_t>(header()->count(), static_cast<int32_t>(m_visibleColumns.size()));
    for (int32_t p = 0; p < count; ++p)
        m_columnInfos[m_visibleColumns[p]].Width = columnWidth(p);
}

void TFileListView::StoreColumnVisibility()
{
    for (TFileListViewColumnInfo &info : m_columnInfos)
        info.Visible = false;
    // Visible ends up true exactly for the columns listed in m_visibleColumns.
    for (int32_t column : m_visibleColumns)
        m_columnInfos[column].Visible = true;
}

void TFileListView::BeginListUpdate()
{
    // Painting is off for the update, and ListUpdating marks the bulk state until EndListUpdate.
    setUpdatesEnabled(false);
    ListUpdating = true;
}

void TFileListView::EndListUpdate()
{
    ListUpdating = false;
    UpdateItemCount();
    AddingDone();
    setUpdatesEnabled(true);
}

void TFileListView::SetFileLimit(int32_t AValue)
{
    if (AValue == FileLimit)
        return;
    FileLimit = AValue;
    // A positive limit below the count truncates Items to the first AValue entries; zero or a
    // negative value cuts nothing here.
    if (AValue > 0 && ItemCount() > AValue) {
        const SortHold hold(*this);
        Items.resize(AValue);
        // Entries cut off are not reported as added.
        remapAddedIndexes(std::vector<int32_t>());
        UpdateItemCount();
    }
}

} // namespace zarnic
