#pragma once

#include "base/BoxedArray.h"
#include "base/HashIndexTable.h"
#include "base/QRLBasic.h"
#include "base/QRLTypes.h"
#include "base/SegmentedArray.h"
#include "controls/FlatTableView.h"
#include "controls/GraphicsTypes.h"
#include "fileinfo/QRLAudioInfoConsts.h"
#include "filelist/FileListViewColumns.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_set>
#include <utility>
#include <vector>

#include <QPointer>

class QAbstractButton;
class QAction;
class QComboBox;
class QDialog;
class QItemSelection;
class QLineEdit;
class QMenu;

namespace zarnic {

class TBloomFilter;
class TFileExtensionFilterObj;
class TFileNameFilterObj;
class TFileSizeFilterObj;
class TSysIconsImageList;
class TClipboard;
class TShellOpen;
class TFileSearchProgressObj;
class TFileFinderObj;
class TVirtualListView;
class TDocINI;

namespace detail {
class FileListViewModel;
class FileListReader;
struct FileListReaderDeleter
{
    void operator()(FileListReader *AReader) const;
};
}

// ---- Detail kinds and records ----

enum TFileListViewReadOutKind : int32_t {
    flvReadOutAudio,
    flvReadOutVideo,
    flvReadOutImage,
    flvReadOutText,
    flvReadOutDocument,
    flvReadOutAttribute,
    flvReadOutVolume,
    flvReadOutCheckSum
};
inline constexpr int32_t kFileListViewReadOutKindCount = 8;

struct TFileListViewAudioInfo
{
    bool IsRead = false;
    std::string Artist;
    std::string Title;
    std::string Album;
    std::string Track;
    std::string DiscNumber;
    std::string Year;
    std::string Genre;
    std::string Comment;
    TAudioInfoChannels Channels = aicUnknown;
    int32_t SampleRate = 0;
    int32_t BitRate = 0;
    double Duration = 0.0;
    std::string FileName;
};

struct TFileListViewVideoInfo
{
    bool IsRead = false;
    int32_t Width = 0;
    int32_t Height = 0;
    double Duration = 0.0;
    double AspectRatio = 0.0;
    double FramesPerSecond = 0.0;
    int32_t BitRate = 0;
    std::string FileName;
};

struct TFileListViewImageInfo
{
    bool IsRead = false;
    int32_t Width = 0;
    int32_t Height = 0;
    double AspectRatio = 0.0;
    int32_t ColorDepth = 0;
    std::string ColorSpace = "Unknown";
    int32_t ImageCount = 1;
    int32_t ResolutionHoriz = 0;
    int32_t ResolutionVert = 0;
    // 0 none, 1 per inch, 2 per centimetre.
    int32_t ResolutionUnit = 0;
    std::string FileName;
};

struct TFileListViewTextInfo
{
    bool IsRead = false;
    uint32_t Encoding = 0;
    uint32_t LineBreak = 0;
    int32_t LineCount = 0;
    int32_t CharCount = 0;
    int32_t WordCount = 0;
    bool HasBOM = false;
    std::string FirstChars;
    std::string FileName;
};

struct TFileListViewDocumentInfo
{
    bool IsRead = false;
    int32_t PageCount = 0;
    std::string Author;
    std::string Title;
    std::string FileName;
};

struct TFileListViewAttributeInfo
{
    bool IsRead = false;
    std::string Link;
    int32_t Rating = 0;
    std::string FileName;
    // Only the attribute reader's batch uses it: the list record the entry fills.
    int32_t TargetIndex = 0;
};

struct TFileListViewVolumeInfo
{
    bool IsRead = false;
    std::string FileName;
    std::string VolumeName;
};

struct TFileListViewFolderInfo
{
    int32_t FileCountAll = 0;
    int32_t FileCountDirect = 0;
    int32_t FolderCountAll = 0;
    int32_t FolderCountDirect = 0;
    int32_t FolderDeepness = 0;
    int64_t FolderSizeDirect = 0;
};

// One text per checksum slot; an empty slot was not computed.
inline constexpr int32_t kCheckSumSlotCount = 8;
using TFileListViewCheckSumInfo = std::array<std::string, kCheckSumSlotCount>;
using TFileListViewCheckSumInfoArray = std::vector<TFileListViewCheckSumInfo>;

// The column kind, the slot and the hash algorithm id of each checksum.
struct TFileListViewCheckSumSlot
{
    TFileListViewColumnType ColumnType;
    int32_t AlgorithmId;
};
inline constexpr std::array<TFileListViewCheckSumSlot, kCheckSumSlotCount> kCheckSumSlots{{
    {flvColCheckSumMD5, 5003},
    {flvColCheckSumCRC32, 2001},
    {flvColCheckSumCRC32B, 2002},
    {flvColCheckSumSHA1, 7001},
    {flvColCheckSumSHA2_224, 7002},
    {flvColCheckSumSHA2_256, 7003},
    {flvColCheckSumSHA2_384, 7004},
    {flvColCheckSumSHA2_512, 7005},
}};
// -1 for a kind that is no checksum column.
int32_t CheckSumSlotOfColumn(TFileListViewColumnType AKind);

// The threaded detail kind whose reading a column needs, one bit per kind (bit = kind number);
// the folder statistics and the combined columns may need several or none.
uint32_t ReadOutKindsOfColumn(TFileListViewColumnType AKind);
bool ColumnNeedsFolderInfo(TFileListViewColumnType AKind);

// Reader work lists
struct TFileListViewThreadFileRec
{
    std::string FileName;
    // The detail record to fill.
    int32_t Index = 0;
};
using TFileListViewThreadFileList = std::vector<TFileListViewThreadFileRec>;

struct TFileListViewCheckSumTempInfo
{
    TFileListViewCheckSumInfo CheckSums;
    std::string FileName;
    int32_t Index = 0;
    bool Done = false;
    // One bit per slot whose file could not be hashed.
    uint8_t Failed = 0;
};
using TFileListViewCheckSumTempInfoArray = std::vector<TFileListViewCheckSumTempInfo>;

// ---- Entries ----

// Fields grouped by size, so that the record carries no padding.
struct TFileListViewItem
{
    std::string Name;
    std::string FileName;
    std::string FileExt;
    std::string BaseDir;
    // Boxed: only custom columns use them, and an empty box costs one pointer.
    TBoxedArray<std::string> CustomStrValues;
    TBoxedArray<int64_t> CustomIntValues;
    int64_t FileSize = 0;
    double FileDate = 0.0;
    double DateCreated = 0.0;
    double DateAccessed = 0.0;
    double DateModified = 0.0;
    int32_t ItemID = 0;
    int32_t PathLength = 0;
    int32_t FolderLevel = 0;
    int32_t IconIndex = -1;
    int32_t FolderInfoIndex = -1;
    int32_t VolumeInfoIndex = -1;
    int32_t TextInfoIndex = -1;
    int32_t AudioInfoIndex = -1;
    int32_t VideoInfoIndex = -1;
    int32_t ImageInfoIndex = -1;
    int32_t DocumentInfoIndex = -1;
    int32_t AttributeInfoIndex = -1;
    int32_t CheckSumInfoIndex = -1;
    int32_t FileCategory = 0;
    int32_t Status = 0;
    bool IsHidden = false;
    bool IsReadOnly = false;
    bool IsFolder = false;
    bool CheckMark = false;
};
// Kept in segments: adding never moves the entries already there, so the window does not stall
// on a regrowth of hundreds of megabytes.
using TFileListViewItems = TSegmentedArray<TFileListViewItem>;

// ---- Texts ----

// The English texts a new list starts with (some stay empty until a language is applied).
TFileListViewStrRes DefaultFileListViewTexts();
TStrArray DefaultFileListViewStatusTexts();
// The global text that a language puts into text k; -1 for the texts no language sets.
int32_t FileListViewLanguageTextNumber(int32_t AField);

// The date cells' format: the short date and long time formats (minutes written "nn") in lower
// case, with day, month and year widened to "dd", "mm" and "yyyy".
std::string FileListDateFormat(std::string_view AShortDateFormat, std::string_view ALongTimeFormat);

// ADateTime counts days from 30 December 1899; AFormat uses d, m, y, h, n (minutes) and s,
// one letter for the shortest form, two for two digits, "yyyy" for the full year; "ampm" (the
// locale's AM/PM text), "am/pm" or "a/p" put the hours on the 12-hour clock; text in quotes is
// copied as it stands.
std::string FormatFileListDate(double ADateTime, std::string_view AFormat);
// The Julian day number of that day 0.
inline constexpr int64_t kJulianDayOfDateZero = 2415019;

// ---- The list ----

// One condition of the row filter.
struct TFileListViewFilterRec
{
    int32_t ColumnType = flvColNone;
    int32_t Reserved1 = 0;
    std::string Text;
    int32_t Reserved2 = 0;
    // 0 equal, 1 contains, 2 starts with, 3 regular expression over the whole value; any other
    // value matches everything.
    int32_t Mode = 0;
    bool IgnoreCase = false;
    // Not 0: the condition is skipped.
    int32_t Disabled = 0;
};
using TFileListViewFilterArray = std::vector<TFileListViewFilterRec>;

// Display options the owner sets once; the list only reads them.
struct TFileListViewExportFormatInfo
{
    int32_t FolderIndex = -1;
    bool EncodingWithBOM = false;
    int32_t FirstCharsCount = 60;
    // Media cells
    int32_t ImageAspectRatioMode = 0;
    bool ColorDepthWithUnit = false;
    int32_t ColorDepthMode = 0;
    bool ResHorizWithUnit = false;
    int32_t ResHorizMode = 0;
    bool ResVertWithUnit = false;
    int32_t ResVertMode = 0;
    bool SampleRateWithUnit = true;
    bool AudioBitRateWithUnit = true;
    bool TrackNumberOnly = false;
    std::string AudioDurationFormat = "H:Mm:ss";
    int32_t VideoAspectRatioMode = 0;
    std::string VideoDurationFormat = "H:Mm:ss";
    bool VideoBitRateWithUnit = false;
    int32_t CombinedAspectRatioMode = 0;
    std::string CombinedDurationFormat = "H:Mm:ss";
};

// What a row shows: the first visible column's text, the texts of the others, icon and check.
struct TFileListViewRowTexts
{
    int32_t ImageIndex = -1;
    std::string Caption;
    TStrArray SubItems;
    bool Checked = false;
};

struct TFileListViewReadingOutStatusInfoRec
{
    std::string Caption;
    int32_t FileCurrent = 0;
    int32_t FileCount = 0;
};
using TFileListViewReadingOutStatusInfoArray = std::vector<TFileListViewReadingOutStatusInfoRec>;

// ---- Cell editing, popup menu and bound controls ----

// The cell an editor belongs to; the blank cell has -1 indexes and no row.
struct TFileListViewCellInfo
{
    int32_t ItemID = -1;
    int32_t ColumnID = -1;
    int32_t ItemIndex = -1;
    int32_t ColumnIndex = -1;
    int32_t ColumnInfoIndex = -1;
    // The view row, -1 for none (the list item of the row).
    int32_t ListItem = -1;
    TFileListViewColumnType ColumnType = flvColNone;
    TFileListViewEditType EditType = flvEditNone;
    TFileListViewFormatType FormatType = flvFormatDefault;
    std::string Text;
};

struct TFileListViewPopUpCustomItemRec
{
    int32_t ID = 0;
    std::string Caption;
    // Above 0: the caption is this global text on every language change.
    int32_t TextNumber = 0;
    // 0 at the top of the menu, 1 at the bottom; other values are not shown.
    int32_t Position = 0;
    bool NeedsSelection = false;
    bool NeedsEntries = false;
};
using TFileListViewPopUpCustomItemArray = std::vector<TFileListViewPopUpCustomItemRec>;

// The "none" value of cell editing: the edit is dropped.
inline const std::string kFileListViewNoValue(1, '\0');

std::string SortTypeToStr(TFileListViewSortType AValue);
// Exact; every unknown text gives natural.
TFileListViewSortType StrToSortType(std::string_view AText);

class TFileListView : public TFlatTableView, public IFileListViewColumnsHost
{
    Q_OBJECT
public:
    // AClipboard takes the file lists and paths that the copy commands put there. AShellOpen
    // opens the entries and their folders (open commands, double click); a list made without
    // one opens them through OpenWithAssociatedProgram.
    explicit TFileListView(TClipboard &AClipboard, QWidget *AOwner = nullptr);
    TFileListView(TClipboard &AClipboard, TShellOpen &AShellOpen, QWidget *AOwner = nullptr);
    ~TFileListView() override;
    TFileListView(const TFileListView &) = delete;
    TFileListView &operator=(const TFileListView &) = delete;

