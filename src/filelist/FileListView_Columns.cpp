/*
 * Maps column kinds to stored keys and to default captions, widths and alignments, and manages the
 * view's column infos, the display order and the indices of visible columns. Built-in kinds are
 * registered by defineBuiltInColumns through DefineColumnType, FindColumnInfo and SetColumnInfo,
 * and later lookups match on kind plus custom index. Visibility changes arrive either as kind
 * lists or as position and visibility lists from the columns dialog. They rebuild
 * m_visibleColumns, and UpdateColumns then pushes the column count, widths and captions to the Qt
 * model and header. SetColumnVisInfos can also switch on the background readers that each visible
 * column needs.
 */
#include "filelist/FileListView.h"

#include <QHeaderView>

#include <algorithm>
#include <cmath>
#include <charconv>

namespace zarnic {

namespace detail {
class FileListViewModel;
}

namespace {

// Static defaults for one built-in column kind; its row number in kBuiltIn is the kind value
// itself.
struct TBuiltInColumn
{
    // Key is the text form that ColumnTypeToKey writes and KeyToColumnType reads back, so renaming
    // one breaks stored column settings.
    const char *Key;
    const char *Caption;
    // Default width that becomes both DefaultWidth and Width of the column info and is later
    // passed to setColumnWidth.
    int32_t Width;
    TAlignment Alignment;
};

// One-letter aliases that keep each table row on one line.
constexpr TAlignment L = taLeftJustify;
constexpr TAlignment R = taRightJustify;

// Indexed by kind, 0 (none) to 74 (status).
constexpr TBuiltInColumn kBuiltIn[] = {
    {"none", "", 0, L},
    {"name", "Name", 150, L},
    {"ext", "Format", 80, L},
    {"type", "Type", 90, L},
    {"size", "Size", 100, R},
    {"date", "Date", 135, L},
    {"path", "Path", 300, L},
    {"folder", "Folder", 90, L},
    {"numbering", "Number", 90, R},
    {"filecount_direct", "File Count Direct", 90, R},
    {"foldercount_direct", "Folder Count Direct", 90, R},
    {"filecount_all", "File Count", 90, R},
    {"foldercount_all", "Folder Count", 90, R},
    {"foldersize_direct", "Folder Size Direct", 90, R},
    {"path_length", "Path Length", 90, R},
    {"folder_level", "Folder Level", 90, R},
    {"folder_deepness", "Deepness", 90, R},
    {"volume_name", "Volume Name", 110, L},
    {"date_modified", "Modified", 135, L},
    {"date_accessed", "Accessed", 135, L},
    {"date_created", "Created", 135, L},
    {"text_encoding", "Encoding", 110, L},
    {"text_bom", "BOM", 45, L},
    {"text_encodingwithbom", "Encoding", 110, L},
    {"text_linebreaktype", "Line Break", 95, L},
    {"text_linecount", "Lines", 70, R},
    {"text_charcount", "Characters", 70, R},
    {"text_wordcount", "Words", 70, R},
    {"text_firstchars", "First Characters", 100, L},
    {"image_width", "Width", 80, R},
    {"image_height", "Height", 80, R},
    {"image_aspectratio", "Aspect Ratio", 110, R},
    {"image_colordepth", "Color Depth", 80, R},
    {"image_colorspace", "Color Space", 100, L},
    {"image_reshoriz", "Horizontal Resolution", 80, R},
    {"image_resvert", "Vertical Resolution", 80, R},
    {"image_imgcount", "Image Count", 80, R},
    {"audio_artist", "Artist", 100, L},
    {"audio_title", "Title", 120, L},
    {"audio_album", "Album", 120, L},
    {"audio_track", "Track", 60, L},
    {"audio_discnumber", "Disc Number", 60, L},
    {"audio_duration", "Duration", 70, R},
    {"audio_year", "Year", 60, L},
    {"audio_genre", "Genre", 90, L},
    {"audio_comment", "Comment", 120, L},
    {"audio_samplerate", "SampleRate", 75, R},
    {"audio_bitrate", "BitRate", 75, R},
    {"audio_channels", "Channels", 75, L},
    {"video_width", "Width", 80, R},
    {"video_height", "Height", 80, R},
    {"video_aspectratio", "Aspect Ratio", 110, R},
    {"video_duration", "Duration", 70, R},
    {"video_fps", "FPS", 60, R},
    {"video_bitrate", "BitRate", 75, R},
    {"document_author", "Author", 120, L},
    {"document_title", "Title", 120, L},
    {"document_pagecount", "Page Count", 75, R},
    {"attribute_hidden", "Hidden", 110, L},
    {"attribute_readonly", "ReadOnly", 110, L},
    {"attribute_rating", "Rating", 75, R},
    {"attribute_link", "Link", 150, L},
    {"checksum_md5", "MD5", 90, L},
    {"checksum_crc32", "CRC32", 90, L},
    {"checksum_crc32b", "CRC32B", 90, L},
    {"checksum_sha1", "SHA1", 90, L},
    {"checksum_sha224", "SHA224", 90, L},
    {"checksum_sha256", "SHA256", 90, L},
    {"checksum_sha384", "SHA384", 90, L},
    {"checksum_sha512", "SHA512", 90, L},
    {"combined_width", "Width", 80, R},
    {"combined_height", "Height", 80, R},
    {"combined_aspectratio", "Aspect Ratio", 110, R},
    {"combined_duration", "Duration", 70, R},
    {"status", "Status", 110, L},
};
// kBuiltIn is indexed directly by kind, so it must hold exactly one row for every kind from none
// through status; adding a kind without a row stops compilation here.
static_assert(std::size(kBuiltIn) == flvColStatus + 1);

// The order of ColumnInfos, which the stored column widths follow.
TIntArray builtInDefinitionOrder()
{
    // The literal list covers kinds 1 to 28 plus 74, and the ranges below cover 29 to 73, so every
    // built-in kind except none appears exactly once, 74 entries in all.
    TIntArray order = {1, 4, 5, 2, 3, 6, 14, 18, 19, 20, 17, 15, 16, 11, 12, 9, 10, 13, 7, 8,
                       74, 21, 23, 22, 24, 25, 26, 27, 28};
    // Appends an inclusive run of kinds, for example range(70, 73) pushes 70, 71, 72 and 73.
    auto range = [&order](int32_t AFirst, int32_t ALast) {
        for (int32_t kind = AFirst; kind <= ALast; ++kind)
            order.push_back(kind);
    };
    range(37, 48);
    range(49, 54);
    range(29, 36);
    range(55, 61);
    range(70, 73);
    range(62, 69);
    return order;
}

// Parses the whole of AText as a signed decimal integer: "+12" and "-3" succeed, while "", "12a"
// and values outside int32_t fail.
bool parseInt(std::string_view AText, int32_t &AValue)
{
    if (AText.empty())
        return false;
    // std::from_chars rejects a leading '+', so it is stripped first.
    if (AText.front() == '+')
        AText.remove_prefix(1);
    // An out-of-range value sets a non-zero errc, and the end check rejects trailing characters.
    const auto [end, error] = std::from_chars(AText.data(), AText.data() + AText.size(), AValue);
    return error == std::errc() && end == AText.data() + AText.size();
}

} // namespace

// Built-in kinds return their table key. Custom kinds return a three-letter prefix plus the index,
// for example flvColCustomInt with index 7 gives "int7". Any other value gives "unknown".
std::string ColumnTypeToKey(TFileListViewColumnType AKind, int32_t ACustomIndex)
{
    if (AKind >= flvColNone && AKind <= flvColStatus)
        return kBuiltIn[AKind].Key;
    switch (AKind) {
    case flvColCustomStr:
        return "str" + std::to_string(ACustomIndex);
    case flvColCustomInt:
        return "int" + std::to_string(ACustomIndex);
    case flvColCustomDynamicContent:
        return "dyn" + std::to_string(ACustomIndex);
    default:
        return "unknown";
    }
}

// Inverse of ColumnTypeToKey: resets both outputs, then tries the built-in keys, two aliases and
// finally the custom prefixes. For example "dyn12" yields flvColCustomDynamicContent with index
// 12, and "none" yields flvColNone but still returns true.
bool KeyToColumnType(std::string_view AKey, TFileListViewColumnType &AKind, int32_t &ACustomIndex)
{
    ACustomIndex = 0;
    AKind = flvColNone;
    for (int32_t kind = flvColNone; kind <= flvColStatus; ++kind)
        if (AKey == kBuiltIn[kind].Key) {
            AKind = static_cast<TFileListViewColumnType>(kind);
            return true;
        }
    // Alternate spellings for two built-in kinds whose table keys differ.
    if (AKey == "number") {
        AKind = flvColNumbering;
        return true;
    }
    if (AKey == "format") {
        AKind = flvColExt;
        return true;
    }
    // A bare "str" leaves rest empty, which parseInt rejects.
    const std::string_view prefix = AKey.substr(0, 3);
    const std::string_view rest = AKey.size() > 3 ? AKey.substr(3) : std::string_view();
    int32_t index = 0;
    if (!parseInt(rest, index))
        return false;
    // The index is stored before the prefix is checked, so "abc5" returns false with ACustomIndex
    // already set to 5.
    ACustomIndex = index;
    if (prefix == "str")
        AKind = flvColCustomStr;
    else if (prefix == "int")
        AKind = flvColCustomInt;
    else if (prefix == "dyn")
        AKind = flvColCustomDynamicContent;
    else
        return false;
    return true;
}

void DefaultColumnDescription(TFileListViewColumnType, std::string &AText)
{
    AText = "NOT IMPLEMENTED";
}

// Registers every built-in kind with custom index 0, tag 0, no editing, not selectable and not
// visible by default, in builtInDefinitionOrder. When m_columnInfos starts empty, the info indices
// follow that order.
void TFileListView::defineBuiltInColumns()
{
    for (int32_t kind : builtInDefinitionOrder()) {
        const TBuiltInColumn &column = kBuiltIn[kind];
        DefineColumnType(static_cast<TFileListViewColumnType>(kind), 0, column.Caption,
                         column.Width, 0, column.Alignment, flvEditNone, flvFormatDefault, {},
                         false, false);
    }
}

// Finds or appends the info for (AKind, ACustomIndex) and resets its settings. Redefining an
// existing column therefore overwrites its current Width and Visible with the new defaults.
// Returns the info index.
int32_t TFileListView::DefineColumnType(TFileListViewColumnType AKind, int32_t ACustomIndex,
                                        const std::string &ACaption, int32_t AWidth, int32_t ATag,
                                        TAlignment AAlignment, TFileListViewEditType AEditType,
                                        TFileListViewFormatType AFormatType,
                                        const TStrArray &ADropDownItems, bool ASelectable,
                                        bool ADefaultVisible)
{
    const int32_t index = FindColumnInfo(AKind, ACustomIndex, true);
    m_columnInfos[index].ColumnType = AKind;
    m_columnInfos[index].CustomIndex = ACustomIndex;
    SetColumnInfo(index, ACaption, AWidth, ATag, AAlignment, AEditType, AFormatType,
                  ADropDownItems, ASelectable, ADefaultVisible);
    return index;
}

// Sets each default and its current value together. Returns false without a change when AIndex is
// outside m_columnInfos.
bool TFileListView::SetColumnInfo(int32_t AIndex, const std::string &ACaption, int32_t AWidth,
                                  int32_t ATag, TAlignment AAlignment,
                                  TFileListViewEditType AEditType,
                                  TFileListViewFormatType AFormatType,
                                  const TStrArray &ADropDownItems, bool ASelectable,
                                  bool ADefaultVisible)
{
    if (AIndex < 0 || AIndex >= static_cast<int32_t>(m_columnInfos.size()))
        return false;
    TFileListViewColumnInfo &info = m_columnInfos[AIndex];
    info.Alignment = AAlignment;
    info.Caption = ACaption;
    info.DefaultWidth = AWidth;
    info.Width = AWidth;
    info.DefaultVisible = ADefaultVisible;
    info.Visible = ADefaultVisible;
    info.Tag = ATag;
    info.Selectable = ASelectable;
    info.EditType = AEditType;
    info.FormatType = AFormatType;
    info.DropDownItems = ADropDownItems;
    return true;
}

// Linear search on the pair of kind and custom index, where the first match wins. On a miss it
// returns -1, or, with ACreateIfMissing, appends a new info holding only the kind and index and
// returns its index.
int32_t TFileListView::FindColumnInfo(TFileListViewColumnType AKind, int32_t ACustomIndex,
                                      bool ACreateIfMissing)
{
    for (size_t i = 0; i < m_columnInfos.size(); ++i)
        if (m_columnInfos[i].ColumnType == AKind && m_columnInfos[i].CustomIndex == ACustomIndex)
            return static_cast<int32_t>(i);
    if (!ACreateIfMissing)
        return -1;
    TFileListViewColumnInfo info;
    info.ColumnType = AKind;
    info.CustomIndex = ACustomIndex;
    m_columnInfos.push_back(std::move(info));
    return static_cast<int32_t>(m_columnInfos.size()) - 1;
}

// Always uses custom index 0, and a kind with no info yet gets a blank one appended, so the list
// order becomes the display order. A full column update follows.
void TFileListView::SetVisibleColumnTypes(const TFileListViewColumnTypeArr &AKinds)
{
    m_visibleColumns.clear();
    for (TFileListViewColumnType kind : AKinds)
        m_visibleColumns.push_back(FindColumnInfo(kind, 0, true));
    UpdateColumns(true, true, true);
}

// Skips flvColNone arguments, so (Name, Size, None, …) shows only Name and Size.
void TFileListView::SetDefaultColumns(TFileListViewColumnType AK1, TFileListViewColumnType AK2,
                                      TFileListViewColumnType AK3, TFileListViewColumnType AK4,
                                      TFileListViewColumnType AK5, TFileListViewColumnType AK6,
                                      TFileListViewColumnType AK7, TFileListViewColumnType AK8,
                                      TFileListViewColumnType AK9)
{
    TFileListViewColumnTypeArr kinds;
    for (TFileListViewColumnType kind : {AK1, AK2, AK3, AK4, AK5, AK6, AK7, AK8, AK9})
        if (kind != flvColNone)
            kinds.push_back(kind);
    SetVisibleColumnTypes(kinds);
}

// Maps a display position to its info. On an out-of-range position it returns false with the
// outputs left at none and 0.
bool TFileListView::GetVisibleColumnType(int32_t ADisplayIndex, TFileListViewColumnType &AKind,
                                         int32_t &ACustomIndex) const
{
    AKind = flvColNone;
    ACustomIndex = 0;
    if (ADisplayIndex < 0 || ADisplayIndex >= static_cast<int32_t>(m_visibleColumns.size()))
        return false;
    const TFileListViewColumnInfo &info = m_columnInfos[m_visibleColumns[ADisplayIndex]];
    AKind = info.ColumnType;
    ACustomIndex = info.CustomIndex;
    return true;
}

// Matches on kind alone, so a visible custom column of that kind with any index counts.
bool TFileListView::IsColumnTypeVisible(TFileListViewColumnType AKind) const
{
    for (int32_t index : m_visibleColumns)
        if (m_columnInfos[index].ColumnType == AKind)
            return true;
    return false;
}

namespace {

// Builds the dialog list from selectable infos, using either the default or the current position
// and visibility. Positions outside 0 to size-1 drop the entry. stable_sort keeps ties in info
// order: positions A=2, B=0, C=0 give B, C, A.
TFileListViewColumnVisInfoArray visInfos(const TFileListViewColumnInfos &AInfos, bool ADefaults)
{
    // Entries that share a position (a new entry's is 0) keep their definition order instead
    // of hiding each other, so that no selectable column drops out of the dialog or the order.
    std::vector<std::pair<int32_t, int32_t>> placed;
    for (size_t j = 0; j < AInfos.size(); ++j) {
        if (!AInfos[j].Selectable)
            continue;
        const int32_t position = ADefaults ? AInfos[j].DefaultPosition : AInfos[j].Position;
        if (position >= 0 && position < static_cast<int32_t>(AInfos.size()))
            placed.emplace_back(position, static_cast<int32_t>(j));
    }
    std::stable_sort(placed.begin(), placed.end(),
                     [](const auto &A, const auto &B) { return A.first < B.first; });
    TFileListViewColumnVisInfoArray list;
    for (const auto &[position, index] : placed)
        list.push_back({index, ADefaults ? AInfos[index].DefaultVisible : AInfos[index].Visible});
    return list;
}

} // namespace

void TFileListView::GetColumnVisInfos(TFileListViewColumnVisInfoArray &AList) const
{
    AList = visInfos(m_columnInfos, false);
}

void TFileListView::GetDefaultColumnVisInfos(TFileListViewColumnVisInfoArray &AList) const
{
    AList = visInfos(m_columnInfos, true);
}

// Rebuilds m_columnOrder with every valid index in list order and m_visibleColumns with the
// visible ones, and writes back Visible and Position. Entries with invalid indices are skipped but
// still use up a position number.
void TFileListView::SetColumnVisInfos(bool AUpdateNow, bool AStartReading,
                                      const TFileListViewColumnVisInfoArray &AList)
{
    m_columnOrder.clear();
    m_visibleColumns.clear();
    for (size_t p = 0; p < AList.size(); ++p) {
        const int32_t index = AList[p].ColumnIndex;
        if (index < 0 || index >= static_cast<int32_t>(m_columnInfos.size()))
            continue;
        m_columnOrder.push_back(index);
        m_columnInfos[index].Visible = AList[p].Visible;
        m_columnInfos[index].Position = static_cast<int32_t>(p);
        if (AList[p].Visible)
            m_visibleColumns.push_back(index);
    }
    if (AUpdateNow)
        UpdateColumns(true, true, true);
    // Turns on each reader kind set in a visible column's ReadOutKindsOfColumn mask, plus folder
    // info where needed. setReadOut starts a reader only when its flag was off.
    if (AStartReading) {
        for (int32_t index : m_visibleColumns) {
            const TFileListViewColumnType kind = m_columnInfos[index].ColumnType;
            const uint32_t kinds = ReadOutKindsOfColumn(kind);
            for (int32_t k = 0; k < kFileListViewReadOutKindCount; ++k)
                if (kinds & (1u << k))
                    setReadOut(static_cast<TFileListViewReadOutKind>(k), true);
            if (ColumnNeedsFolderInfo(kind))
                SetReadOutFolderInfo(true);
        }
    }
}

// Brings the model and header in line with m_visibleColumns. ASyncCount adjusts the column count,
// ASetWidths applies widths, either fixed or scaled to the widget, and ASetCaptions refreshes
// header data.
void TFileListView::UpdateColumns(bool ASetCaptions, bool ASetWidths, bool ASyncCount)
{
    // While ColumnUpdateLock is set the call is dropped, not deferred, so the caller must repeat
    // it afterwards.
    if (ColumnUpdateLock)
        return;
    const int32_t visible = static_cast<int32_t>(m_visibleColumns.size());
    const int32_t shown = model()->columnCount();
    // Only columns beyond the old count get their widths here, and only when the width pass below
    // is switched off.
    if (ASyncCount && visible != shown) {
        syncColumnCount(visible);
        // Columns just added get what the general pass below leaves out.
        for (int32_t j = shown; j < visible && !ASetWidths; ++j)
            setColumnWidth(j, m_columnInfos[m_visibleColumns[j]].Width);
    }
    // The model may end up with fewer columns than requested, so the loops never index past what
    // it holds.
    const int32_t count = std::min<int32_t>(visible, model()->columnCount());
    int64_t sum = 0;
    for (int32_t i = 0; i < count && ASetWidths; ++i) {
        const TFileListViewColumnInfo &info = m_columnInfos[m_visibleColumns[i]];
        if (m_columnAutoSize)
            sum += info.Width;
        else
            setColumnWidth(i, info.Width);
    }
    // Scales stored widths to fill width() minus 25: widths 150, 100 and 250 (sum 500) in a
    // 275-pixel view give factor 2 and columns 75, 50 and 125. If that space is zero or less, no
    // widths are set.
    if (ASetWidths && m_columnAutoSize && sum > 0) {
        const int32_t avail = width() - 25;
        if (avail > 0) {
            const double factor = static_cast<double>(sum) / avail;
            for (int32_t i = 0; i < count; ++i)
                setColumnWidth(i, static_cast<int>(
                                      std::floor(m_columnInfos[m_visibleColumns[i]].Width / factor)));
        }
    }
    // Captions and alignments come from the infos whenever the header repaints.
    if (count > 0 && (ASetCaptions || ASyncCount))
        emit model()->headerDataChanged(Qt::Horizontal, 0, count - 1);
    viewport()->update();
    header()->viewport()->update();
    // Each update restarts the checksum reader while checksums are enabled.
    if (ReadOutCheckSums())
        StartReader(flvReadOutCheckSum);
}

// Changes only an existing info, with no creation, and refreshes captions without touching widths
// or the column count.
void TFileListView::SetColumnCaption(TFileListViewColumnType AKind, int32_t ACustomIndex,
                                     const std::string &ACaption)
{
    const int32_t index = FindColumnInfo(AKind, ACustomIndex, false);
    if (index < 0)
        return;
    m_columnInfos[index].Caption = ACaption;
    UpdateColumns(true, false, false);
}

// Reapplies widths so that switching off auto-size restores the stored Width values.
void TFileListView::SetColumnAutoSize(bool AValue)
{
    m_columnAutoSize = AValue;
    UpdateColumns(false, true, false);
}

// Acts only on a change, and only switching on starts a reader; switching off just clears the
// flag.
void TFileListView::setReadOut(TFileListViewReadOutKind AKind, bool AValue)
{
    if (m_readOut[AKind] == AValue)
        return;
    m_readOut[AKind] = AValue;
    if (AValue)
        StartReader(AKind);
}

// Unlike setReadOut, there is no change check, so each call with true starts the volume reader
// again.
void TFileListView::SetReadOutVolumeInfo(bool AValue)
{
    m_readOut[flvReadOutVolume] = AValue;
    if (AValue)
        StartReader(flvReadOutVolume);
}

// Each call with true runs ReadFolderInfos again, even when the flag was already set.
void TFileListView::SetReadOutFolderInfo(bool AValue)
{
    m_readOutFolderInfo = AValue;
    if (AValue)
        ReadFolderInfos();
}

} // namespace zarnic
