/*
 * Gives the virtual list view its cell addressing, in-place cell editing, keyboard and mouse
 * handling, drag-and-drop row rearranging, and table, file and text export and import. A cell is
 * addressed by a display row and a visible-column index. Both are resolved through RowToItemIndex
 * and m_visibleColumns into an item and a column info, and the result is a
 * TVirtualListViewCellInfo that every edit path passes along. An edit runs StartCellEdit, then
 * createEditor and placeEditor, then commitEditorText through CommitCellEdit, then EndCellEdit.
 * The m_editing, m_committing and m_editCell state carries the edit across key, focus, scroll and
 * mouse events. Export and import use a fixed column layout: optional ID and Data, an optional
 * checked flag, then every string cell and then every integer cell.
 */
#include "controls/VirtualListView.h"

#include "base/RegionalSettings.h"
#include "controls/OwnDragData.h"
#include "docs/QRLDocCSV.h"
#include "docs/QRLDocTXT.h"
#include "platform/QtText.h"

#include <algorithm>
#include <charconv>
#include <filesystem>

#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QScrollBar>

namespace zarnic {

namespace {

const TCharSet &controlChars()
{
    // Built once on first use and shared by later calls. It holds code points 0 through 32, so
    // space is included along with the control characters.
    static const TCharSet set = [] {
        TCharSet chars;
        for (int ch = 0; ch < 33; ++ch)
            chars.set(static_cast<size_t>(ch));
        return chars;
    }();
    return set;
}

// AValue is reset to 0 first, so a caller sees 0 whenever the text is empty or does not parse.
bool tryCellInt32(const std::string &AText, int32_t &AValue)
{
    AValue = 0;
    return !AText.empty() && TryStrToIntEx(AText, AValue);
}

// Number cells hold 64 bits; a value beyond 32 bits is read back as it was written.
int64_t cellInt64(const std::string &AText)
{
    // The 32-bit parse is tried first. Only text it rejects falls through to the full 64-bit
    // parse.
    int32_t small = 0;
    if (tryCellInt32(AText, small))
        return small;
    int64_t value = 0;
    const char *end = AText.data() + AText.size();
    const auto [ptr, ec] = std::from_chars(AText.data(), end, value);
    // The whole string must parse. For example, "12x" or a value past the 64-bit range yields 0.
    return ec == std::errc() && ptr == end ? value : 0;
}

int32_t cellInt32(const std::string &AText)
{
    int32_t value = 0;
    // Text that is not a valid 32-bit integer, including an empty string, yields 0.
    return tryCellInt32(AText, value) ? value : 0;
}

bool isInside(QWidget *AWidget, const QWidget *AContainer)
{
    // Walks the parent chain up from AWidget. A null AWidget gives false, and a widget counts as
    // inside itself.
    for (QWidget *w = AWidget; w; w = w->parentWidget()) {
        if (w == AContainer)
            return true;
    }
    return false;
}

} // namespace

namespace detail {
extern const QString kDragFormat;
}
using detail::kDragFormat;

// ---- Cells ----

TVirtualListViewCellInfo TVirtualListView::GetCellInfo(int32_t ARow, int32_t AColumn) const
{
    // A failed lookup returns a partly filled info. A bad row leaves everything at its defaults,
    // while a bad column still fills the item fields; callers treat ListItem < 0 as "no cell".
    TVirtualListViewCellInfo info;
    if (ARow < 0 || ARow >= RowCount())
        return info;
    const int32_t index = RowToItemIndex(ARow);
    if (index < 0 || index >= GetItemCount())
        return info;
    const TVirtualListViewItem &item = Items[static_cast<size_t>(index)];
    info.ListItem = ARow;
    info.ItemIndex = index;
    info.ItemID = item.ID;
    info.ItemData = item.Data;
    if (AColumn < 0 || static_cast<size_t>(AColumn) >= m_visibleColumns.size())
        return info;
    // AColumn is a visible-column position and is mapped through m_visibleColumns to the
    // column-info index that the data lookups need.
    const int32_t infoIndex = m_visibleColumns[static_cast<size_t>(AColumn)];
    const TVirtualListViewColumnInfo &column = m_columnInfos[static_cast<size_t>(infoIndex)];
    info.ColumnIndex = AColumn;
    info.ColumnInfoIndex = infoIndex;
    info.ColumnTag = column.ColumnTag;
    info.ColumnType = column.ColumnType;
    info.EditType = column.EditType;
    info.FormatType = column.FormatType;
    info.Content = GetCellRawText(index, infoIndex);
    return info;
}

TVirtualListViewCellInfo TVirtualListView::GetCellInfoAt(int32_t AX, int32_t AY) const
{
    // The row is found by probing the first column with non-zero width, one pixel inside its left
    // edge, at height AY.
    int32_t row = -1;
    for (int column = 0; column < model()->columnCount() && row < 0; ++column) {
        if (columnWidth(column) > 0)
            row = indexAt(QPoint(columnViewportPosition(column) + 1, AY)).row();
    }
    int32_t hit = -1;
    // Column edges are summed from the scrolled-off left offset. For example, with offset 40 and
    // widths 100 and 80, the edges fall at 60 and 140, so AX = 70 hits column 1.
    int64_t right = -std::max(horizontalOffset(), 0);
    for (int column = 0; column < model()->columnCount(); ++column) {
        right += columnWidth(column);
        if (right > AX) {
            hit = column;
            break;
        }
    }
    return GetCellInfo(row, hit);
}

bool TVirtualListView::SetCellFromText(int32_t AItemIndex, int32_t AColumn,
                                       const std::string &AText)
{
    if (AItemIndex < 0 || AItemIndex >= GetItemCount() || AColumn < 0 ||
        static_cast<size_t>(AColumn) >= m_visibleColumns.size())
        return false;
    const TVirtualListViewColumnInfo &info =
        m_columnInfos[static_cast<size_t>(m_visibleColumns[static_cast<size_t>(AColumn)])];
    TVirtualListViewItem &item = Items[static_cast<size_t>(AItemIndex)];
    // DataIndex selects the slot in StrCells or IntCells, depending on the column type.
    const auto cell = static_cast<size_t>(info.DataIndex);
    switch (info.ColumnType) {
    case vlvColCustomStr:
    case vlvColCustomStrDynamic:
        if (cell >= item.StrCells.size())
            return false;
        item.StrCells[cell] = AText;
        return true;
    case vlvColCustomInt: {
        int32_t value = 0;
        if (cell >= item.IntCells.size() ||
            !tryCellInt32(TrimCharSet(AText, controlChars()), value))
            return false;
        item.IntCells[cell] = value;
        return true;
    }
    // Any other column type cannot be set from text.
    default:
        return false;
    }
}

TVirtualListViewCellInfo TVirtualListView::NextRowCell(const TVirtualListViewCellInfo &ACell) const
{
    // An empty info means there is no next cell. GetCellInfo also yields an empty info past the
    // last row.
    if (ACell.ListItem < 0 || ACell.ColumnIndex < 0)
        return {};
    return GetCellInfo(ACell.ListItem + 1, ACell.ColumnIndex);
}

TVirtualListViewCellInfo
TVirtualListView::NextColumnCell(const TVirtualListViewCellInfo &ACell) const
{
    // Stops at the last visible column instead of wrapping; walkEditableCell does the wrapping.
    if (ACell.ListItem < 0 ||
        ACell.ColumnIndex + 1 >= static_cast<int32_t>(m_visibleColumns.size()))
        return {};
    return GetCellInfo(ACell.ListItem, ACell.ColumnIndex + 1);
}

TVirtualListViewCellInfo
TVirtualListView::PreviousColumnCell(const TVirtualListViewCellInfo &ACell) const
{
    if (ACell.ListItem < 0 || ACell.ColumnIndex <= 0)
        return {};
    return GetCellInfo(ACell.ListItem, ACell.ColumnIndex - 1);
}

TVirtualListViewCellInfo TVirtualListView::FirstColumnCell(int32_t ARow) const
{
    if (m_visibleColumns.empty())
        return {};
    return GetCellInfo(ARow, 0);
}

TVirtualListViewCellInfo TVirtualListView::LastColumnCell(int32_t ARow) const
{
    if (m_visibleColumns.empty())
        return {};
    return GetCellInfo(ARow, static_cast<int32_t>(m_visibleColumns.size()) - 1);
}

QRect TVirtualListView::GetCellRect(int32_t ARow, int32_t AColumn, bool AScrollIntoView)
{
    if (AScrollIntoView)
        ScrollColumnIntoView(AColumn);
    return visualRect(model()->index(ARow, AColumn));
}

void TVirtualListView::ScrollColumnIntoView(int32_t AColumn)
{
    QScrollBar *bar = horizontalScrollBar();
    const int32_t columns = static_cast<int32_t>(m_visibleColumns.size());
    if (AColumn < 0 || AColumn >= columns)
        return;
    // The first and last columns go straight to the bar's ends, so no partial column shows beside
    // them.
    if (AColumn == 0) {
        bar->setValue(bar->minimum());
        return;
    }
    if (AColumn == columns - 1) {
        bar->setValue(bar->maximum());
        return;
    }
    const int position = std::max(bar->value(), 0);
    const int width = viewport()->width();
    int left = 0;
    for (int column = 0; column < AColumn; ++column)
        left += columnWidth(column);
    const int own = columnWidth(AColumn);
    // When the column's right edge is past the view, the bar is set to left + own - width + 50
    // (the position terms cancel). For example, left 300, own 100 and width 250 give 200, leaving
    // 50 pixels beyond the column.
    if (width + position < left + own)
        bar->setValue(position + left + own - width - position + 50);
    else if (position >= left)
        bar->setValue(left);
}

// ---- Editing ----

QWidget *TVirtualListView::CellEditor() const
{
    // Only one editor exists at a time, and the text editor is checked first.
    if (m_textEditor)
        return m_textEditor;
    return m_comboEditor;
}

int32_t TVirtualListView::rowOfItem(int32_t AItemIndex) const
{
    if (AItemIndex < 0 || AItemIndex >= GetItemCount())
        return -1;
    // Without a filter, rows and item indexes are the same.
    if (!m_filterOn)
        return AItemIndex;
    // Binary search, so FilteredIndexes must be sorted ascending. For example, in {2, 5, 9}, item
    // 5 is row 1 and item 6 has no row.
    const auto found = std::lower_bound(FilteredIndexes.begin(), FilteredIndexes.end(), AItemIndex);
    if (found == FilteredIndexes.end() || *found != AItemIndex)
        return -1;
    return static_cast<int32_t>(found - FilteredIndexes.begin());
}

std::string TVirtualListView::editorTextFor(const TVirtualListViewCellInfo &ACell,
                                            const std::string &AValue) const
{
    // Only option-format columns show a text that differs from the stored value.
    if (ACell.FormatType != vlvFormatShowOption)
        return AValue;
    const TVirtualListViewColumnInfo &info =
        m_columnInfos[static_cast<size_t>(ACell.ColumnInfoIndex)];
    if (ACell.ColumnType == vlvColCustomInt) {
        // For integer columns the stored number indexes Options. For example, with Options {a, b,
        // c}, "2" shows "c", while an out-of-range value or non-number shows its number, or "-1".
        int32_t option = -1;
        if (!tryCellInt32(AValue, option))
            option = -1;
        if (option >= 0 && static_cast<size_t>(option) < info.Options.size())
            return info.Options[static_cast<size_t>(option)];
        return std::to_string(option);
    }
    // String columns show the mapped text, or the raw value when it has no mapping. Any other
    // column type gets an empty editor text.
    if (ACell.ColumnType == vlvColCustomStr)
        return info.OptionMap.GetValue(AValue, AValue);
    return std::string();
}

std::string TVirtualListView::valueFromEditorText(const TVirtualListViewCellInfo &ACell,
                                                  const std::string &AText) const
{
    // The reverse of editorTextFor. kNulText passes through so that a missing editor still means
    // "no value".
    if (ACell.FormatType != vlvFormatShowOption || AText == kNulText)
        return AText;
    const TVirtualListViewColumnInfo &info =
        m_columnInfos[static_cast<size_t>(ACell.ColumnInfoIndex)];
    if (ACell.ColumnType == vlvColCustomInt) {
        const auto found = std::find(info.Options.begin(), info.Options.end(), AText);
        // A text that matches no option maps to kNulText, which commitEditorText treats as "no
        // change".
        if (found == info.Options.end())
            return kNulText;
        return std::to_string(found - info.Options.begin());
    }
    if (ACell.ColumnType == vlvColCustomStr)
        return info.OptionMap.GetKeyOfValue(AText, "");
    return AText;
}

void TVirtualListView::takeValueWithoutEditor(const TVirtualListViewCellInfo &ACell,
                                              const std::string &AValue)
{
    // Fires the same event sequence as commitEditorText, but only when the value actually changed.
    if (AValue == ACell.Content)
        return;
    bool canChange = true;
    if (OnCellChange)
        OnCellChange(this, ACell, ACell.ItemIndex, ACell.ItemID, ACell.Content, AValue, canChange);
    if (!canChange)
        return;
    SetCellFromText(ACell.ItemIndex, ACell.ColumnIndex, AValue);
    repaintRows();
    if (OnCellChangeDone)
        OnCellChangeDone(this);
    if (OnChange)
        OnChange(this);
}

void TVirtualListView::StartCellEdit(const TVirtualListViewCellInfo &ACell)
{
    // Rejects stale cell infos too. If the columns were rearranged since the info was made,
    // ColumnInfoIndex no longer matches the visible position.
    if (ACell.EditType == vlvEditNone || ACell.ListItem < 0 || ACell.ItemIndex < 0 ||
        ACell.ItemIndex >= GetItemCount() || !Items[static_cast<size_t>(ACell.ItemIndex)].Enabled ||
        ACell.ColumnIndex < 0 ||
        static_cast<size_t>(ACell.ColumnIndex) >= m_visibleColumns.size() ||
        ACell.ColumnInfoIndex != m_visibleColumns[static_cast<size_t>(ACell.ColumnIndex)])
        return;
    // Any running edit is committed nowhere and simply closed, so at most one editor exists.
    EndCellEdit();
    std::string value = ACell.Content;
    bool canChange = true;
    bool showEditInput = true;
    // The handler may rewrite the start value, veto the edit, or ask for the value to be taken
    // without showing an editor.
    if (OnCellChangeInit)
        OnCellChangeInit(this, ACell, ACell.ItemIndex, ACell.ItemID, value, canChange,
                         showEditInput);
    // ItemIndex is checked again because the handler may have removed items. A kNulText value
    // cancels the edit.
    if (value == kNulText || !canChange || ACell.ItemIndex >= GetItemCount())
        return;
    if (!showEditInput) {
        takeValueWithoutEditor(ACell, value);
        return;
    }
    createEditor(ACell, editorTextFor(ACell, value));
}

void TVirtualListView::createEditor(const TVirtualListViewCellInfo &ACell, const std::string &AText)
{
    const TVirtualListViewColumnInfo &info =
        m_columnInfos[static_cast<size_t>(ACell.ColumnInfoIndex)];
    QWidget *editor = nullptr;
    if (ACell.EditType == vlvEditText) {
        m_textEditor = new QLineEdit(viewport());
        m_textEditor->setText(toQString(AText));
        m_textEditor->setAlignment(info.Alignment == taRightJustify ? Qt::AlignRight
                                   : info.Alignment == taCenter     ? Qt::AlignHCenter
                                                                    : Qt::AlignLeft);
        m_textEditor->selectAll();
        editor = m_textEditor;
    } else {
        m_comboEditor = new QComboBox(viewport());
        // Only vlvEditDropDown lets the user type. Other combo edits pick from Options, and a text
        // found in no option leaves no current item.
        m_comboEditor->setEditable(ACell.EditType == vlvEditDropDown);
        m_comboEditor->setMaxVisibleItems(16);
        for (const std::string &option : info.Options)
            m_comboEditor->addItem(toQString(option));
        if (m_comboEditor->isEditable())
            m_comboEditor->setEditText(toQString(AText));
        else
            m_comboEditor->setCurrentIndex(m_comboEditor->findText(
                toQString(AText), Qt::MatchExactly | Qt::MatchCaseSensitive));
        editor = m_comboEditor;
    }
    editor->setAccessibleName(toQString(info.Caption));
    // The filter routes the editor's key presses to handleEditorKey.
    editor->installEventFilter(this);
    m_editCell = ACell;
    // The scroll happens while m_editing is still false. scrollContentsBy calls EndCellEdit, which
    // would otherwise tear down this new editor.
    GetCellRect(ACell.ListItem, ACell.ColumnIndex, true);
    // Must be set before placeEditor, which does nothing while not editing.
    m_editing = true;
    placeEditor();
    editor->show();
    editor->setFocus(Qt::OtherFocusReason);
}

// After a sort or a filter change the editor follows its item to the row now showing it.
void TVirtualListView::placeEditor()
{
    QWidget *editor = CellEditor();
    if (!m_editing || !editor)
        return;
    const int32_t row = rowOfItem(m_editCell.ItemIndex);
    if (row < 0) {
        // Not shown any more: losing the focus takes the text to the item.
        editor->hide();
        return;
    }
    // Keeps m_editCell pointing at the row that now shows the item, so later moves between rows
    // start from the right place.
    m_editCell.ListItem = row;
    editor->setGeometry(GetCellRect(row, m_editCell.ColumnIndex, false));
}

void TVirtualListView::CommitCellEdit()
{
    // The guard stops re-entry, for example when an OnCellChange handler moves focus and
    // handleFocusChanged tries to commit the same edit again.
    if (!m_editing || m_committing)
        return;
    m_committing = true;
    commitEditorText();
    m_committing = false;
}

void TVirtualListView::commitEditorText()
{
    const TVirtualListViewCellInfo cell = m_editCell;
    // Stays kNulText when the editor widget is already gone, which skips the change.
    std::string newText = kNulText;
    if (cell.EditType == vlvEditText && m_textEditor)
        newText = fromQString(m_textEditor->text());
    else if (cell.EditType != vlvEditText && m_comboEditor)
        newText = fromQString(m_comboEditor->currentText());
    newText = valueFromEditorText(cell, newText);
    bool canChange = true;
    // An unchanged or unmappable text skips OnCellChange, but canChange stays true. The repaint
    // and the Done and Change events still fire below.
    if (newText != kNulText && newText != cell.Content) {
        if (OnCellChange)
            OnCellChange(this, cell, cell.ItemIndex, cell.ItemID, cell.Content, newText, canChange);
        // A veto leaves the item untouched and also suppresses the events below.
        if (canChange)
            SetCellFromText(cell.ItemIndex, cell.ColumnIndex, newText);
    }
    if (!canChange)
        return;
    repaintRows();
    if (OnCellChangeDone)
        OnCellChangeDone(this);
    if (OnChange)
        OnChange(this);
}

void TVirtualListView::EndCellEdit()
{
    if (!m_editing)
        return;
    QWidget *editor = CellEditor();
    // Focus ownership is read before teardown. Hiding the editor would otherwise drop focus, and
    // the view reclaims it only when the editor had it.
    const bool hadFocus = editor && isInside(QApplication::focusWidget(), editor);
    m_editing = false;
    // State is cleared before the widget goes away, so re-entrant calls triggered by hide() see no
    // edit in progress.
    m_editCell = TVirtualListViewCellInfo();
    m_textEditor = nullptr;
    m_comboEditor = nullptr;
    if (editor) {
        editor->removeEventFilter(this);
        editor->hide();
        // Deleted later: this may run inside one of the editor's own events.
        editor->deleteLater();
    }
    if (hadFocus)
        setFocus(Qt::OtherFocusReason);
    repaintRows();
}

void TVirtualListView::itemsRemoved()
{
    // Item indexes held by m_editCell become meaningless once items go, so the edit is closed
    // without committing.
    EndCellEdit();
}

void TVirtualListView::handleFocusChanged(QWidget *AOld, QWidget *ANow)
{
    // Commits only when focus moves from inside the editor to some other widget. A null ANow is a
    // deactivated window.
    QWidget *editor = CellEditor();
    // A window that loses the activation keeps its editor.
    if (!m_editing || m_committing || !editor || !ANow || isInside(ANow, editor) ||
        !isInside(AOld, editor))
        return;
    CommitCellEdit();
    EndCellEdit();
}

TVirtualListViewCellInfo TVirtualListView::walkEditableCell(const TVirtualListViewCellInfo &AFrom,
                                                            bool ABackwards) const
{
    auto step = [&](const TVirtualListViewCellInfo &ACell) {
        // Moves one visible column left or right within the same row.
        return ABackwards ? PreviousColumnCell(ACell) : NextColumnCell(ACell);
    };
    auto skip = [&](TVirtualListViewCellInfo ACell) {
        // Skips non-editable cells along the row until an editable one is found or the row runs
        // out.
        while (ACell.ListItem >= 0 && ACell.EditType == vlvEditNone)
            ACell = step(ACell);
        return ACell;
    };
    TVirtualListViewCellInfo cell = skip(step(AFrom));
    if (cell.ListItem >= 0)
        return cell;
    // Wraps once into the neighbouring row. For example, Tab from the last editable cell of row 3
    // goes to the first editable cell of row 4; if row 4 has none, the walk ends with an empty
    // info.
    if (!ABackwards && AFrom.ListItem + 1 < RowCount())
        return skip(FirstColumnCell(AFrom.ListItem + 1));
    if (ABackwards && AFrom.ListItem > 0)
        return skip(LastColumnCell(AFrom.ListItem - 1));
    return {};
}

void TVirtualListView::editNextRow()
{
    // The target is taken before EndCellEdit, which clears m_editCell.
    const TVirtualListViewCellInfo next = NextRowCell(m_editCell);
    CommitCellEdit();
    EndCellEdit();
    if (next.ListItem < 0)
        return;
    // Scrolls one row further when possible, so the next edited row is not left at the bottom
    // edge.
    const int32_t shown = next.ListItem + 1 < RowCount() ? next.ListItem + 1 : next.ListItem;
    scrollTo(model()->index(shown, std::max(next.ColumnIndex, 0)));
    // The cell info is re-read because the commit may have changed its content.
    StartCellEdit(GetCellInfo(next.ListItem, next.ColumnIndex));
}

void TVirtualListView::editNextColumn(bool ABackwards)
{
    // As in editNextRow, the target is computed before the edit state is cleared.
    const TVirtualListViewCellInfo next = walkEditableCell(m_editCell, ABackwards);
    CommitCellEdit();
    EndCellEdit();
    if (next.ListItem < 0)
        return;
    scrollTo(model()->index(next.ListItem, next.ColumnIndex));
    StartCellEdit(GetCellInfo(next.ListItem, next.ColumnIndex));
}

bool TVirtualListView::handleEditorKey(QKeyEvent *AEvent)
{
    // Returning true consumes the key, so the editor never sees Escape, Return or Tab. The default
    // case lets ordinary typing through.
    switch (AEvent->key()) {
    case Qt::Key_Escape:
        EndCellEdit();
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        editNextRow();
        return true;
    case Qt::Key_Tab:
        // Shift+Tab walks backwards. Some platforms deliver it as Key_Backtab instead, which is
        // handled below.
        editNextColumn(AEvent->modifiers() & Qt::ShiftModifier);
        return true;
    case Qt::Key_Backtab:
        editNextColumn(true);
        return true;
    default:
        return false;
    }
}

bool TVirtualListView::eventFilter(QObject *AWatched, QEvent *AEvent)
{
    // Only key presses on the current editor are intercepted, and only while an edit runs.
    if (m_editing && AWatched == CellEditor() && AEvent->type() == QEvent::KeyPress)
        return handleEditorKey(static_cast<QKeyEvent *>(AEvent));
    return TFlatTableView::eventFilter(AWatched, AEvent);
}

// ---- Keyboard and mouse ----

// The focused row's first editable cell, from the focused column on.
void TVirtualListView::editFocusedRow()
{
    const QModelIndex current = currentIndex();
    if (!current.isValid())
        return;
    const int32_t columns = static_cast<int32_t>(m_visibleColumns.size());
    // Tries columns cyclically from the focused one. For example, with 4 columns and focus on
    // column 2, it tries 2, 3, 0, then 1.
    for (int32_t k = 0; k < columns; ++k) {
        const TVirtualListViewCellInfo cell =
            GetCellInfo(current.row(), (std::max(current.column(), 0) + k) % columns);
        if (cell.EditType != vlvEditNone) {
            StartCellEdit(cell);
            return;
        }
    }
}

void TVirtualListView::toggleCheck(int32_t ARow)
{
    const int32_t index = RowToItemIndex(ARow);
    // Disabled items and rows without an item are left unchanged.
    if (ARow < 0 || ARow >= RowCount() || index < 0 || index >= GetItemCount() ||
        !Items[static_cast<size_t>(index)].Enabled)
        return;
    TVirtualListViewItem &item = Items[static_cast<size_t>(index)];
    item.Checked = !item.Checked;
    if (OnCheckItem)
        OnCheckItem(this, ARow, item.Checked, index, item.ID);
    repaintRows();
}

void TVirtualListView::toggleFocusedCheck()
{
    if (currentIndex().isValid())
        toggleCheck(currentIndex().row());
}

void TVirtualListView::keyPressEvent(QKeyEvent *AEvent)
{
    // The keypad modifier is masked out, so keypad keys count as plain keys here.
    const Qt::KeyboardModifiers modifiers = AEvent->modifiers() & ~Qt::KeypadModifier;
    if (modifiers == Qt::ControlModifier) {
        // Ctrl+A, Ctrl+V and Delete fall through to the base class after their own handling.
        if (AEvent->key() == Qt::Key_A && MultiSelect())
            selectAll();
        if (AEvent->key() == Qt::Key_C) {
            if (OnCopy)
                OnCopy(this);
            // The item view's own copy would replace what the owner put on the clipboard.
            AEvent->accept();
            return;
        }
        if (AEvent->key() == Qt::Key_V && OnPaste)
            OnPaste(this);
    }
    if (AEvent->key() == Qt::Key_Delete && m_allowDelKey)
        DeleteSelectedItems();
    if (modifiers == Qt::NoModifier && AEvent->key() == Qt::Key_F2) {
        editFocusedRow();
        return;
    }
    if (modifiers == Qt::NoModifier && AEvent->key() == Qt::Key_Space && m_checkboxes) {
        toggleFocusedCheck();
        return;
    }
    TFlatTableView::keyPressEvent(AEvent);
}

void TVirtualListView::mousePressEvent(QMouseEvent *AEvent)
{
    // A press anywhere closes the running edit without committing it first.
    EndCellEdit();
    TFlatTableView::mousePressEvent(AEvent);
    if (!m_checkboxes)
        return;
    const QPoint pos = AEvent->position().toPoint();
    // Without m_checkboxViaRow, only a press within the first 17 pixels toggles the check. With
    // it, a press anywhere on a row does.
    if (pos.x() > 17 && !m_checkboxViaRow)
        return;
    const QModelIndex hit = indexAt(pos);
    if (hit.isValid())
        toggleCheck(hit.row());
}

void TVirtualListView::mouseDoubleClickEvent(QMouseEvent *AEvent)
{
    EndCellEdit();
    // The item view may treat the event as a new press, which would end an edit opened first.
    TFlatTableView::mouseDoubleClickEvent(AEvent);
    const QPoint pos = AEvent->position().toPoint();
    const TVirtualListViewCellInfo cell = GetCellInfoAt(pos.x(), pos.y());
    if (cell.ListItem >= 0 && cell.EditType != vlvEditNone)
        StartCellEdit(cell);
}

void TVirtualListView::scrollContentsBy(int ADx, int ADy)
{
    TFlatTableView::scrollContentsBy(ADx, ADy);
    // The editor is placed at fixed viewport coordinates, so any scroll closes the edit.
    EndCellEdit();
}

// ---- Rearranging ----

void TVirtualListView::dragEnterEvent(QDragEnterEvent *AEvent)
{
    // Entering DraggingState lets the item view auto-scroll and track the drag.
    if (AcceptOwnDrag(AEvent, kDragFormat, this, m_allowItemRearranging))
        setState(DraggingState);
}

void TVirtualListView::dragMoveEvent(QDragMoveEvent *AEvent)
{
    if (!AcceptOwnDrag(AEvent, kDragFormat, this, m_allowItemRearranging))
        return;
    TFlatTableView::dragMoveEvent(AEvent);
    // The base handler may alter the event's acceptance, so this view's own acceptance is applied
    // again afterwards.
    AcceptOwnDrag(AEvent, kDragFormat, this, true);
    updateDropIndicator(AEvent->position().toPoint());
}

void TVirtualListView::dragLeaveEvent(QDragLeaveEvent *AEvent)
{
    TFlatTableView::dragLeaveEvent(AEvent);
    m_dropLineY = -1;
    viewport()->update();
}

void TVirtualListView::dropEvent(QDropEvent *AEvent)
{
    // The drag state and indicator are reset before the acceptance check, so they clear even when
    // the drop is refused.
    stopAutoScroll();
    setState(NoState);
    m_dropLineY = -1;
    viewport()->update();
    if (!AcceptOwnDrag(AEvent, kDragFormat, this, m_allowItemRearranging))
        return;
    dropRowsAt(AEvent->position().toPoint());
    // The rows moved here; the drag source must not remove anything.
    AEvent->setDropAction(Qt::CopyAction);
    AEvent->accept();
}

void TVirtualListView::updateDropIndicator(const QPoint &APos)
{
    const std::vector<uint8_t> selected = selectedRowMask();
    const int32_t target = GetCellInfoAt(APos.x(), APos.y()).ListItem;
    // The mask is indexed by display row. The line position depends on whether the target is
    // itself dragged and whether any dragged row lies above it.
    const bool dragged = target >= 0 && selected[static_cast<size_t>(target)];
    const bool fromAbove =
        target >= 0 &&
        std::find(selected.begin(), selected.begin() + target, 1) != selected.begin() + target;
    const int y = DropLineY(*this, target, dragged, fromAbove);
    if (y != m_dropLineY) {
        m_dropLineY = y;
        viewport()->update();
    }
}

void TVirtualListView::paintEvent(QPaintEvent *AEvent)
{
    TFlatTableView::paintEvent(AEvent);
    PaintDropLine(*this, m_dropLineY);
}

// Dropped on a row, the dragged rows land just after it when one of them came from above it,
// else just before it; dropped below the rows they go to the end. A drop onto one of the
// dragged rows leaves everything as it was.
void TVirtualListView::dropRowsAt(const QPoint &APos)
{
    const std::vector<uint8_t> selected = selectedRowMask();
    const int32_t target = GetCellInfoAt(APos.x(), APos.y()).ListItem;
    // Nothing happens without a selection or when the target is one of the dragged rows.
    if (std::find(selected.begin(), selected.end(), 1) == selected.end() ||
        (target >= 0 && selected[static_cast<size_t>(target)]))
        return;
    EndCellEdit();
    std::vector<uint8_t> taken(Items.size(), 0);
    int32_t fromAbove = 0;
    for (size_t row = 0; row < selected.size(); ++row) {
        const int32_t index = RowToItemIndex(static_cast<int32_t>(row));
        if (!selected[row] || index < 0 || index >= GetItemCount())
            continue;
        taken[static_cast<size_t>(index)] = 1;
        // Counts selected rows above the target. Any count above zero places the block after the
        // target.
        if (target >= 0 && static_cast<int32_t>(row) < target)
            ++fromAbove;
    }
    const int32_t targetItem = RowToItemIndex(target);
    TVirtualListViewItems moving;
    TVirtualListViewItems kept;
    kept.reserve(Items.size());
    size_t position = 0;
    for (size_t i = 0; i < Items.size(); ++i) {
        if (taken[i]) {
            moving.push_back(std::move(Items[i]));
            continue;
        }
        // Position is measured among kept items. For example, with items A B C D E, B and D
        // dragged and target C: kept is A C E, position is 1 + 1 = 2, and the result is A C B D E.
        if (static_cast<int32_t>(i) == targetItem)
            position = kept.size() + (fromAbove > 0 ? 1 : 0);
        kept.push_back(std::move(Items[i]));
    }
    // A target that maps to no item appends the block at the end.
    if (targetItem < 0)
        position = kept.size();
    kept.insert(kept.begin() + static_cast<ptrdiff_t>(position),
                std::make_move_iterator(moving.begin()), std::make_move_iterator(moving.end()));
    Items = std::move(kept);
    if (selectionModel())
        selectionModel()->clearSelection();
    // FilteredIndexes holds item positions, which have all shifted, so the filter is rebuilt.
    if (m_filterOn)
        ApplyFilter();
    syncRowCount();
    if (OnRearrangingDone)
        OnRearrangingDone(this);
    if (OnChange)
        OnChange(this);
}

// ---- Export and import ----

void TVirtualListView::SaveItemsToTable(bool AWithIDAndData, bool AWithChecked, bool AWithCaptions,
                                        TStrArray2D &ATable) const
{
    // Layout: optional ID and Data, an optional checked flag, every string cell, then every
    // integer cell. For example, with both options on, 2 string cells and 1 integer cell, a row
    // has 3 + 2 + 1 = 6 fields.
    const size_t lead = (AWithIDAndData ? 2 : 0) + (AWithChecked ? 1 : 0);
    const auto strCount = static_cast<size_t>(m_strCellCount);
    const auto intCount = static_cast<size_t>(m_intCellCount);
    const size_t width = lead + strCount + intCount;
    ATable.clear();
    ATable.reserve(Items.size() + (AWithCaptions ? 1 : 0));
    if (AWithCaptions) {
        TStrArray captions(width);
        // Captions of the visible columns, in visible order, start after the lead fields and are
        // cut off at the row width. The lead fields stay blank.
        for (size_t k = 0; k < m_visibleColumns.size() && lead + k < width; ++k)
            captions[lead + k] = m_columnInfos[static_cast<size_t>(m_visibleColumns[k])].Caption;
        ATable.push_back(std::move(captions));
    }
    for (const TVirtualListViewItem &item : Items) {
        TStrArray row;
        row.reserve(width);
        if (AWithIDAndData) {
            row.push_back(std::to_string(item.ID));
            row.push_back(std::to_string(item.Data));
        }
        if (AWithChecked)
            row.push_back(item.Checked ? "1" : "0");
        for (size_t i = 0; i < strCount; ++i)
            row.push_back(i < item.StrCells.size() ? item.StrCells[i] : std::string());
        for (size_t i = 0; i < intCount; ++i)
            row.push_back(std::to_string(i < item.IntCells.size() ? item.IntCells[i] : 0));
        ATable.push_back(std::move(row));
    }
}

void TVirtualListView::LoadItemsFromTable(bool AWithIDAndData, bool AWithChecked,
                                          const TStrArray2D &ATable, bool AClearFirst)
{
    const size_t lead = (AWithIDAndData ? 2 : 0) + (AWithChecked ? 1 : 0);
    const auto strCount = static_cast<size_t>(m_strCellCount);
    const auto intCount = static_cast<size_t>(m_intCellCount);
    // The caller's bulk state is restored afterwards, so this call can nest inside an outer bulk
    // update.
    const bool wasBulk = m_bulkUpdate;
    m_bulkUpdate = true;
    if (AClearFirst) {
        // Ends any edit before clearing, since the editor refers to an item index.
        itemsRemoved();
        if (selectionModel())
            selectionModel()->clearSelection();
        Items.clear();
        FilteredIndexes.clear();
    }
    Items.reserve(Items.size() + ATable.size());
    for (const TStrArray &row : ATable) {
        // Rows shorter than the layout are skipped, and extra fields are ignored.
        if (row.size() < lead + strCount + intCount)
            continue;
        TVirtualListViewItem item = blankItem(0);
        if (AWithIDAndData) {
            // A non-numeric ID or Data becomes 0.
            item.ID = cellInt32(row[0]);
            item.Data = cellInt32(row[1]);
        }
        if (AWithChecked)
            item.Checked = row[lead - 1] == "1";
        for (size_t i = 0; i < strCount; ++i)
            item.StrCells[i] = row[lead + i];
        for (size_t i = 0; i < intCount; ++i)
            item.IntCells[i] = cellInt64(row[lead + strCount + i]);
        Items.push_back(std::move(item));
    }
    m_bulkUpdate = wasBulk;
    // Inside an outer bulk update, the row count is left for that update to sync.
    if (!m_bulkUpdate)
        syncRowCount();
}

bool TVirtualListView::SaveToFile(const std::string &AFileName, bool AWithIDAndData,
                                  bool AWithChecked)
{
    TStrArray2D table;
    // Written without captions, so LoadFromFile with the same flags reads the layout back.
    SaveItemsToTable(AWithIDAndData, AWithChecked, false, table);
    TDocCSV document;
    document.AddRows(table);
    return document.SaveToFileAs(AFileName, 0);
}

bool TVirtualListView::LoadFromFile(const std::string &AFileName, bool AWithIDAndData,
                                    bool AWithChecked, bool AClearFirst)
{
    std::error_code error;
    // The error_code overload does not throw. A missing file returns false and leaves the items
    // untouched.
    if (!std::filesystem::exists(AFileName, error))
        return false;
    TDocCSV document;
    if (!document.LoadFromFile(AFileName))
        return false;
    TStrArray2D table;
    document.GetRows(table);
    LoadItemsFromTable(AWithIDAndData, AWithChecked, table, AClearFirst);
    return true;
}

void TVirtualListView::GetDisplayTable(bool AWithCaptions, bool AFormatted, TStrArray2D &ATable)
{
    ATable.clear();
    ATable.reserve(Items.size() + (AWithCaptions ? 1 : 0));
    if (AWithCaptions) {
        TStrArray captions;
        for (int32_t infoIndex : m_visibleColumns)
            captions.push_back(m_columnInfos[static_cast<size_t>(infoIndex)].Caption);
        ATable.push_back(std::move(captions));
    }
    // Exports every item in storage order, filtered or not, with only the visible columns.
    for (const TVirtualListViewItem &item : Items) {
        TStrArray row;
        row.reserve(m_visibleColumns.size());
        for (int32_t infoIndex : m_visibleColumns) {
            const TVirtualListViewColumnInfo &info = m_columnInfos[static_cast<size_t>(infoIndex)];
            const auto cell = static_cast<size_t>(info.DataIndex);
            // Only plain string and integer columns export values. Other types, including dynamic
            // string columns, give empty fields.
            if (info.ColumnType == vlvColCustomStr && cell < item.StrCells.size())
                row.push_back(item.StrCells[cell]);
            else if (info.ColumnType == vlvColCustomInt && cell < item.IntCells.size())
                row.push_back(AFormatted && info.FormatType != vlvFormatDefault
                                  ? intCellText(info, item.IntCells[cell])
                                  : std::to_string(item.IntCells[cell]));
            else
                row.emplace_back();
        }
        ATable.push_back(std::move(row));
    }
}

void TVirtualListView::GetAsTabText(bool AWithCaptions, bool AFormatted, std::string &AText)
{
    TStrArray2D table;
    GetDisplayTable(AWithCaptions, AFormatted, table);
    AText = Implode2DQuoted("\r\n", "\t", '"', table, false);
}

void TVirtualListView::GetAsCSVText(bool AWithCaptions, bool AFormatted, std::string &AText)
{
    TStrArray2D table;
    GetDisplayTable(AWithCaptions, AFormatted, table);
    // Uses a semicolon where the comma is the decimal separator, so "1,5" stays one field.
    const char *separator = RegionalSettings().DecimalSeparator == "," ? ";" : ",";
    AText = Implode2DQuoted("\r\n", separator, '"', table, false);
}

void TVirtualListView::GetAsAlignedText(bool AWithCaptions, bool AFormatted, std::string &AText)
{
    TStrArray2D table;
    GetDisplayTable(AWithCaptions, AFormatted, table);
    TDocTXT document;
    for (size_t k = 0; k < m_visibleColumns.size(); ++k)
        document.SetColumnAlignment(
            static_cast<int32_t>(k),
            m_columnInfos[static_cast<size_t>(m_visibleColumns[k])].Alignment);
    TIntArray separators;
    if (AWithCaptions)
        separators.push_back(1);
    if (m_fixedRowsBottom > 0)
        separators.push_back(static_cast<int32_t>(table.size()) - m_fixedRowsBottom);
    std::sort(separators.begin(), separators.end());
    document.SetSeparatorRows(separators);
    document.BuildText(table);
    AText = document.Text;
}

} // namespace zarnic
