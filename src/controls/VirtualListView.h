#pragma once

#include "base/QRLArrayObjects.h"
#include "base/QRLBasic.h"
#include "base/SmallArray.h"
#include "controls/FlatTableView.h"
#include "controls/GraphicsTypes.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include <QPixmap>
#include <QRect>

class QComboBox;
class QHeaderView;
class QItemSelection;
class QLineEdit;
class QPainter;

namespace zarnic {

namespace detail {
class VirtualListViewModel;
}

// Two cells of each kind live inside the item and only more go to the heap, so a big list of
// few columns costs no allocation per item.
using TVirtualListViewStrCells = TSmallArray<std::string, 2>;
using TVirtualListViewIntCells = TSmallArray<int64_t, 2>;

// One row of the list; the list keeps them in its own array and the view only asks for them.
struct TVirtualListViewItem
{
    int32_t ImageIndex = -1;
    int32_t ID = 0;
    int32_t Data = 0;
    // Here rather than beside the colours: it fills the gap before the arrays (a million items
    // are 8 MB smaller).
    TFontStyles FontStyle = 0;
    TVirtualListViewStrCells StrCells;
    TVirtualListViewIntCells IntCells;
    std::string SortText;
    int64_t SortNumber = 0;
    TGraphicsColor FontColor = clBlack;
    TGraphicsColor BackColor = clWhite;
    // Text colour per visible column number.
    TSmallArray<TGraphicsColor, 2> CellFontColors;
    int32_t SortOrder = 0;
    bool Enabled = true;
    bool Checked = false;
};
using TVirtualListViewItems = std::vector<TVirtualListViewItem>;

enum TVirtualListViewColumnType : int32_t {
    vlvColNone,
    vlvColCustomStr,
    vlvColCustomInt,
    vlvColCustomStrDynamic
};

enum TVirtualListViewFormatType : int32_t {
    vlvFormatDefault,
    vlvFormatShowOption,
    vlvFormatSecToHMS,
    vlvFormatSecToMSorHMS,
    vlvFormatMsToTime,
    vlvFormatBytesToBestUnit,
    vlvFormatFileSize,
    vlvFormatFileDate,
    vlvFormat100To1Percent,
    vlvFormatLeadingZeros2,
    vlvFormatLeadingZeros3,
    vlvFormatLeadingZeros4
};

enum TVirtualListViewEditType : int32_t {
    vlvEditNone,
    vlvEditText,
    vlvEditDropDown,
    vlvEditDropDownList
};

enum TVirtualListViewSortType : int32_t {
    vlvSortTypeAlphabetical,
    vlvSortTypeNatural,
    vlvSortTypeSystem,
    vlvSortTypeRandom
};

// One filter: CompareMode 0 equal, 1 not equal, 2 contains, 3 starts with; ValueKind 0 text,
// 1 number. FilterFlag is the caller's and not read by the filter.
struct TVirtualListViewFilterRec
{
    TVirtualListViewColumnType ColumnType = vlvColNone;
    int32_t DataIndex = 0;
    std::string TextValue;
    int32_t IntValue = 0;
    int32_t CompareMode = 0;
    bool FilterFlag = false;
    int32_t ValueKind = 0;
};
using TVirtualListViewFilterArray = std::vector<TVirtualListViewFilterRec>;

struct TVirtualListViewColumnInfo
{
    int32_t ColumnTag = 0;
    TVirtualListViewColumnType ColumnType = vlvColNone;
    std::string Caption;
    int32_t DataIndex = 0;
    // Pixels, or the weight while the column widths follow the control's width.
    int32_t Width = 0;
    TAlignment Alignment = taLeftJustify;
    TVirtualListViewFormatType FormatType = vlvFormatDefault;
    TVirtualListViewEditType EditType = vlvEditNone;
    TStrArray Options;
    // Stored key to shown text, for string columns.
    TKeyValueArrayObj OptionMap;
};
using TVirtualListViewColumnInfos = std::vector<TVirtualListViewColumnInfo>;

// ListItem is the row number of the cell, -1 for no cell; ItemIndex is the item that row shows.
struct TVirtualListViewCellInfo
{
    int32_t ItemID = -1;
    int32_t ColumnTag = -1;
    int32_t ItemData = 0;
    int32_t ItemIndex = -1;
    int32_t ColumnIndex = -1;
    int32_t ColumnInfoIndex = -1;
    int32_t ListItem = -1;
    TVirtualListViewColumnType ColumnType = vlvColNone;
    TVirtualListViewEditType EditType = vlvEditNone;
    TVirtualListViewFormatType FormatType = vlvFormatDefault;
    std::string Content;
};

// Events name the row where the list's rows are concerned (ARow) beside the item index.
using TVirtualListViewSelectItemProc =
    std::function<void(QObject *Sender, int32_t ARow, bool ASelected, int32_t AIndex, int32_t AID)>;
using TVirtualListViewCellChangeProc = std::function<void(
    QObject *Sender, const TVirtualListViewCellInfo &ACellInfo, int32_t AIndex, int32_t AID,
    const std::string &AOldContent, const std::string &ANewContent, bool &ACanChange)>;
using TVirtualListViewDeleteItemProc =
    std::function<void(QObject *Sender, int32_t ARow, int32_t AIndex, int32_t AID, bool &ACanDelete,
                       bool &AApplyToAll)>;
using TVirtualListViewAddingDoneProc =
    std::function<void(QObject *Sender, const TIntArray &ARecentlyAddedItems)>;
using TVirtualListViewReplacingDoneProc =
    std::function<void(QObject *Sender, int32_t AItemIndexReplaced)>;
using TVirtualListViewCellChangeInitProc =
    std::function<void(QObject *Sender, const TVirtualListViewCellInfo &ACellInfo, int32_t AIndex,
                       int32_t AID, std::string &AValue, bool &ACanChange, bool &AShowEditInput)>;
using TVirtualListViewCheckItemProc =
    std::function<void(QObject *Sender, int32_t ARow, bool AChecked, int32_t AIndex, int32_t AID)>;
using TVirtualListViewFetchDynamicStrColumnContentProc =
    std::function<void(QObject *Sender, int32_t AItemIndex, int32_t AStrColumnIndex, int32_t &AID,
                       std::string &AContent)>;

// Negative when A sorts before B, 0 when equal, positive after. Runs of digits compare as
// numbers; other runs by bytes (upper-cased first with AIgnoreCase) or, with
// AUseSystemCollation, by the user's locale.
int32_t CompareTextNatural(std::string_view A, std::string_view B, bool AUseSystemCollation,
                           bool AIgnoreCase);
// Appends a key for CompareNaturalSortKeys, which orders two keys exactly as
// CompareTextNatural(A, B, false, false) orders their texts, with a byte loop.
void AppendNaturalSortKey(std::string &AOut, std::string_view AText);
int32_t CompareNaturalSortKeys(std::string_view A, std::string_view B);
// An MS-DOS packed date and time in the locale's short date, then the time unless it is
// midnight; empty for a value that is no valid date.
std::string PackedDateTimeText(uint32_t APacked);

// The report list of the program. The view holds only a row count; every text is asked for
// from the item array when a row is painted, so a million rows cost nothing until shown.
class TVirtualListView : public TFlatTableView
{
    Q_OBJECT
public:
    explicit TVirtualListView(QWidget *AParent = nullptr);
    ~TVirtualListView() override;