    // Construction and life
    void DisableThreads() { UseThreads = false; }
    int32_t ItemCount() const { return static_cast<int32_t>(Items.size()); }
    bool NoReaderRunning() const;

    // Removing
    void RemoveSelected() { RemoveItems(false); }
    void RemoveNotSelected() { RemoveItems(true); }
    void RemoveAll();
    void RemoveItem(int32_t AIndex);
    void RemoveNonexistent();
    void RemoveBinaryFiles();
    void RemoveByStatus(int32_t AStatus, bool AWithStatus);

    // Opening and copying (the selected rows, in row order)
    void OpenSelected();
    std::string GetContainingFolder(int32_t AIndex) const;
    void OpenContainingFolders();
    void CopySelectedFilesToClipboard();
    void CopySelectedPathsToClipboard();
    void ShowFileProperties(int32_t AIndex);
    void ShowSelectedFileProperties();

    // Adding. AddPath returns the new entry's index, -1 when none was added.
    int64_t AddPath(const std::string &APath, bool ADoAddingDone);
    void AddPathList(const TStrArray &APaths, bool ADoAddingDone);
    void SearchFolder(const std::string &AFolder);
    void SearchFolderEx(const std::string &AFolder, bool ARecursive, bool ADoAddingDone);
    void BeginAdding();
    void EndAdding();
    void AddingDone();
    bool IsInList(const std::string &APath);
    int32_t AddFolderInfo(const TFileListViewFolderInfo &AInfo);
    // The filter settings applied to entries already in the list (the size filter is not).
    bool ItemPassesFilters(int32_t AIndex);
    bool AnyItemFailsFilters();
    void RemoveFilteredOut();
    int32_t ActiveFilterCount() const;
    void NotifyFilterChange();
    // Adding dialogs (ShowAddFilesDialog and ShowAddFolderDialogAndAdd stand with the commands)
    void ShowAddFolderDialog(bool AAddAfterwards);

