/*
 * Keeps the items of a virtual list view, each an ID with parallel arrays of string and integer
 * cells, together with the column descriptions that decide how many cells of each kind every item
 * carries. A view row is an item index directly or, while the filter is on, the entry of
 * FilteredIndexes at that row, so every step that moves or drops items also rewrites
 * FilteredIndexes. Adds go through insertBlankItem or appendItem; between BeginUpdate and
 * EndUpdate they skip the row count sync and the add events, and EndUpdate makes up for this with
 * one sync. Deletes turn selected rows into item indexes, let OnDeleteItem veto each one, then
 * compact the array in one pass. Each path that shrinks the items calls itemsRemoved and clears
 * the selection first.
 */
#include "controls/VirtualListView.h"

#include "base/QRLBasic.h"
#include <algorithm>
#include <limits>

#include <sys/mman.h>

#include <QItemSelectionModel>

namespace zarnic {

namespace {

// True for the two column types whose values live in StrCells; AddColumn sizes StrCells for these
// and IntCells for every other type.
bool isStrColumn(TVirtualListViewColumnType AType)
{
    return AType == vlvColCustomStr || AType == vlvColCustomStrDynamic;
}

// The option texts are trimmed of every character below code 33.
} // namespace

// ---- Columns ----

int32_t TVirtualListView::findColumnInfo(TVirtualListViewColumnType AColumnType,
                                         int32_t ADataIndex) const
{
    // Linear search; a column info is identified by its type together with its data index, so the
    // same data index can name one info per type.
    for (size_t i = 0; i < m_columnInfos.size(); ++i) {
        if (m_columnInfos[i].ColumnType == AColumnType && m_columnInfos[i].DataIndex == ADataIndex)
            return static_cast<int32_t>(i);
    }
    return -1;
}

void TVirtualListView::storeOptions(TVirtualListViewColumnInfo &AInfo, const TStrArray &AOptions)
{
    // Dynamic string columns keep no options at all here, and integer columns keep the list
    // exactly as given.
    if (AInfo.ColumnType == vlvColCustomStrDynamic)
        return;
    if (AInfo.ColumnType == vlvColCustomInt) {
        AInfo.Options = AOptions;
        return;
    }
    // Other columns split each option at its first '=' into a key and the text shown, so "1 = Yes"
    // gives key "1" and text "Yes"; an option without '=' is both key and text, untrimmed. Options
    // and OptionMap are rebuilt from scratch, so a second call replaces the first.
    AInfo.OptionMap.Items.clear();
    AInfo.Options.clear();
    for (const std::string &option : AOptions) {
        const size_t eq = option.find('=');
        std::string key = option;
        std::string shown = option;
        if (eq != std::string::npos) {
            key = TrimControlAndSpace(std::string_view(option).substr(0, eq));
            shown = TrimControlAndSpace(std::string_view(option).substr(eq + 1));
        }
        AInfo.Options.push_back(shown);
        AInfo.OptionMap.Add(key, shown);
    }
}

int32_t TVirtualListView::AddColumn(TVirtualListViewColumnType AColumnType, int32_t ADataIndex,
                                    const std::string &ACaption, int32_t AWidth, int32_t AColumnTag,
                                    TAlignment AAlignment, TVirtualListViewEditType AEditType,
                                    TVirtualListViewFormatType AFormatType,
                                    const TStrArray &AOptions)
{
    // A rejected column returns -1 and adds nothing.
    if (AColumnType == vlvColNone || ADataIndex < 0)
        return -1;
    // An existing info with the same type and data index is overwritten rather than duplicated,
    // yet a new visible column is still appended for it, so one info can back several visible
    // columns.
    int32_t infoIndex = findColumnInfo(AColumnType, ADataIndex);
    if (infoIndex < 0) {
        m_columnInfos.emplace_back();
        infoIndex = static_cast<int32_t>(m_columnInfos.size()) - 1;
    }
    TVirtualListViewColumnInfo &info = m_columnInfos[infoIndex];
    info.ColumnType = AColumnType;
    info.Alignment = AAlignment;
    info.Caption = ACaption;
    info.Width = AWidth;
    info.ColumnTag = AColumnTag;
    info.DataIndex = ADataIndex;
    info.EditType = AEditType;
    info.FormatType = AFormatType;
    storeOptions(info, AOptions);
    m_visibleColumns.push_back(infoIndex);
    // Every item is widened to hold this column's cell: a string column at data index 2 makes sure
    // each item has at least 3 StrCells.
    if (isStrColumn(AColumnType))
        EnsureStrCellCount(ADataIndex + 1);
    else
        EnsureIntCellCount(ADataIndex + 1);
    appendModelColumn(AWidth);
    // The result is the position among visible columns, not the info index.
    return static_cast<int32_t>(m_visibleColumns.size()) - 1;
}

void TVirtualListView::SetColumnCaption(TVirtualListViewColumnType AColumnType, int32_t ADataIndex,
                                        const std::string &ACaption)
{
    const int32_t infoIndex = findColumnInfo(AColumnType, ADataIndex);
    if (infoIndex < 0)
        return;
    m_columnInfos[infoIndex].Caption = ACaption;
    refreshHeaders();
}

void TVirtualListView::SetColumnOptions(TVirtualListViewColumnType AColumnType, int32_t ADataIndex,
                                        const TStrArray &AOptions)
{
    const int32_t infoIndex = findColumnInfo(AColumnType, ADataIndex);
    if (infoIndex < 0)
        return;
    // Unlike storeOptions, the list is stored as given and OptionMap keeps what it held; only the
    // rows are repainted.
    m_columnInfos[infoIndex].Options = AOptions;
    repaintRows();
}

void TVirtualListView::ClearAll()
{
    // itemsRemoved and the selection clear come before the arrays are emptied, while rows still
    // refer to the items they showed. Unlike ClearItems, this also drops columns and cell counts.
    itemsRemoved();
    if (selectionModel())
        selectionModel()->clear();
    Items.clear();
    FilteredIndexes.clear();
    m_visibleColumns.clear();
    m_columnInfos.clear();
    m_strCellCount = 0;
    m_intCellCount = 0;
    resetModel();
}

void TVirtualListView::EnsureStrCellCount(int32_t ACount)
{
    // A count of 0 strips every item's string cells; any other count only ever grows them, so a
    // smaller nonzero count changes nothing.
    if (ACount == 0) {
        m_strCellCount = 0;
        for (TVirtualListViewItem &item : Items)
            item.StrCells.clear();
    } else if (ACount > m_strCellCount) {
        m_strCellCount = ACount;
        for (TVirtualListViewItem &item : Items)
            item.StrCells.resize(static_cast<size_t>(ACount));
    }
}

void TVirtualListView::EnsureIntCellCount(int32_t ACount)
{
    // Same rule as EnsureStrCellCount, for the integer cells; new cells start at 0.
    if (ACount == 0) {
        m_intCellCount = 0;
        for (TVirtualListViewItem &item : Items)
            item.IntCells.clear();
    } else if (ACount > m_intCellCount) {
        m_intCellCount = ACount;
        for (TVirtualListViewItem &item : Items)
            item.IntCells.resize(static_cast<size_t>(ACount), 0);
    }
}

// ---- Adding and replacing ----

TVirtualListViewItem TVirtualListView::blankItem(int32_t AID) const
{
    // A detached item already sized to the current cell counts, used for inserts at the front.
    TVirtualListViewItem item;
    item.ID = AID;
    item.StrCells.resize(static_cast<size_t>(m_strCellCount));
    item.IntCells.resize(static_cast<size_t>(m_intCellCount), 0);
    return item;
}

int32_t TVirtualListView::insertBlankItem(int32_t AID, bool AAtTop)
{
    // Appending builds the item inside the array; inserting at the front shifts every existing
    // item by one.
    if (!AAtTop) {
        TVirtualListViewItem &item = appendItem(AID);
        item.StrCells.resize(static_cast<size_t>(m_strCellCount));
        item.IntCells.resize(static_cast<size_t>(m_intCellCount), 0);
        return GetItemCount() - 1;
    }
    // The new item is given no entry in FilteredIndexes.
    Items.insert(Items.begin(), blankItem(AID));
    // The shown items keep being shown: their indexes moved down by one.
    for (int32_t &index : FilteredIndexes)
        ++index;
    // An open editor keeps pointing at the same item, now one index further down.
    if (m_editing)
        ++m_editCell.ItemIndex;
    return 0;
}

// Built in place: a million adds would otherwise move every new item once more.
TVirtualListViewItem &TVirtualListView::appendItem(int32_t AID)
{
    // In bulk mode capacity is reserved before emplace_back, so the array never grows by the
    // library's own steps.
    if (m_bulkUpdate)
        prepareBulkAppend();
    TVirtualListViewItem &item = Items.emplace_back();
    item.ID = AID;
    return item;
}

// A bulk add grows the array in large steps, since every regrowth moves all items again; the
// capacity not yet used costs address space only until it is written. From 64K to 1M items the
// steps get larger still: there the moves are what a big load spends most of its time on; past
// that the array doubles, so that its spare address space stays bounded. The memory of the next
// few thousand items is mapped in with one call, which is cheaper than a fault for each of its
// pages on the first write.
void TVirtualListView::prepareBulkAppend()
{
    constexpr size_t kBatch = 4096;
    const size_t count = Items.size();
    if (count == Items.capacity()) {
        // Worked steps: a full array of 1000 items is reserved to 4000, one of 100000 to 1600000,
        // one of 2000000 to 4000000, and an empty one to 64.
        const size_t factor = count < (size_t(1) << 16) ? 4 : count < (size_t(1) << 20) ? 16 : 2;
        Items.reserve(std::max<size_t>(count * factor, 64));
    } else if (count % kBatch != 0) {
        return;
    }
#ifdef MADV_POPULATE_WRITE
    constexpr uintptr_t kPage = 4096;
    // Both ends are rounded down to a page start, so a page partly holding earlier items is
    // included and the partial page at the end is left to fault in.
    const auto from = reinterpret_cast<uintptr_t>(Items.data() + count) & ~(kPage - 1);
    const auto to =
        reinterpret_cast<uintptr_t>(Items.data() + std::min(count + kBatch, Items.capacity())) &
        ~(kPage - 1);
    // Only a hint: a system without it faults the pages in as they are written.
    if (to > from)
        madvise(reinterpret_cast<void *>(from), to - from, MADV_POPULATE_WRITE);
#endif
}

void TVirtualListView::storeCells(TVirtualListViewItem &AItem, const TStrArray &AStrings,
                                  const TIntArray &AInts)
{
    // A kind with more values than the item has cells is left untouched; otherwise the values fill
    // from the front and the cells after them are blanked, e.g. two strings into four cells clear
    // cells 2 and 3.
    if (AStrings.size() <= AItem.StrCells.size()) {
        std::copy(AStrings.begin(), AStrings.end(), AItem.StrCells.begin());
        for (size_t i = AStrings.size(); i < AItem.StrCells.size(); ++i)
            AItem.StrCells[i].clear();
    }
    if (AInts.size() <= AItem.IntCells.size()) {
        std::copy(AInts.begin(), AInts.end(), AItem.IntCells.begin());
        std::fill(AItem.IntCells.begin() + static_cast<std::ptrdiff_t>(AInts.size()),
                  AItem.IntCells.end(), 0);
    }
}

namespace {

// The cells of a new item, blank past the values; more values than cells leave all blank.
template <typename TCells, typename TValues>
void fillNewCells(TCells &ACells, int32_t ACount, const TValues &AValues)
{
    const auto count = static_cast<size_t>(ACount);
    ACells.reserve(count);
    if (AValues.size() <= count) {
        for (const auto &value : AValues)
            ACells.emplace_back(value);
    }
    ACells.resize(count);
}

} // namespace

int32_t TVirtualListView::addItemWithCells(int32_t AID, bool AAtTop, const TStrArray &AStrings,
                                           const TIntArray &AInts)
{
    // At the front the item is built blank and then filled; at the end the cells are constructed
    // straight from the values.
    if (AAtTop) {
        const int32_t index = insertBlankItem(AID, true);
        storeCells(Items[index], AStrings, AInts);
        return index;
    }
    TVirtualListViewItem &item = appendItem(AID);
    fillNewCells(item.StrCells, m_strCellCount, AStrings);
    fillNewCells(item.IntCells, m_intCellCount, AInts);
    return GetItemCount() - 1;
}

void TVirtualListView::afterAdd(int32_t AIndex)
{
    // In bulk mode neither the row sync nor OnAddingDone and OnChange happen here; EndUpdate later
    // syncs the rows but fires no add event.
    if (m_bulkUpdate)
        return;
    syncRowCount();
    if (OnAddingDone)
        OnAddingDone(this, TIntArray{AIndex});
    if (OnChange)
        OnChange(this);
}

int32_t TVirtualListView::AddItem(int32_t AID, bool AAtTop, const TStrArray &AStrings,
                                  const TIntArray &AInts)
{
    const int32_t index = addItemWithCells(AID, AAtTop, AStrings, AInts);
    afterAdd(index);
    return index;
}

int32_t TVirtualListView::AddItemWithData(int32_t AID, int32_t AData, const TStrArray &AStrings,
                                          const TIntArray &AInts, bool AAtTop)
{
    const int32_t index = addItemWithCells(AID, AAtTop, AStrings, AInts);
    // Data is set before afterAdd, so handlers of OnAddingDone already see it.
    Items[index].Data = AData;
    afterAdd(index);
    return index;
}

int32_t TVirtualListView::AddItemInt64(int32_t AID, bool AAtTop, const TInt64Array &AInt64s,
                                       const TStrArray &AStrings)
{
    const int32_t index = insertBlankItem(AID, AAtTop);
    TVirtualListViewItem &item = Items[index];
    // Unlike AddItem, surplus values are cut to the cell count rather than leaving the cells
    // blank.
    const size_t ints = std::min(AInt64s.size(), item.IntCells.size());
    std::copy_n(AInt64s.begin(), ints, item.IntCells.begin());
    const size_t strings = std::min(AStrings.size(), item.StrCells.size());
    std::copy_n(AStrings.begin(), strings, item.StrCells.begin());
    afterAdd(index);
    return index;
}

// Texts after the first are stored only when given; the fifth and sixth only with the fourth.
int32_t TVirtualListView::addTexts(int32_t AID, bool AAtTop, const TStrArray &ATexts)
{
    const int32_t index = insertBlankItem(AID, AAtTop);
    TVirtualListViewStrCells &cells = Items[index].StrCells;
    // Example: texts a, kNulText, c, kNulText, e, f store only a and c; e and f are skipped
    // because the fourth was not given. The first text is stored even when it is kNulText.
    const bool fourthGiven = ATexts.size() > 3 && ATexts[3] != kNulText;
    for (size_t i = 0; i < ATexts.size() && i < cells.size(); ++i) {
        if (i > 0 && ATexts[i] == kNulText)
            continue;
        if (i > 3 && !fourthGiven)
            continue;
        cells[i] = ATexts[i];
    }
    // No OnAddingDone or OnChange is fired on this path, only the row sync.
    if (!m_bulkUpdate)
        syncRowCount();
    return index;
}

int32_t TVirtualListView::AddItemStrings(int32_t AID, const std::string &AText1,
                                         const std::string &AText2, const std::string &AText3,
                                         const std::string &AText4, const std::string &AText5,
                                         const std::string &AText6)
{
    return addTexts(AID, false, {AText1, AText2, AText3, AText4, AText5, AText6});
}

int32_t TVirtualListView::AddItemStringsAndInt(int32_t AID, int32_t AIntValue,
                                               const std::string &AText1, const std::string &AText2,
                                               const std::string &AText3, const std::string &AText4)
{
    const int32_t index = addTexts(AID, false, {AText1, AText2, AText3, AText4});
    // The integer goes to the first integer cell only when the columns give items one.
    if (!Items[index].IntCells.empty())
        Items[index].IntCells[0] = AIntValue;
    return index;
}

int32_t TVirtualListView::InsertItemStringsAndInt(int32_t AID, int32_t AIntValue,
                                                  const std::string &AText1,
                                                  const std::string &AText2,
                                                  const std::string &AText3,
                                                  const std::string &AText4)
{
    const int32_t index = addTexts(AID, true, {AText1, AText2, AText3, AText4});
    if (!Items[index].IntCells.empty())
        Items[index].IntCells[0] = AIntValue;
    return index;
}

int32_t
TVirtualListView::AddCheckedItemStrings(bool AChecked, int32_t AID, const std::string &AText1,
                                        const std::string &AText2, const std::string &AText3,
                                        const std::string &AText4, const std::string &AText5,
                                        const std::string &AText6)
{
    const int32_t index = addTexts(AID, false, {AText1, AText2, AText3, AText4, AText5, AText6});
    Items[index].Checked = AChecked;
    return index;
}

int32_t TVirtualListView::ReplaceOrAddItemByID(int32_t AID, bool AAddIfMissing,
                                               const TStrArray &AStrings, const TIntArray &AInts)
{
    // Matches the first item with that ID; with AAddIfMissing false a missing ID returns -1 and
    // changes nothing.
    const int32_t index = IndexOfID(AID);
    if (index >= 0) {
        ReplaceItem(index, AStrings, AInts);
        return index;
    }
    if (AAddIfMissing)
        return AddItem(AID, false, AStrings, AInts);
    return -1;
}

bool TVirtualListView::ReplaceItem(int32_t AIndex, const TStrArray &AStrings,
                                   const TIntArray &AInts)
{
    if (AIndex < 0 || AIndex >= GetItemCount())
        return false;
    TVirtualListViewItem &item = Items[AIndex];
    // Cells past the given values keep their old contents and surplus values are dropped, unlike
    // storeCells, which blanks or skips.
    std::copy_n(AStrings.begin(), std::min(AStrings.size(), item.StrCells.size()),
                item.StrCells.begin());
    std::copy_n(AInts.begin(), std::min(AInts.size(), item.IntCells.size()), item.IntCells.begin());
    if (!m_bulkUpdate)
        repaintRows();
    // OnReplacingDone and OnChange fire even in bulk mode; only the repaint waits.
    if (OnReplacingDone)
        OnReplacingDone(this, AIndex);
    if (OnChange)
        OnChange(this);
    return true;
}

// ---- Deleting ----

std::vector<uint8_t> TVirtualListView::selectedRowMask() const
{
    // One byte per row, not per item; each range is clipped to rows 0 to RowCount()-1.
    std::vector<uint8_t> mask(static_cast<size_t>(RowCount()), 0);
    if (!selectionModel())
        return mask;
    for (const QItemSelectionRange &range : selectionModel()->selection()) {
        for (int row = std::max(range.top(), 0);
             row <= range.bottom() && row < static_cast<int>(mask.size()); ++row)
            mask[static_cast<size_t>(row)] = 1;
    }
    return mask;
}

void TVirtualListView::removeItemsByMask(const std::vector<uint8_t> &ADeleted)
{
    // New index of every kept item, so that the shown items stay the same ones.
    std::vector<int32_t> newIndex(Items.size(), -1);
    size_t kept = 0;
    // Stable compaction. With 5 items and items 1 and 3 deleted, newIndex becomes 0, -1, 1, -1, 2,
    // and a filter list 4, 1, 0 becomes 2, 0.
    for (size_t i = 0; i < Items.size(); ++i) {
        if (ADeleted[i])
            continue;
        newIndex[i] = static_cast<int32_t>(kept);
        if (kept != i)
            Items[kept] = std::move(Items[i]);
        ++kept;
    }
    Items.resize(kept);
    TIntArray filtered;
    filtered.reserve(FilteredIndexes.size());
    // Filter entries of deleted items drop out; the rest keep their order under their new indexes.
    for (int32_t index : FilteredIndexes) {
        if (index >= 0 && static_cast<size_t>(index) < newIndex.size() && newIndex[index] >= 0)
            filtered.push_back(newIndex[index]);
    }
    FilteredIndexes = std::move(filtered);
}

void TVirtualListView::deleteRows(bool ASelected)
{
    const std::vector<uint8_t> selected = selectedRowMask();
    const int32_t selectedCount =
        static_cast<int32_t>(std::count(selected.begin(), selected.end(), 1));
    // The short cuts hold only while every item is a row.
    if (!OnDeleteItem && !m_filterOn) {
        const bool none = selectedCount == 0;
        const bool all = selectedCount == GetItemCount();
        // With nothing to delete the call returns without events; deleting everything goes through
        // DeleteAllItems, which fires OnDeletionDone and OnChange.
        if ((ASelected && none) || (!ASelected && all))
            return;
        if ((ASelected && all) || (!ASelected && none)) {
            DeleteAllItems();
            return;
        }
    }
    itemsRemoved();
    // The selection goes first, while its rows still name the items they showed.
    if (selectionModel())
        selectionModel()->clearSelection();
    std::vector<uint8_t> deleted(Items.size(), 0);
    bool decided = false;
    bool decision = false;
    // Rows are walked in the mask taken before the selection was cleared; ASelected picks whether
    // marked or unmarked rows are the candidates.
    for (size_t row = 0; row < selected.size(); ++row) {
        if ((selected[row] != 0) != ASelected)
            continue;
        const int32_t index = RowToItemIndex(static_cast<int32_t>(row));
        if (index < 0 || index >= GetItemCount())
            continue;
        bool canDelete = true;
        if (OnDeleteItem) {
            if (decided) {
                canDelete = decision;
            } else {
                // Setting applyToAll makes the handler's answer stand for every later candidate
                // without asking again.
                bool applyToAll = false;
                OnDeleteItem(this, static_cast<int32_t>(row), index, Items[index].ID, canDelete,
                             applyToAll);
                if (applyToAll) {
                    decided = true;
                    decision = canDelete;
                }
            }
        }
        // A handler may have changed the array under us.
        if (canDelete && static_cast<size_t>(index) < deleted.size())
            deleted[index] = 1;
    }
    // The mask follows any change in item count the handler made; items it added are kept.
    deleted.resize(Items.size(), 0);
    removeItemsByMask(deleted);
    syncRowCount();
    if (OnDeletionDone)
        OnDeletionDone(this);
    if (OnChange)
        OnChange(this);
}

void TVirtualListView::DeleteSelectedItems()
{
    deleteRows(true);
}

void TVirtualListView::DeleteUnselectedItems()
{
    deleteRows(false);
}

void TVirtualListView::DeleteAllItems()
{
    // ClearItems keeps the columns; the deletion events fire only after the items are gone.
    ClearItems();
    if (OnDeletionDone)
        OnDeletionDone(this);
    if (OnChange)
        OnChange(this);
}

void TVirtualListView::ClearItems()
{
    itemsRemoved();
    if (selectionModel())
        selectionModel()->clearSelection();
    Items.clear();
    FilteredIndexes.clear();
    syncRowCount();
}

// ---- IDs, counts and selection ----

int32_t TVirtualListView::IndexOfID(int32_t AID) const
{
    for (size_t i = 0; i < Items.size(); ++i) {
        if (Items[i].ID == AID)
            return static_cast<int32_t>(i);
    }
    return -1;
}

int32_t TVirtualListView::GetFreeID(int32_t AStart) const
{
    // Widened to 64 bits so that adding 1 to an ID of INT32_MAX cannot overflow; the result is
    // clamped back. IDs 3 and 9 with AStart 5 give 10; an empty list gives AStart.
    int64_t result = AStart;
    for (const TVirtualListViewItem &item : Items)
        result = std::max<int64_t>(result, int64_t(item.ID) + 1);
    return static_cast<int32_t>(std::min<int64_t>(result, std::numeric_limits<int32_t>::max()));
}

bool TVirtualListView::HasSelection() const
{
    return selectionModel() && selectionModel()->hasSelection();
}

int32_t TVirtualListView::GetSelectedItemIndex() const
{
    if (!selectionModel())
        return -1;
    // The lowest top row over all selection ranges, mapped through the filter to an item.
    int32_t first = -1;
    for (const QItemSelectionRange &range : selectionModel()->selection()) {
        if (first < 0 || range.top() < first)
            first = range.top();
    }
    if (first < 0 || first >= RowCount())
        return -1;
    const int32_t index = RowToItemIndex(first);
    return index < GetItemCount() ? index : -1;
}

void TVirtualListView::BeginUpdate()
{
    setUpdatesEnabled(false);
    // A plain flag, so one EndUpdate ends bulk mode however many BeginUpdate calls came before.
    m_bulkUpdate = true;
}

void TVirtualListView::EndUpdate()
{
    m_bulkUpdate = false;
    syncRowCount();
    setUpdatesEnabled(true);
}

int32_t TVirtualListView::RowToItemIndex(int32_t ARow) const
{
    if (ARow < 0)
        return -1;
    // With the filter on, a row past the filtered list is returned unchanged as an item index.
    if (m_filterOn && static_cast<size_t>(ARow) < FilteredIndexes.size())
        return FilteredIndexes[static_cast<size_t>(ARow)];
    return ARow;
}

int32_t TVirtualListView::RowCount() const
{
    return static_cast<int32_t>(m_filterOn ? FilteredIndexes.size() : Items.size());
}

// ---- Properties that change the items ----

void TVirtualListView::SetItemLimit(int32_t AValue)
{
    m_itemLimit = AValue;
    // The limit is always stored; 0 or less, or a limit not below the item count, trims nothing. A
    // limit of 100 on 250 items keeps items 0 to 99 and drops filter entries that named the rest.
    if (AValue <= 0 || AValue >= GetItemCount())
        return;
    itemsRemoved();
    if (selectionModel())
        selectionModel()->clearSelection();
    Items.resize(static_cast<size_t>(AValue));
    FilteredIndexes.erase(std::remove_if(FilteredIndexes.begin(), FilteredIndexes.end(),
                                         [AValue](int32_t index) { return index >= AValue; }),
                          FilteredIndexes.end());
    syncRowCount();
}

void TVirtualListView::SetFilterOn(bool AValue)
{
    if (AValue == m_filterOn)
        return;
    // Rows name other items once the filter changes, so the selection is cleared first.
    if (selectionModel())
        selectionModel()->clearSelection();
    m_filterOn = AValue;
    // While m_filterUpdate is set, switching on only resyncs the row count.
    if (AValue && !m_filterUpdate)
        ApplyFilter();
    else
        syncRowCount();
    // The editor is placed again because the row of its item may have changed.
    placeEditor();
}

void TVirtualListView::SetAllowItemRearranging(bool AValue)
{
    m_allowItemRearranging = AValue;
    // Drag support is switched on or off together with the flag.
    setDragEnabled(AValue);
}

} // namespace zarnic