    // ---- Columns ----

    // The visible column number, -1 for vlvColNone.
    int32_t AddColumn(TVirtualListViewColumnType AColumnType, int32_t ADataIndex,
                      const std::string &ACaption, int32_t AWidth, int32_t AColumnTag = 0,
                      TAlignment AAlignment = taLeftJustify,
                      TVirtualListViewEditType AEditType = vlvEditNone,
                      TVirtualListViewFormatType AFormatType = vlvFormatDefault,
                      const TStrArray &AOptions = {});
    void SetColumnCaption(TVirtualListViewColumnType AColumnType, int32_t ADataIndex,
                          const std::string &ACaption);
    void SetColumnOptions(TVirtualListViewColumnType AColumnType, int32_t ADataIndex,
                          const TStrArray &AOptions);
    void ClearAll();
    void EnsureStrCellCount(int32_t ACount);
    void EnsureIntCellCount(int32_t ACount);
    int32_t StrCellCount() const { return m_strCellCount; }
    int32_t IntCellCount() const { return m_intCellCount; }
    const TVirtualListViewColumnInfos &ColumnInfos() const { return m_columnInfos; }
    // Visible column number to index into ColumnInfos().
    const TIntArray &VisibleColumns() const { return m_visibleColumns; }

    // ---- Items ----