    // Row filter and helpers. An entry shows while the filter is on when any applied condition
    // of RowFilters matches it.
    void ApplyFilter();
    void SetFilterOn(bool AValue);
    void GetSelectedFileNames(TStrArray &APaths) const;
    bool HasBinaryEntries() const;
    void GetDistinctExtensions(bool ASorted, TStrArray &AList) const;
    // Sorted by name, "other" last.
    void GetDistinctCategories(bool ASorted, TIntStrArray &AList) const;
    void StoreColumnWidths();
    void StoreColumnVisibility();
    // Bulk changes: the rows and the adding-done step follow once, at the end.
    void BeginListUpdate();
    void EndListUpdate();
    // Cuts the list to the first AValue entries; 0 is no limit.
    void SetFileLimit(int32_t AValue);

    // Cell texts
    bool FillListItem(int32_t ARow, TFileListViewRowTexts &ARowTexts) const;
    std::string CellText(int32_t AIndex, const TFileListViewColumnInfo &AColumn) const;
    std::string RowCellText(int32_t ARow, int32_t ASection) const;
    // The entry a row shows, -1 for no entry.
    int32_t ItemIndexOfRow(int32_t ARow) const;
    std::string GetCategoryName(int32_t ACategory, bool APlural) const;
    std::string GetStatusText(int32_t AStatus) const;

    // Bookkeeping
    void UpdateItemCount();
    void AfterDeletion();
    void MoveItem(int32_t AFrom, int32_t ATo);

    // Columns
    int32_t DefineColumnType(TFileListViewColumnType AKind, int32_t ACustomIndex,
                             const std::string &ACaption, int32_t AWidth, int32_t ATag,
                             TAlignment AAlignment, TFileListViewEditType AEditType,
                             TFileListViewFormatType AFormatType, const TStrArray &ADropDownItems,
                             bool ASelectable, bool ADefaultVisible);
    bool SetColumnInfo(int32_t AIndex, const std::string &ACaption, int32_t AWidth, int32_t ATag,
                       TAlignment AAlignment, TFileListViewEditType AEditType,
                       TFileListViewFormatType AFormatType, const TStrArray &ADropDownItems,
                       bool ASelectable, bool ADefaultVisible);
    int32_t FindColumnInfo(TFileListViewColumnType AKind, int32_t ACustomIndex, bool ACreateIfMissing);
    void SetVisibleColumnTypes(const TFileListViewColumnTypeArr &AKinds);
    void SetDefaultColumns(TFileListViewColumnType AK1, TFileListViewColumnType AK2 = flvColNone,
                           TFileListViewColumnType AK3 = flvColNone,
                           TFileListViewColumnType AK4 = flvColNone,
                           TFileListViewColumnType AK5 = flvColNone,
                           TFileListViewColumnType AK6 = flvColNone,
                           TFileListViewColumnType AK7 = flvColNone,
                           TFileListViewColumnType AK8 = flvColNone,
                           TFileListViewColumnType AK9 = flvColNone);
    bool GetVisibleColumnType(int32_t ADisplayIndex, TFileListViewColumnType &AKind,
                              int32_t &ACustomIndex) const;
    bool IsColumnTypeVisible(TFileListViewColumnType AKind) const;
    void GetColumnVisInfos(TFileListViewColumnVisInfoArray &AList) const;
    void GetDefaultColumnVisInfos(TFileListViewColumnVisInfoArray &AList) const override;
    void SetColumnVisInfos(bool AUpdateNow, bool AStartReading,
                           const TFileListViewColumnVisInfoArray &AList);
    void UpdateColumns(bool ASetCaptions, bool ASetWidths, bool ASyncCount);
    // Finds the kind's entry without creating it.
    void SetColumnCaption(TFileListViewColumnType AKind, int32_t ACustomIndex,
                          const std::string &ACaption);

    const TFileListViewColumnInfos &ColumnInfos() const override { return m_columnInfos; }
    const TFileListViewColumnDescriptionFunc &ColumnDescription() const override
    {
        return ColumnDescriptionFunc;
    }
    const TFileListViewStrRes &ListTexts() const override { return Texts; }
    // Takes the texts of the current language; a plain list keeps the texts it was given.
    virtual void SetLanguage() {}
    const TIntArray &VisibleColumns() const { return m_visibleColumns; }
    const TIntArray &ColumnOrder() const { return m_columnOrder; }
    bool ColumnAutoSize() const { return m_columnAutoSize; }
    void SetColumnAutoSize(bool AValue);

    // Detail reading switches
    bool ReadOutAudioInfo() const { return m_readOut[flvReadOutAudio]; }
    bool ReadOutVideoInfo() const { return m_readOut[flvReadOutVideo]; }
    bool ReadOutImageInfo() const { return m_readOut[flvReadOutImage]; }
    bool ReadOutTextInfo() const { return m_readOut[flvReadOutText]; }
    bool ReadOutDocumentInfo() const { return m_readOut[flvReadOutDocument]; }
    bool ReadOutAttributes() const { return m_readOut[flvReadOutAttribute]; }
    bool ReadOutVolumeInfo() const { return m_readOut[flvReadOutVolume]; }
    bool ReadOutCheckSums() const { return m_readOut[flvReadOutCheckSum]; }
    bool ReadOutFolderInfo() const { return m_readOutFolderInfo; }
    void SetReadOutAudioInfo(bool AValue) { setReadOut(flvReadOutAudio, AValue); }
    void SetReadOutVideoInfo(bool AValue) { setReadOut(flvReadOutVideo, AValue); }
    void SetReadOutImageInfo(bool AValue) { setReadOut(flvReadOutImage, AValue); }
    void SetReadOutTextInfo(bool AValue) { setReadOut(flvReadOutText, AValue); }
    void SetReadOutDocumentInfo(bool AValue) { setReadOut(flvReadOutDocument, AValue); }
    void SetReadOutAttributes(bool AValue) { setReadOut(flvReadOutAttribute, AValue); }
    void SetReadOutCheckSums(bool AValue) { setReadOut(flvReadOutCheckSum, AValue); }
    void SetReadOutVolumeInfo(bool AValue);
    void SetReadOutFolderInfo(bool AValue);

    bool AllowItemRearranging() const { return m_allowItemRearranging; }
    void SetAllowItemRearranging(bool AValue);
    bool ShowFileIcons() const { return m_showFileIcons; }
    void SetShowFileIcons(bool AValue);

    TFileExtensionFilterObj &FileExtensionFilter() { return *m_fileExtensionFilter; }
    TFileNameFilterObj &FileNameFilter() { return *m_fileNameFilter; }
    TFileSizeFilterObj &FileSizeFilter() { return *m_fileSizeFilter; }
    TSysIconsImageList &SysIcons() { return *m_sysIcons; }
    TBloomFilter &BloomFilter() { return *m_bloomFilter; }

    // Published settings, with their defaults.
    bool AddFiles = true;
    bool AddFolders = false;
    bool AddFilesFromFolders = true;
    bool AddHiddenFiles = false;
    bool AddOnlyTextFiles = false;
    bool AddOnlyTextFilesDefault = false;
    bool AddOnlyBinaryFiles = false;
    bool AddOnlyBinaryFilesDefault = false;
    bool ApplyFilterForSingleFiles = false;
    bool SearchSubDirectories = true;
    bool SaveBaseDir = false;
    bool FilterOn = false;
    int32_t FileLimit = 0;
    bool RemoveFilesToEnsureFileLimit = false;
    bool CollectFilesRemoved = false;
    bool AllowDublicates = true;
    bool AllowSortingColumnHeaders = true;
    bool AllowDelKey = true;
    bool AllowColumnCustomization = false;
    bool AllowColumnSortAlgoSettings = true;
    bool AllowColumnAutoSortSettings = true;
    bool AllowFileListExport = true;
    bool AllowFileListImport = true;
    TFileListViewColumnType AutoSortColumn = flvColNone;
    int32_t AutoSortIndex = 0;
    TSortingOrderType AutoSortOrder = soAscending;
    bool AutoItemIDs = false;
    bool AutoItemIDResetOnDeletion = false;
    TAlwaysNeverAskOption UpdateFileListAfterFilterChange = anaOptAsk;
    bool OpenFileOnDoubleClick = true;
    bool ShowFileSearchProgressDialog = true;
    bool ShowStandardPopUpMenu = false;
    bool ShowPopUpMenuFileAddingOptions = true;
    bool ShowPopUpMenuOpenFile = true;
    bool ShowPopUpMenuRemoveBinaryFiles = false;
    bool ShowFilterOptOnlyTextFiles = false;
    bool ShowFilterOptOnlyBinaryFiles = false;
    bool ShowFilterFileType = false;
    bool ShowEncodingAlternatives = false;
    TFileListViewSortType SortType = flvSortTypeNatural;
    bool SortStable = true;
    bool SortIgnoreCase = true;
    TSizeType FileSizeType = sizeTypeBestUnit;
    int32_t FileSizeDecimalPlaces = 3;
    bool FileSizeIncludeUnit = true;
    std::string DateFormat;
    TFileListViewColumnTypeIndexRecArr ExportColumns;
    TFileListViewExportFormatInfo ExportFormat;
    std::string FileListExportExt = "filelist";
    bool ReadOutDates = false;
    bool UseThreads = true;
    // At most this many files per slice of a reader's start (0: only the slice's time limit).
    int32_t ReaderStartSliceLimit = 0;
    bool Checkboxes = false;

    // Events (AIndex: the entry's index in Items, AID its ItemID, AFileName its FileName; ARow
    // is the row that shows the entry).
    std::function<void(QObject *Sender, int32_t ARow, bool ASelected, int32_t AIndex, int32_t AID,
                       const std::string &AFileName)>
        OnSelectFileListItem;
    std::function<void(QObject *Sender, int32_t ARow, bool AChecked, int32_t AIndex, int32_t AID,
                       const std::string &AFileName)>
        OnCheckItem;
    std::function<void(QObject *Sender, int32_t AIndex, const std::string &AFileName, int32_t &AID,
                       TStrArray &ACustomStrColumns, TInt64Array &ACustomIntColumns)>
        OnFetchCustomColumnContent;
    std::function<void(QObject *Sender, int32_t AIndex, int32_t AFetchID,
                       const std::string &AFileName, int32_t &AID, std::string &AContent)>
        OnFetchDynamicColumnContent;
    std::function<void(QObject *Sender, int32_t ANumberOfFilters)> OnFilterChange;
    std::function<void(QObject *Sender)> OnCellChangeDone;
    std::function<void(QObject *Sender)> OnSortingDone;
    std::function<void(QObject *Sender)> OnRearrangingDone;
    std::function<void(QObject *Sender, const std::string &AFileName, int32_t AExpectedIndex,
                       bool AIsFolder, bool &ACanAdd)>
        OnCanAdd;
    std::function<void(QObject *Sender, const TIntArray &ARecentlyAddedItems)> OnAddingDone;
    std::function<void(QObject *Sender, int32_t ARow, int32_t AIndex, int32_t AID,
                       const std::string &AFileName)>
        OnDblClickItem;
    std::function<void(QObject *Sender, int32_t APopUpItemID, int32_t ARow, int32_t AIndex,
                       int32_t AID, const std::string &AFileName)>
        OnPopUpClick;
    std::function<void(QObject *Sender, int32_t ARow, int32_t AIndex, int32_t AID,
                       bool &ACanDelete)>
        OnDeleteItem;
    std::function<void(QObject *Sender)> OnDeletionDone;
    std::function<void(QObject *Sender)> OnReadingOutDone;
    std::function<void(QObject *Sender, int32_t AFileCurrent, int32_t AFileCount,
                       const TFileListViewReadingOutStatusInfoArray &AStatusInfoArr)>
        OnReadingOutStatus;