    int32_t AddItem(int32_t AID, bool AAtTop, const TStrArray &AStrings, const TIntArray &AInts);
    int32_t AddItemWithData(int32_t AID, int32_t AData, const TStrArray &AStrings,
                            const TIntArray &AInts, bool AAtTop);
    int32_t AddItemInt64(int32_t AID, bool AAtTop, const TInt64Array &AInt64s,
                         const TStrArray &AStrings);
    int32_t
    AddItemStrings(int32_t AID, const std::string &AText1, const std::string &AText2 = kNulText,
                   const std::string &AText3 = kNulText, const std::string &AText4 = kNulText,
                   const std::string &AText5 = kNulText, const std::string &AText6 = kNulText);
    int32_t AddItemStringsAndInt(int32_t AID, int32_t AIntValue, const std::string &AText1,
                                 const std::string &AText2 = kNulText,
                                 const std::string &AText3 = kNulText,
                                 const std::string &AText4 = kNulText);
    int32_t InsertItemStringsAndInt(int32_t AID, int32_t AIntValue, const std::string &AText1,
                                    const std::string &AText2 = kNulText,
                                    const std::string &AText3 = kNulText,
                                    const std::string &AText4 = kNulText);
    int32_t AddCheckedItemStrings(bool AChecked, int32_t AID, const std::string &AText1,
                                  const std::string &AText2 = kNulText,
                                  const std::string &AText3 = kNulText,
                                  const std::string &AText4 = kNulText,
                                  const std::string &AText5 = kNulText,
                                  const std::string &AText6 = kNulText);
    // The item's index, -1 when there is none and AAddIfMissing is not set.
    int32_t ReplaceOrAddItemByID(int32_t AID, bool AAddIfMissing, const TStrArray &AStrings,
                                 const TIntArray &AInts);
    // Overwrites the first cells of the item; false for an index outside the array.
    bool ReplaceItem(int32_t AIndex, const TStrArray &AStrings, const TIntArray &AInts);

    void DeleteSelectedItems();
    void DeleteUnselectedItems();
    void DeleteAllItems();
    void ClearItems();

    // ---- IDs, counts and selection ----

    int32_t GetItemCount() const { return static_cast<int32_t>(Items.size()); }
    int32_t IndexOfID(int32_t AID) const;
    int32_t GetFreeID(int32_t AStart) const;
    bool HasSelection() const;
    int32_t GetSelectedItemIndex() const;
    void BeginUpdate();
    void EndUpdate();

    // The item shown in a row: through FilteredIndexes while the filter is on. -1 when the row
    // shows no item.
    int32_t RowToItemIndex(int32_t ARow) const;
    int32_t RowCount() const;

    // ---- Sorting and filtering ----

    void SortAscending(TVirtualListViewColumnType AColumnType, int32_t ADataIndex);
    void SortDescending(TVirtualListViewColumnType AColumnType, int32_t ADataIndex);
    // Reorders the item array by one cell; a column type without cells changes nothing.
    void SortItems(TVirtualListViewColumnType AColumnType, int32_t ADataIndex, bool ADescending);
    int32_t AddTextFilter(TVirtualListViewColumnType AColumnType, int32_t ADataIndex,
                          const std::string &AValue, int32_t ACompareMode, bool AFlag = false);
    int32_t AddFilter(TVirtualListViewColumnType AColumnType, int32_t ADataIndex,
                      const std::string &AValue, int32_t AIntValue, int32_t ACompareMode,
                      int32_t AValueKind, bool AFlag = false);
    void BeginFilterUpdate() { m_filterUpdate = true; }
    void EndFilterUpdate();
    void ClearFilters();
    // Rebuilds FilteredIndexes (not while a filter update runs).
    void ApplyFilter();
    const TVirtualListViewFilterArray &Filters() const { return m_filters; }

    // ---- Cells and editing ----