    // The list's data, addressed by the other parts of the list.
    TFileListViewItems Items;
    std::vector<TFileListViewFolderInfo> FolderInfos;
    std::vector<TFileListViewVolumeInfo> VolumeInfos;
    std::vector<TFileListViewTextInfo> TextInfos;
    std::vector<TFileListViewAudioInfo> AudioInfos;
    std::vector<TFileListViewImageInfo> ImageInfos;
    std::vector<TFileListViewVideoInfo> VideoInfos;
    std::vector<TFileListViewDocumentInfo> DocumentInfos;
    std::vector<TFileListViewAttributeInfo> AttributeInfos;
    TFileListViewCheckSumInfoArray CheckSumInfos;
    TIntArray FilteredRows;
    TFileListViewFilterArray RowFilters;
    bool RowFilterSuspended = false;
    TStrArray RemovedFiles;
    TIntArray AddedIndexes;
    int32_t BloomThreshold = 3500;
    std::string InitialDirSearch;
    int32_t CustomStrColumnCount = 0;
    int32_t CustomIntColumnCount = 0;
    int32_t NextItemID = 1;
    int32_t CountRefusedFormat = 0;
    int32_t CountRefusedFilter = 0;
    int32_t CountRefusedLimit = 0;
    int32_t CountDuplicates = 0;
    // Paths that did not exist or could not be read; like the refusal counters it is only
    // counted, never reported by the list (a host reads it in OnAddingDone).
    int32_t CountSkipped = 0;
    bool BatchAdding = false;
    bool FolderSearchRunning = false;
    // The folder being searched.
    std::string BaseDir;
    // The folder search's window while a search (or a batch of them) runs.
    TFileSearchProgressObj *SearchProgress = nullptr;
    bool ColumnUpdateLock = false;
    bool ListUpdating = false;
    TFileListViewColumnDescriptionFunc ColumnDescriptionFunc = DefaultColumnDescription;
    TStrArray StatusTexts;
    TFileListViewStrRes Texts;

    // Reader state per threaded kind; the readers themselves set running.
    std::array<bool, kFileListViewReadOutKindCount> ReaderRunning{};
    std::array<bool, kFileListViewReadOutKindCount> ReaderRequested{};
    std::array<bool, kFileListViewReadOutKindCount> ReaderRestart{};

    // The header text and alignment of a shown column (the model asks).
    QVariant HeaderData(int ASection, int ARole) const;

    // Filter options, columns and list information dialogs
    void ShowFilterOptionsDialog();
    void AskRemoveFilteredOut();
    void ShowColumnsDialog();
    void ShowListInformation();
    TClipboard &Clipboard() { return m_clipboard; }

    // Row selection and rearranging by drag and drop. ARow is a row of the control; a drag is
    // accepted only from this list itself, and AX, AY are viewport coordinates.
    void ListItemSelected(QObject *Sender, int32_t ARow, bool ASelected);
    bool ListDragOver(const QObject *Source) const;
    void ListDragDrop(const QObject *Source, int32_t AX, int32_t AY);

    // Detail read-out. FromStart False looks only at the unread entries at the end of the list.
    void StartReadOutAudioInfo(bool AFromStart) { startReadOut(flvReadOutAudio, AFromStart); }
    void StartReadOutVideoInfo(bool AFromStart) { startReadOut(flvReadOutVideo, AFromStart); }
    void StartReadOutImageInfo(bool AFromStart) { startReadOut(flvReadOutImage, AFromStart); }
    void StartReadOutTextInfo(bool AFromStart) { startReadOut(flvReadOutText, AFromStart); }
    void StartReadOutDocumentInfo(bool AFromStart) { startReadOut(flvReadOutDocument, AFromStart); }
    void StartReadOutAttributes(bool AFromStart) { startReadOut(flvReadOutAttribute, AFromStart); }
    void StartReadOutVolumeInfo(bool AFromStart) { startReadOut(flvReadOutVolume, AFromStart); }
    void StartReadOutCheckSums(bool AFromStart) { startReadOut(flvReadOutCheckSum, AFromStart); }
    // Fill record AIndex of the kind, or a new one when AIndex is not in the array; return its
    // index. Placeholders while the kind is off or read by threads, else read at once.
    int32_t ReadAudioInfoRecord(const std::string &AFileName, int32_t AIndex);
    int32_t ReadVideoInfoRecord(const std::string &AFileName, int32_t AIndex);
    int32_t ReadImageInfoRecord(const std::string &AFileName, int32_t AIndex);
    int32_t ReadDocumentInfoRecord(const std::string &AFileName, int32_t AIndex);
    int32_t ReadAttributeInfoRecord(const std::string &AFileName, int32_t AIndex);
    int32_t ReadTextInfoRecord(const std::string &AFileName, int32_t AIndex);
    int32_t ReadVolumeInfoRecord(const std::string &AFileName, int32_t AIndex);
    void ReadOutFolderInfos();
    void UpdateReadOutSwitches();
    void ReadingOutFinished();
    void ReportReadingOutStatus();
    int32_t AppendThreadFile(TFileListViewThreadFileList &AList, const std::string &AFileName,
                             int32_t AItemIndex);
    // Per kind: FileCurrent is the position in the reader's file list of the file read last.
    std::array<TFileListViewReadingOutStatusInfoRec, kFileListViewReadOutKindCount> ReaderStatus{};
    // Counts every emptying of the detail arrays; results of readers started before are dropped.
    uint64_t DetailGeneration() const { return m_detailGeneration; }
    // The switches as the list was loaded; UpdateReadOutSwitches starts from them.
    std::array<bool, kFileListViewReadOutKindCount> ReadOutAsLoaded{};
    bool ReadOutFolderInfoAsLoaded = true;

    // Sorting
    void SortByColumn(TFileListViewColumnType AKind, int32_t ACustomIndex, bool ADescending);
    void SortAscending(TFileListViewColumnType AKind, int32_t ACustomIndex)
    {
        SortByColumn(AKind, ACustomIndex, false);
    }
    void SortDescending(TFileListViewColumnType AKind, int32_t ACustomIndex)
    {
        SortByColumn(AKind, ACustomIndex, true);
    }
    void SortByAutoSortColumn();
    bool RandomSeeded = false;
    // From this many entries on, the keys are compared on a worker thread and the order is
    // put in place by a later turn of the event loop; smaller lists sort at once.
    int32_t SortThreadThreshold = 10000;
    // A sort was asked for whose order is not in place yet.
    bool SortRunning() const;
    // Finishes every pending sort now, on this thread.
    void WaitForSort();