    // The cell under a point of the viewport; no row gives the empty cell info.
    TVirtualListViewCellInfo GetCellInfoAt(int32_t AX, int32_t AY) const;
    // The cell of a row and visible column; the empty cell info when either does not exist.
    TVirtualListViewCellInfo GetCellInfo(int32_t ARow, int32_t AColumn) const;
    // False when the column does not exist or an integer column gets no valid number.
    bool SetCellFromText(int32_t AItemIndex, int32_t AColumn, const std::string &AText);
    TVirtualListViewCellInfo NextRowCell(const TVirtualListViewCellInfo &ACell) const;
    TVirtualListViewCellInfo NextColumnCell(const TVirtualListViewCellInfo &ACell) const;
    TVirtualListViewCellInfo PreviousColumnCell(const TVirtualListViewCellInfo &ACell) const;
    TVirtualListViewCellInfo FirstColumnCell(int32_t ARow) const;
    TVirtualListViewCellInfo LastColumnCell(int32_t ARow) const;
    // In viewport coordinates.
    QRect GetCellRect(int32_t ARow, int32_t AColumn, bool AScrollIntoView);
    void ScrollColumnIntoView(int32_t AColumn);
    void StartCellEdit(const TVirtualListViewCellInfo &ACell);
    void CommitCellEdit();
    // Closes the editor without taking its text.
    void EndCellEdit();
    bool IsEditing() const { return m_editing; }
    const TVirtualListViewCellInfo &EditedCell() const { return m_editCell; }
    // The open text editor or combo box, null when no cell is edited.
    QWidget *CellEditor() const;

    // ---- Export and import ----

    void SaveItemsToTable(bool AWithIDAndData, bool AWithChecked, bool AWithCaptions,
                          TStrArray2D &ATable) const;
    void LoadItemsFromTable(bool AWithIDAndData, bool AWithChecked, const TStrArray2D &ATable,
                            bool AClearFirst);
    // False when the file could not be written; an existing file then stays as it was.
    bool SaveToFile(const std::string &AFileName, bool AWithIDAndData, bool AWithChecked);
    // False when the file does not exist.
    bool LoadFromFile(const std::string &AFileName, bool AWithIDAndData, bool AWithChecked,
                      bool AClearFirst);
    void GetDisplayTable(bool AWithCaptions, bool AFormatted, TStrArray2D &ATable);
    void GetAsTabText(bool AWithCaptions, bool AFormatted, std::string &AText);
    void GetAsCSVText(bool AWithCaptions, bool AFormatted, std::string &AText);
    void GetAsAlignedText(bool AWithCaptions, bool AFormatted, std::string &AText);

    // ---- Cell texts ----

    // What a cell shows; empty for a cell that does not exist.
    std::string GetCellDisplayText(int32_t AItemIndex, int32_t AColumnInfoIndex);
    // The cell as stored: the string, the integer in decimal, "?" for other column types.
    std::string GetCellRawText(int32_t AItemIndex, int32_t AColumnInfoIndex) const;

    // ---- Properties ----

    bool AllowItemRearranging() const { return m_allowItemRearranging; }
    void SetAllowItemRearranging(bool AValue);
    bool AllowDelKey() const { return m_allowDelKey; }
    void SetAllowDelKey(bool AValue) { m_allowDelKey = AValue; }
    bool AllowSortingColumnHeaders() const { return m_allowSortingColumnHeaders; }
    void SetAllowSortingColumnHeaders(bool AValue) { m_allowSortingColumnHeaders = AValue; }
    bool ShowIcons() const { return m_showIcons; }
    void SetShowIcons(bool AValue);
    bool ColumnAutoSize() const { return m_columnAutoSize; }
    void SetColumnAutoSize(bool AValue);
    int32_t ItemLimit() const { return m_itemLimit; }
    // A limit below the item count cuts the array to that many first items; 0 is no limit.
    void SetItemLimit(int32_t AValue);
    bool Checkboxes() const { return m_checkboxes; }
    void SetCheckboxes(bool AValue);
    bool CheckboxViaRow() const { return m_checkboxViaRow; }
    void SetCheckboxViaRow(bool AValue) { m_checkboxViaRow = AValue; }
    bool DefaultDraw() const { return m_defaultDraw; }
    void SetDefaultDraw(bool AValue);
    TSizeType FileSizeType() const { return m_fileSizeType; }
    void SetFileSizeType(TSizeType AValue);
    int32_t FileSizeDecimalPlaces() const { return m_fileSizeDecimalPlaces; }
    void SetFileSizeDecimalPlaces(int32_t AValue);
    bool FileSizeIncludeUnit() const { return m_fileSizeIncludeUnit; }
    void SetFileSizeIncludeUnit(bool AValue);
    const std::string &TimeFormat() const { return m_timeFormat; }
    void SetTimeFormat(const std::string &AValue);
    bool FilterOn() const { return m_filterOn; }
    // Switched on, the rows become the items of FilteredIndexes; off, all items again.
    void SetFilterOn(bool AValue);
    TGraphicsColor ColorHighlight() const { return m_colorHighlight; }
    void SetColorHighlight(TGraphicsColor AValue);
    int32_t FixedRowsBottom() const { return m_fixedRowsBottom; }
    void SetFixedRowsBottom(int32_t AValue) { m_fixedRowsBottom = AValue; }
    TVirtualListViewSortType SortType() const { return m_sortType; }
    void SetSortType(TVirtualListViewSortType AValue) { m_sortType = AValue; }
    bool SortIgnoreCase() const { return m_sortIgnoreCase; }
    void SetSortIgnoreCase(bool AValue) { m_sortIgnoreCase = AValue; }
    bool SortStable() const { return m_sortStable; }
    void SetSortStable(bool AValue) { m_sortStable = AValue; }
    // Whether the next header click sorts ascending; shared by all columns.
    bool SortAscendingNext() const { return m_sortAscendingNext; }
    bool MultiSelect() const;
    void SetMultiSelect(bool AValue);

    // Spreads the column weights over the control's width (with ColumnAutoSize on).
    void UpdateColumnWidths();


    // ---- Data the owner reads and writes directly ----

    TVirtualListViewItems Items;
    TIntArray FilteredIndexes;
    // Image 0 an unchecked, image 1 a checked check box while Checkboxes is on.
    std::vector<QPixmap> CheckBoxImages;

    // ---- Events ----

    TVirtualListViewSelectItemProc OnSelectVirtualListItem;
    TVirtualListViewCellChangeProc OnCellChange;
    TVirtualListViewDeleteItemProc OnDeleteItem;
    TVirtualListViewAddingDoneProc OnAddingDone;
    TNotifyEvent OnDeletionDone;
    TNotifyEvent OnRearrangingDone;
    TVirtualListViewReplacingDoneProc OnReplacingDone;
    TNotifyEvent OnCellChangeDone;
    TVirtualListViewCellChangeInitProc OnCellChangeInit;
    TVirtualListViewCheckItemProc OnCheckItem;
    TNotifyEvent OnSortingDone;
    TVirtualListViewFetchDynamicStrColumnContentProc OnFetchDynamicStrColumnContent;
    TNotifyEvent OnCopy;
    TNotifyEvent OnPaste;
    TNotifyEvent OnChange;

protected:
    void resizeEvent(QResizeEvent *AEvent) override;
    void mousePressEvent(QMouseEvent *AEvent) override;
    void mouseDoubleClickEvent(QMouseEvent *AEvent) override;
    void keyPressEvent(QKeyEvent *AEvent) override;
    void scrollContentsBy(int ADx, int ADy) override;
    void dragEnterEvent(QDragEnterEvent *AEvent) override;
    void dragMoveEvent(QDragMoveEvent *AEvent) override;
    void dragLeaveEvent(QDragLeaveEvent *AEvent) override;
    void dropEvent(QDropEvent *AEvent) override;
    void paintEvent(QPaintEvent *AEvent) override;
    bool eventFilter(QObject *AWatched, QEvent *AEvent) override;

private:
    friend class detail::VirtualListViewModel;

    // Sorting and filtering
    void handleHeaderClick(int ASection);
    void fillSortKeys(TVirtualListViewColumnType AColumnType, int32_t ADataIndex);
    void sortRange(bool AIsInt, bool ADescending, size_t ACount);
    void applyOrder(const std::vector<int32_t> &AOrder);
    void sortRandomly();
    bool filterShows(const TVirtualListViewFilterRec &AFilter, const TVirtualListViewItem &AItem,
                     bool AShown) const;
    // Editing
    int32_t rowOfItem(int32_t AItemIndex) const;
    TVirtualListViewCellInfo walkEditableCell(const TVirtualListViewCellInfo &AFrom,
                                              bool ABackwards) const;
    std::string editorTextFor(const TVirtualListViewCellInfo &ACell,
                              const std::string &AValue) const;
    std::string valueFromEditorText(const TVirtualListViewCellInfo &ACell,
                                    const std::string &AText) const;
    void takeValueWithoutEditor(const TVirtualListViewCellInfo &ACell, const std::string &AValue);
    void createEditor(const TVirtualListViewCellInfo &ACell, const std::string &AText);
    void commitEditorText();
    void placeEditor();
    bool handleEditorKey(QKeyEvent *AEvent);
    void editNextRow();
    void editNextColumn(bool ABackwards);
    void handleFocusChanged(QWidget *AOld, QWidget *ANow);
    void editFocusedRow();
    void toggleFocusedCheck();
    void toggleCheck(int32_t ARow);
    void itemsRemoved();
    // Rearranging
    void updateDropIndicator(const QPoint &APos);
    void dropRowsAt(const QPoint &APos);