    // Cell editing and input
    std::function<void(QObject *Sender, const TFileListViewCellInfo &ACellInfo, int32_t AIndex,
                       int32_t AID, std::string &AValue, bool &ACanChange, bool &AShowEditInput)>
        OnCellChangeInit;
    std::function<void(QObject *Sender, const TFileListViewCellInfo &ACellInfo, int32_t AIndex,
                       int32_t AID, const std::string &AOldContent, const std::string &ANewContent,
                       bool &ACanChange)>
        OnCellChange;
    bool NextHeaderSortAscending = true;
    void InitCellInfo(TFileListViewCellInfo &ACell) const { ACell = TFileListViewCellInfo(); }
    void CellInfoAt(int32_t AX, int32_t AY, TFileListViewCellInfo &ACell) const;
    void CellBelow(const TFileListViewCellInfo &ACell, TFileListViewCellInfo &ANext) const;
    void CellLeft(const TFileListViewCellInfo &ACell, TFileListViewCellInfo &ANext) const;
    void CellRight(const TFileListViewCellInfo &ACell, TFileListViewCellInfo &ANext) const;
    void FirstCellOfRow(int32_t ARow, TFileListViewCellInfo &ANext) const;
    void LastCellOfRow(int32_t ARow, TFileListViewCellInfo &ANext) const;
    void BeginCellEdit(const TFileListViewCellInfo &ACell);
    void StoreCellEdit();
    void EndCellEdit();
    bool CellEditing() const { return m_cellEditing; }
    const TFileListViewCellInfo &EditedCell() const { return m_editedCell; }
    QLineEdit *CellEditBox() const { return m_cellEditBox; }
    QComboBox *CellComboBox() const { return m_cellComboBox; }
    std::string GetCellEditText(int32_t ARow, int32_t AColumnPosition) const;
    std::string GetEntryColumnText(int32_t AEntry, TFileListViewColumnType AKind,
                                   int32_t ASubIndex) const;
    bool SetCellText(int32_t ARow, int32_t AColumnPosition, const std::string &AText);
    std::string GetColumnOptionText(int32_t AOptionIndex, int32_t AColumnInfoIndex) const;
    int32_t FindColumnOption(const std::string &AText, int32_t AColumnInfoIndex) const;
    QRect GetCellRect(int32_t ARow, int32_t AColumnPosition, bool AScrollIntoView);
    void ScrollColumnIntoView(int32_t AColumnPosition);
    void SetCheckboxes(bool AValue);
    // Runs the header click on a shown column: sorts by it, alternating the direction.
    void ColClick(int32_t AColumnPosition);

    // Popup menu
    TFileListViewPopUpCustomItemArray PopUpCustomItems;
    void SetShowStandardPopUpMenu(bool AValue);
    void BuildPopupMenu();
    void UpdatePopupMenuCaptions();
    // Sets which commands the menu shows for the list's state; run before it opens.
    void PopupMenuPopup();
    void PopupMenuClick(int32_t ATag);
    void StatusSubmenuAClick(int32_t AStatus) { RemoveByStatus(AStatus, true); }
    void StatusSubmenuBClick(int32_t AStatus) { RemoveByStatus(AStatus, false); }
    bool GetSelectedEntry(std::string &AFileName, int32_t &AItemID, int32_t &AItemIndex,
                          int32_t &ARow) const;
    QMenu *StandardPopupMenu() const { return m_popupMenu; }
    // The top-level item of a command number, nullptr when the menu has none.
    QAction *PopupMenuItem(int32_t ATag) const;

    // Settings
    void SaveSettings(TDocINI &AINI, bool ASaveColumnWidths, const std::string &ASection,
                      bool AOnlyNonDefault);
    void LoadSettings(const TDocINI &AINI, const std::string &ASection, bool AUseDefaults,
                      bool AScaleColumnWidths);
    void ResetSettings();
    // The settings object registers this one (it is a child of the list).
    QObject *SettingsContainer();
    // The screen's pixels per inch for stored widths; 0 asks the screen.
    int32_t PixelsPerInch = 0;

    // Import and export
    bool ExportFileList(const std::string &AFileName);
    bool ImportFileList(const std::string &AFileName, bool ADirectAdd, bool AFinishAdding);
    bool ImportFileLists(const TStrArray &AFiles, bool ADirectAdd, bool AFinishAdding);
    void ShowExportDialog();
    void ShowImportDialog();
    // Above this many paths an import shows the progress window with Cancel.
    int32_t ImportProgressThreshold = 2000;
    // Why the last export failed; empty after a success.
    std::string ExportError;

    // Bound command controls
    void SetMenuItemRemoveAll(QAction *AControl) { bind(m_menuItemRemoveAll, AControl, 3); }
    void SetMenuItemRemoveSelected(QAction *AControl) { bind(m_menuItemRemoveSelected, AControl, 4); }
    void SetMenuItemRemoveNotSelected(QAction *AControl)
    {
        bind(m_menuItemRemoveNotSelected, AControl, 5);
    }
    void SetMenuItemImport(QAction *AControl) { bind(m_menuItemImport, AControl, 17); }
    void SetMenuItemExport(QAction *AControl) { bind(m_menuItemExport, AControl, 16); }
    void SetMenuItemAddFiles(QAction *AControl) { bind(m_menuItemAddFiles, AControl, 14); }
    void SetMenuItemSearchFolder(QAction *AControl) { bind(m_menuItemSearchFolder, AControl, 15); }
    void SetButtonAddFiles(QAbstractButton *AControl) { bind(m_buttonAddFiles, AControl, 14); }
    void SetButtonSearchFolder(QAbstractButton *AControl)
    {
        bind(m_buttonSearchFolder, AControl, 15);
    }
    void SetButtonRemoveAll(QAbstractButton *AControl) { bind(m_buttonRemoveAll, AControl, 3); }
    void SetButtonFilter(QAbstractButton *AControl) { bind(m_buttonFilter, AControl, 18); }
    // Enables each bound control whose command can run now.
    void UpdateBoundControls();
    std::string GetListDurationFormat() const;

    // Commands the popup menu and the bound controls run.
    void ShowAddFilesDialog();
    void ShowAddFolderDialogAndAdd();

protected:
    // Starts a kind's reader over the whole list; the readers come with the read-out.
    virtual void StartReader(TFileListViewReadOutKind AKind);
    // Reads the folder statistics of the entries that lack them.
    virtual void ReadFolderInfos();
    // Creates the detail record of a kind for an entry being added and returns its index; this
    // list makes an empty record that the kind's reader fills.
    virtual int32_t PrepareDetail(TFileListViewReadOutKind AKind, int32_t AIndex);
    // Sorts by the automatic sorting column after adding; false when nothing was sorted.
    virtual bool SortAfterAdding();

    // Row selection and rearranging by drag and drop
    void selectionChanged(const QItemSelection &ASelected,
                          const QItemSelection &ADeselected) override;
    void startDrag(Qt::DropActions ASupportedActions) override;
    void dragEnterEvent(QDragEnterEvent *AEvent) override;
    void dragMoveEvent(QDragMoveEvent *AEvent) override;
    void dragLeaveEvent(QDragLeaveEvent *AEvent) override;
    void dropEvent(QDropEvent *AEvent) override;
    void paintEvent(QPaintEvent *AEvent) override;
    // Cell editing and input
    void keyPressEvent(QKeyEvent *AEvent) override;
    void mousePressEvent(QMouseEvent *AEvent) override;
    void mouseDoubleClickEvent(QMouseEvent *AEvent) override;
    void resizeEvent(QResizeEvent *AEvent) override;
    void scrollContentsBy(int ADx, int ADy) override;
    bool eventFilter(QObject *AWatched, QEvent *AEvent) override;
    void doItemsLayout() override;
    // Popup menu
    void contextMenuEvent(QContextMenuEvent *AEvent) override;
    // Import and export: reads a list file of a table or playlist format; false when this list
    // reads no such format, and the file is then read as lines of paths.
    virtual bool ImportListFormat(const std::string &AFileName, const std::string &AUpperExt,
                                  bool ADirectAdd, bool &AResult);

private:
    void defineBuiltInColumns();
    void setReadOut(TFileListViewReadOutKind AKind, bool AValue);
    void remapAddedIndexes(const std::function<int32_t(int32_t AOld)> &ANewIndex);
    // ANewPlaces gives each old place its new one (-1 for an entry gone); places past its end
    // stay as they are.
    void remapAddedIndexes(const std::vector<int32_t> &ANewPlaces);
    std::vector<uint8_t> selectedItemFlags() const;
    int32_t moveFlaggedItems(const std::vector<uint8_t> &AFlagged, int32_t ATarget);
    static std::vector<int32_t> placesAfterMove(const std::vector<uint8_t> &AFlagged,
                                                int32_t AInsertAt);
    void removeWhere(const std::function<bool(int32_t AIndex)> &ARemove, bool AAskHandler,
                     bool AClearSelection);
    void RemoveItems(bool ANotSelected);
    TIntArray selectedRows() const;
    bool isRowSelected(int32_t ARow) const;
    // The entries behind the selected rows, also while the row filter shows a subset.
    TIntArray selectedEntries() const;
    void syncColumnCount(int32_t ACount);
    // All rows are as high as the first one.
    void updateRowHeight() override;
    // The first row is measured again at the next layout, once however often the rows change.
    bool m_rowHeightStale = false;
    bool isBinaryEntry(int32_t AIndex) const;
    struct Candidate;
    bool lookUp(const std::string &APath, Candidate &ACandidate) const;
    // Both take the candidate's path into the new entry.
    int64_t admit(Candidate &ACandidate);
    int64_t append(Candidate &ACandidate, const std::string &AExt);
    void rememberPath(const std::string &APath);
    void rebuildPaths();
    bool pathsHold(const std::string &APath, size_t AHash) const;
    std::string SizeText(int64_t ASize) const;
    std::string EncodingName(const TFileListViewTextInfo &AInfo) const;
    // Rearranging
    void updateDropLine(const QPoint &APos);
    // Viewport y of the line where dragged entries would land, -1 while none is shown.
    int m_dropLineY = -1;

    // Media, document, attribute, combined and custom cells
    std::string mediaCellText(int32_t AIndex, const TFileListViewColumnInfo &AColumn) const;
    std::string customIntText(int64_t AValue, const TFileListViewColumnInfo &AColumn) const;
    std::string dynamicContent(int32_t AIndex, int32_t AFetchId) const;

    // Reader threads
    friend class detail::FileListReader;
    void startReadOut(TFileListViewReadOutKind AKind, bool AFromStart);
    void startCheckSums(bool AFromStart);
    int32_t readRecord(TFileListViewReadOutKind AKind, const std::string &AFileName,
                       int32_t AIndex);
    bool acceptBatch(TFileListViewReadOutKind AKind, uint64_t AGeneration);
    void batchDelivered(TFileListViewReadOutKind AKind, int32_t ACurrent, int32_t ACount);
    void readerEnded(TFileListViewReadOutKind AKind);
    void detailsCleared();
    QObject *readerMailbox();
    int32_t handOverStart(TFileListViewReadOutKind AKind, int32_t AFrom,
                          TFileListViewThreadFileList &AFiles, bool AAll);
    void continueReadOut(TFileListViewReadOutKind AKind);
    void dropPendingStarts(bool ARerun);
    bool checkSumNeeded(int32_t ARecord, int32_t ASlot) const;
    bool recordIsRead(TFileListViewReadOutKind AKind, int32_t ARecord) const;
    void applyCheckSums(const TFileListViewCheckSumTempInfoArray &AEntries,
                        const std::vector<std::pair<int32_t, int32_t>> &AAlgorithms);
    std::array<std::unique_ptr<detail::FileListReader, detail::FileListReaderDeleter>,
               kFileListViewReadOutKindCount>
        m_readers;
    uint64_t m_detailGeneration = 0;
    QObject *m_readerMailbox = nullptr;
    // A large start is handed to its reader in slices: the next entry to look at, -1 for none.
    std::array<int32_t, kFileListViewReadOutKindCount> m_startNext = [] {
        std::array<int32_t, kFileListViewReadOutKindCount> none{};
        none.fill(-1);
        return none;
    }();
    // Per checksum record, one bit per slot whose file could not be hashed.
    std::vector<uint8_t> m_checkSumFailed;

    // Sorting
    struct SortRequest;
    struct SortRun;
    struct SortState;
    // Held while entries are removed or moved: a pending sort stops, and sorts the changed list
    // anew once the last hold ends, so its order never lands on other entries.
    class SortHold final
    {
    public:
        explicit SortHold(TFileListView &AList);
        ~SortHold();
        SortHold(const SortHold &) = delete;
        SortHold &operator=(const SortHold &) = delete;

    private:
        TFileListView &m_list;
    };
    void startSort(const SortRequest &ARequest, bool AAtOnce);
    // The adding-done step waits for the automatic sort's order; it goes on when no sort is left.
    void addingDoneAfterSort();
    void sortSettled();
    bool m_addingDonePending = false;
    void extractSortKeys(const std::shared_ptr<SortRun> &ARun, bool AAtOnce);
    void sortKeysReady(const std::shared_ptr<SortRun> &ARun, bool AAtOnce);
    void cutSortRun(SortRun &ARun);
    void sortWorkerDone(uint64_t ASerial);
    void finishSort(SortRun &ARun);
    void stopSort();
    void sortNextLater();
    void sortNext();
    SortState *m_sort = nullptr;
    uint64_t m_randomState = 0;