    TVirtualListViewItem blankItem(int32_t AID) const;
    int32_t insertBlankItem(int32_t AID, bool AAtTop);
    TVirtualListViewItem &appendItem(int32_t AID);
    void prepareBulkAppend();
    void storeCells(TVirtualListViewItem &AItem, const TStrArray &AStrings, const TIntArray &AInts);
    int32_t addItemWithCells(int32_t AID, bool AAtTop, const TStrArray &AStrings,
                             const TIntArray &AInts);
    int32_t addTexts(int32_t AID, bool AAtTop, const TStrArray &ATexts);
    void afterAdd(int32_t AIndex);
    void deleteRows(bool ASelected);
    void removeItemsByMask(const std::vector<uint8_t> &ADeleted);
    std::vector<uint8_t> selectedRowMask() const;
    int32_t findColumnInfo(TVirtualListViewColumnType AColumnType, int32_t ADataIndex) const;
    void storeOptions(TVirtualListViewColumnInfo &AInfo, const TStrArray &AOptions);
    std::string intCellText(const TVirtualListViewColumnInfo &AInfo, int64_t AValue) const;
    std::string cellDisplayText(int32_t AItemIndex, int32_t AColumnInfoIndex,
                                size_t AMaxFetchedBytes);
    void syncRowCount();
    // All rows are as high as the first one.
    void updateRowHeight() override;
    void repaintRows();
    void appendModelColumn(int32_t AWidth);
    void resetModel();
    void refreshHeaders();
    void handleSelectionChanged(const QItemSelection &ASelected, const QItemSelection &ADeselected);
    void fireSelection(const QItemSelection &ARanges, bool ASelected);

    detail::VirtualListViewModel *m_model = nullptr;
    TVirtualListViewColumnInfos m_columnInfos;
    TIntArray m_visibleColumns;
    int32_t m_strCellCount = 0;
    int32_t m_intCellCount = 0;
    bool m_bulkUpdate = false;

    bool m_allowItemRearranging = true;
    bool m_allowDelKey = true;
    bool m_allowSortingColumnHeaders = true;
    bool m_showIcons = false;
    bool m_columnAutoSize = false;
    int32_t m_itemLimit = 0;
    bool m_checkboxes = false;
    bool m_checkboxViaRow = false;
    bool m_defaultDraw = false;
    TSizeType m_fileSizeType = sizeTypeBestUnit;
    int32_t m_fileSizeDecimalPlaces = 3;
    bool m_fileSizeIncludeUnit = true;
    std::string m_timeFormat = "H:Mm:ss";
    bool m_filterOn = false;
    TGraphicsColor m_colorHighlight = clHighlight;
    int32_t m_fixedRowsBottom = 0;

    TVirtualListViewSortType m_sortType = vlvSortTypeNatural;
    bool m_sortIgnoreCase = true;
    bool m_sortStable = true;
    bool m_sortAscendingNext = true;
    bool m_randomSeeded = false;
    uint64_t m_randomState = 0;
    TVirtualListViewFilterArray m_filters;
    bool m_filterUpdate = false;

    QLineEdit *m_textEditor = nullptr;
    QComboBox *m_comboEditor = nullptr;
    TVirtualListViewCellInfo m_editCell;
    bool m_editing = false;
    // Set while the owner hears of a commit, which may move the focus (a message box).
    bool m_committing = false;

    // Viewport y of the line where dropped rows would land, -1 while nothing is dragged over.
    int m_dropLineY = -1;
};

} // namespace zarnic