    TClipboard &m_clipboard;
    TShellOpen *m_shellOpen = nullptr;
    detail::FileListViewModel *m_model = nullptr;
    TFileListViewColumnInfos m_columnInfos;
    TIntArray m_visibleColumns;
    TIntArray m_columnOrder;
    bool m_columnAutoSize = false;
    std::array<bool, kFileListViewReadOutKindCount> m_readOut{};
    bool m_readOutFolderInfo = true;
    bool m_allowItemRearranging = true;
    bool m_showFileIcons = false;
    std::unique_ptr<TSysIconsImageList> m_sysIcons;
    std::unique_ptr<TFileExtensionFilterObj> m_fileExtensionFilter;
    std::unique_ptr<TFileNameFilterObj> m_fileNameFilter;
    std::unique_ptr<TFileSizeFilterObj> m_fileSizeFilter;
    std::unique_ptr<TBloomFilter> m_bloomFilter;
    // Hash and index of the first m_pathsKnown entries' paths, for the duplicate test: a set
    // of the paths themselves would copy every path once more. Every hit is checked against the
    // entry; an index left stale by a sort or a move makes the table built again. It is built by
    // the first test that needs it, so a list that allows duplicates never pays for it.
    THashIndexTable m_paths;
    static constexpr size_t kPathsUnknown = SIZE_MAX;
    size_t m_pathsKnown = kPathsUnknown;
    // Each list file is imported once per adding run: the outermost add or import call.
    class AddingRun;
    int32_t m_addingRunDepth = 0;
    int32_t m_importDepth = 0;
    std::unordered_set<std::string> m_imported;

    // Folder search off the GUI thread
    struct SearchRun;
    static void readFolderInfo(Candidate &ACandidate);
    void searchOnThisThread(TFileFinderObj &AFinder);
    void searchOffThread(TFileFinderObj &AFinder, TFileSearchProgressObj *AWindow);
    bool handOver(SearchRun &ARun, TFileSearchProgressObj *AWindow, int64_t ABudgetMs);
    SearchRun *m_search = nullptr;
    bool m_closeAfterSearch = false;

    // Opening entries and folders
    bool openPath(const std::string &APath) const;

    // Cell editing, popup menu, settings, import and bound controls
    void setUpInput();
    void cellAt(int32_t ARow, int32_t APosition, TFileListViewCellInfo &ACell) const;
    int32_t editedEntry() const;
    bool setEntryCellText(int32_t AEntry, int32_t AColumnInfoIndex, const std::string &AText);
    void cellEditorKey(int AKey, Qt::KeyboardModifiers AModifiers);
    void showPopupAt(const QPoint &AGlobalPos);
    bool importPaths(const TStrArray &APaths, bool AOnlyExistingFiles);
    bool importPlaylist(const std::string &AFileName, bool ADirectAdd, bool AEMP);
    int32_t directAppend(const std::string &APath);
    void bind(QPointer<QAction> &ASlot, QAction *AControl, int32_t ACommand);
    void bind(QPointer<QAbstractButton> &ASlot, QAbstractButton *AControl, int32_t ACommand);
    QLineEdit *m_cellEditBox = nullptr;
    QComboBox *m_cellComboBox = nullptr;
    bool m_cellEditing = false;
    TFileListViewCellInfo m_editedCell;
    // The edited entry's path, to find it again when the rows moved during the edit.
    std::string m_editedPath;
    QMenu *m_popupMenu = nullptr;
    QMenu *m_statusMenuA = nullptr;
    QMenu *m_statusMenuB = nullptr;
    QObject *m_settingsContainer = nullptr;
    QPointer<QAction> m_menuItemRemoveAll;
    QPointer<QAction> m_menuItemRemoveSelected;
    QPointer<QAction> m_menuItemRemoveNotSelected;
    QPointer<QAction> m_menuItemImport;
    QPointer<QAction> m_menuItemExport;
    QPointer<QAction> m_menuItemAddFiles;
    QPointer<QAction> m_menuItemSearchFolder;
    QPointer<QAbstractButton> m_buttonAddFiles;
    QPointer<QAbstractButton> m_buttonSearchFolder;
    QPointer<QAbstractButton> m_buttonRemoveAll;
    QPointer<QAbstractButton> m_buttonFilter;
    // Every control bound so far with its command: one replaced in its property still runs
    // the command, so it keeps following the command's state too.
    std::vector<std::pair<QPointer<QObject>, int32_t>> m_boundControls;
};

// ---- List information window ----

struct TFileListViewListInfoIndexRec
{
    int32_t ID = 0;
    std::string Name;
};
using TFileListViewListInfoIndex = std::vector<TFileListViewListInfoIndexRec>;

struct TFileListViewListInfoDataRec
{
    int32_t Count = 0;
    int64_t Size = 0;
    double Duration = 0.0;
    int64_t Lines = 0;
    int64_t Chars = 0;
    int64_t Words = 0;
};
using TFileListViewListInfoDataArr = std::vector<TFileListViewListInfoDataRec>;

// Counts and totals of a list's entries per file category or per extension, shown in a modal
// window with one table per grouping. The window follows the list while it is open.
class TFileListViewListInfoCreator final
{
public:
    // AMode 0 detects the grouping from the entries.
    TFileListViewListInfoCreator(TFileListView *AList, int32_t AMode);
    ~TFileListViewListInfoCreator();
    TFileListViewListInfoCreator(const TFileListViewListInfoCreator &) = delete;
    TFileListViewListInfoCreator &operator=(const TFileListViewListInfoCreator &) = delete;

    void Clear();
    // 1 one entry or one extension, 2 several categories, 3 one category with several
    // extensions. The list must hold an entry.
    int32_t DetectMode() const;
    int32_t AddGroup(int32_t AID, const std::string &AName);
    void Collect();
    void Execute();
    // ATag 2 tab-separated, 3 CSV, 4 column-aligned text of the shown table to the clipboard.
    void ButtonClick(int32_t ATag);
    void PageChange(int32_t ATabIndex);
    // Builds the shown tables anew from the list (nothing before Execute built them).
    void Refresh();

    // The window while Execute runs; for hosts and tests.
    QDialog *Form() const { return m_form; }

    TFileListView *List = nullptr;
    TFileListViewListInfoIndex GroupIndex;
    TFileListViewListInfoDataArr GroupData;
    int32_t TotalCount = 0;
    int64_t TotalSize = 0;
    double TotalDuration = 0.0;
    int64_t TotalLines = 0;
    int64_t TotalChars = 0;
    int64_t TotalWords = 0;
    int32_t GroupMode = 0;
    bool Sort = true;
    int32_t ActiveMode = 0;
    TVirtualListView *TypesView = nullptr;
    TVirtualListView *FormatsView = nullptr;

private:
    void fillView(TVirtualListView &AView, int32_t AGroupMode);
    uint64_t signature() const;

    QDialog *m_form = nullptr;
    uint64_t m_shown = 0;
};

} // namespace zarnic
