/*
 * Handles in-place cell editing, cell navigation and the view's mouse, key, scroll and header
 * input. The cell lookups fill a TFileListViewCellInfo from a row and a visible column position.
 * BeginCellEdit asks OnCellChangeInit for the starting value, then either applies it at once or
 * opens a line edit or combo box over the cell. The editor's key and focus events come back
 * through eventFilter, which sends Return, Tab and Escape to cellEditorKey and stores the value
 * when the focus leaves. StoreCellEdit must run before EndCellEdit, because EndCellEdit drops the
 * editor whose text StoreCellEdit reads. Mouse presses, double clicks, scrolling, header clicks
 * and column resizes close any open editor.
 */
#include "filelist/FileListView.h"

#include "base/QRLBasic.h"
#include "base/QRLFileAndDirFuncs.h"
#include "fileinfo/QRLAttributeInfo.h"
#include "platform/QtText.h"

#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QScrollBar>

#include <sys/stat.h>

#include <cmath>

namespace zarnic {

namespace {

// The check-box area at the left edge of a row.
constexpr int kCheckBoxAreaWidth = 18;

// True only when the path names an existing folder (AFolder) or an existing non-folder; an empty
// path or a failed stat gives false.
bool pathExists(const std::string &APath, bool AFolder)
{
    struct stat st{};
    if (APath.empty() || ::stat(APath.c_str(), &st) != 0)
        return false;
    return AFolder ? S_ISDIR(st.st_mode) : !S_ISDIR(st.st_mode);
}

} // namespace

// Header clicks lead to sorting, and row and selection changes refresh the bound controls. The
// connections go to the model and selection model present at this call, so a model set later would
// not be connected.
void TFileListView::setUpInput()
{
    header()->setSectionsClickable(true);
    connect(header(), &QHeaderView::sectionClicked, this,
            [this](int ASection) { ColClick(ASection); });
    // Starting a column resize closes an editor without storing it.
    connect(header(), &QHeaderView::sectionResized, this, [this] { EndCellEdit(); });
    // Bound command controls follow the entries and the selection.
    connect(model(), &QAbstractItemModel::rowsInserted, this, [this] { UpdateBoundControls(); });
    connect(model(), &QAbstractItemModel::rowsRemoved, this, [this] { UpdateBoundControls(); });
    connect(model(), &QAbstractItemModel::modelReset, this, [this] { UpdateBoundControls(); });
    connect(selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this] { UpdateBoundControls(); });
}

// ---- Cell lookup ----

void TFileListView::cellAt(int32_t ARow, int32_t APosition, TFileListViewCellInfo &ACell) const
{
    // Reset first, so that each early return leaves the default cell info, which the navigation
    // code treats as no cell, rather than stale fields.
    ACell = TFileListViewCellInfo();
    if (ARow < 0 || ARow >= model()->rowCount())
        return;
    ACell.ListItem = ARow;
    // Row and entry can differ after sorting or filtering, so the entry index comes from
    // ItemIndexOfRow; ItemID keeps its default when that index is out of range.
    ACell.ItemIndex = ItemIndexOfRow(ARow);
    if (ACell.ItemIndex >= 0 && ACell.ItemIndex < ItemCount())
        ACell.ItemID = Items[ACell.ItemIndex].ItemID;
    // A bad position still returns the row part filled in; CellInfoAt relies on this when the
    // point lies right of every column.
    if (APosition < 0 || APosition >= static_cast<int32_t>(m_visibleColumns.size()))
        return;
    // m_visibleColumns maps a visible position to an index into m_columnInfos.
    const TFileListViewColumnInfo &info = m_columnInfos[m_visibleColumns[APosition]];
    ACell.ColumnIndex = APosition;
    ACell.ColumnInfoIndex = m_visibleColumns[APosition];
    ACell.ColumnID = info.Tag;
    ACell.ColumnType = info.ColumnType;
    ACell.EditType = info.EditType;
    ACell.FormatType = info.FormatType;
    ACell.Text = GetCellEditText(ARow, APosition);
}

void TFileListView::CellInfoAt(int32_t AX, int32_t AY, TFileListViewCellInfo &ACell) const
{
    ACell = TFileListViewCellInfo();
    const QModelIndex index = indexAt(QPoint(AX, AY));
    if (!index.isValid())
        return;
    // Starts at minus the horizontal scroll offset, so the running right edge is in viewport
    // coordinates. For example, with offset 30 and widths 100 and 80, an x of 90 gives right edges
    // 70 and then 150, so position 1.
    int32_t right = -std::max(0, horizontalScrollBar()->value());
    for (int32_t p = 0; p < static_cast<int32_t>(m_visibleColumns.size()); ++p) {
        right += columnWidth(p);
        if (right > AX) {
            cellAt(index.row(), p, ACell);
            return;
        }
    }
    // A point past the last column yields the row with no column.
    cellAt(index.row(), -1, ACell);
}

void TFileListView::CellBelow(const TFileListViewCellInfo &ACell,
                              TFileListViewCellInfo &ANext) const
{
    ANext = TFileListViewCellInfo();
    // There is no cell below the last row; the column position carries over unchanged.
    if (ACell.ListItem < 0 || ACell.ListItem + 1 >= model()->rowCount())
        return;
    cellAt(ACell.ListItem + 1, ACell.ColumnIndex, ANext);
}

void TFileListView::CellLeft(const TFileListViewCellInfo &ACell, TFileListViewCellInfo &ANext) const
{
    ANext = TFileListViewCellInfo();
    // The first column has no left neighbour; wrapping to the previous row is done by
    // cellEditorKey.
    if (ACell.ColumnIndex > 0)
        cellAt(ACell.ListItem, ACell.ColumnIndex - 1, ANext);
}

void TFileListView::CellRight(const TFileListViewCellInfo &ACell,
                              TFileListViewCellInfo &ANext) const
{
    ANext = TFileListViewCellInfo();
    // A cell with no column (negative ColumnIndex) has no right neighbour either.
    if (ACell.ColumnIndex >= 0 &&
        ACell.ColumnIndex + 1 < static_cast<int32_t>(m_visibleColumns.size()))
        cellAt(ACell.ListItem, ACell.ColumnIndex + 1, ANext);
}

void TFileListView::FirstCellOfRow(int32_t ARow, TFileListViewCellInfo &ANext) const
{
    cellAt(ARow, 0, ANext);
}

void TFileListView::LastCellOfRow(int32_t ARow, TFileListViewCellInfo &ANext) const
{
    // An empty column list gives position -1, which cellAt fills with the row only.
    cellAt(ARow, static_cast<int32_t>(m_visibleColumns.size()) - 1, ANext);
}

// ---- Plain texts and stored values ----

std::string TFileListView::GetCellEditText(int32_t ARow, int32_t AColumnPosition) const
{
    // Turns the visible position into its column kind and custom sub-index; an unknown position
    // gives the empty text.
    TFileListViewColumnType kind = flvColNone;
    int32_t sub = 0;
    if (!GetVisibleColumnType(AColumnPosition, kind, sub))
        return {};
    return GetEntryColumnText(ItemIndexOfRow(ARow), kind, sub);
}

std::string TFileListView::GetEntryColumnText(int32_t AEntry, TFileListViewColumnType AKind,
                                              int32_t ASubIndex) const
{
    if (AEntry < 0 || AEntry >= ItemCount())
        return {};
    const TFileListViewItem &item = Items[AEntry];
    // Reads one text field of the entry's audio record through a member pointer; an entry with no
    // valid audio index gives the empty text.
    auto audio = [&](std::string TFileListViewAudioInfo::*AField) -> std::string {
        if (item.AudioInfoIndex < 0 || item.AudioInfoIndex >= static_cast<int32_t>(AudioInfos.size()))
            return {};
        return AudioInfos[item.AudioInfoIndex].*AField;
    };
    switch (AKind) {
    case flvColName:
        return item.Name;
    case flvColExt:
        return item.FileExt;
    case flvColPath:
        return item.FileName;
    case flvColType:
        return GetCategoryName(item.FileCategory, false);
    case flvColSize:
        // Folders show a single space instead of a size.
        if (item.IsFolder)
            return " ";
        return FormatByteSize(item.FileSize, FileSizeType, FileSizeDecimalPlaces,
                              FileSizeIncludeUnit, true);
    case flvColDate:
        return FormatFileListDate(item.FileDate, DateFormat);
    case flvColFolder:
        return GetPathFolder(item.FileName, ExportFormat.FolderIndex);
    case flvColNumbering:
        // Numbering counts from 1 by the entry's index in Items, not by its row.
        return std::to_string(AEntry + 1);
    case flvColPathLength:
        return std::to_string(item.PathLength);
    case flvColFolderLevel:
        return std::to_string(item.FolderLevel);
    case flvColVolumeName:
        if (item.VolumeInfoIndex < 0 || item.VolumeInfoIndex >= static_cast<int32_t>(VolumeInfos.size()))
            return {};
        return VolumeInfos[item.VolumeInfoIndex].VolumeName;
    case flvColAudioArtist:
        return audio(&TFileListViewAudioInfo::Artist);
    case flvColAudioTitle:
        return audio(&TFileListViewAudioInfo::Title);
    case flvColAudioAlbum:
        return audio(&TFileListViewAudioInfo::Album);
    case flvColAudioTrack:
        return audio(&TFileListViewAudioInfo::Track);
    case flvColAudioDiscNumber:
        return audio(&TFileListViewAudioInfo::DiscNumber);
    case flvColAudioYear:
        return audio(&TFileListViewAudioInfo::Year);
    case flvColAudioGenre:
        return audio(&TFileListViewAudioInfo::Genre);
    case flvColAudioComment:
        return audio(&TFileListViewAudioInfo::Comment);
    case flvColStatus:
        return GetStatusText(item.Status);
    case flvColCustomStr:
        if (ASubIndex < 0 || ASubIndex >= static_cast<int32_t>(item.CustomStrValues.size()))
            return {};
        return item.CustomStrValues[ASubIndex];
    case flvColCustomInt:
        if (ASubIndex < 0 || ASubIndex >= static_cast<int32_t>(item.CustomIntValues.size()))
            return {};
        return std::to_string(item.CustomIntValues[ASubIndex]);
    default:
        // Column kinds without a text here show a question mark.
        return "?";
    }
}

// Only custom string and custom integer columns can be written; every other kind returns false.
// The entry's value array grows on demand to reach the column's CustomIndex. For example, index 3
// on a one-element array resizes it to 4, and the slots in between are value-initialised.
bool TFileListView::setEntryCellText(int32_t AEntry, int32_t AColumnInfoIndex,
                                     const std::string &AText)
{
    if (AEntry < 0 || AEntry >= ItemCount() || AColumnInfoIndex < 0 ||
        AColumnInfoIndex >= static_cast<int32_t>(m_columnInfos.size()))
        return false;
    const TFileListViewColumnInfo &info = m_columnInfos[AColumnInfoIndex];
    TFileListViewItem &item = Items[AEntry];
    const int32_t sub = info.CustomIndex;
    if (info.ColumnType == flvColCustomStr) {
        if (sub < 0)
            return false;
        if (sub >= static_cast<int32_t>(item.CustomStrValues.size()))
            item.CustomStrValues.resize(sub + 1);
        item.CustomStrValues[sub] = AText;
        return true;
    }
    if (info.ColumnType == flvColCustomInt) {
        // Integer text must be non-empty after trimming and parse as a number; otherwise nothing
        // is stored and false is returned.
        const std::string trimmed = TrimControlAndSpace(AText);
        int32_t value = 0;
        if (sub < 0 || trimmed.empty() || !TryStrToIntEx(trimmed, value))
            return false;
        if (sub >= static_cast<int32_t>(item.CustomIntValues.size()))
            item.CustomIntValues.resize(sub + 1);
        item.CustomIntValues[sub] = value;
        return true;
    }
    return false;
}

bool TFileListView::SetCellText(int32_t ARow, int32_t AColumnPosition, const std::string &AText)
{
    if (AColumnPosition < 0 || AColumnPosition >= static_cast<int32_t>(m_visibleColumns.size()))
        return false;
    // ItemIndexOfRow's result is range-checked by setEntryCellText.
    return setEntryCellText(ItemIndexOfRow(ARow), m_visibleColumns[AColumnPosition], AText);
}

std::string TFileListView::GetColumnOptionText(int32_t AOptionIndex, int32_t AColumnInfoIndex) const
{
    if (AColumnInfoIndex >= 0 && AColumnInfoIndex < static_cast<int32_t>(m_columnInfos.size())) {
        const TStrArray &options = m_columnInfos[AColumnInfoIndex].DropDownItems;
        if (AOptionIndex >= 0 && AOptionIndex < static_cast<int32_t>(options.size()))
            return options[AOptionIndex];
    }
    // Without a matching option the number itself becomes the text. For example, option 5 of a
    // three-option list gives "5", and an unparsable stored value passed as -1 gives "-1".
    return std::to_string(AOptionIndex);
}

int32_t TFileListView::FindColumnOption(const std::string &AText, int32_t AColumnInfoIndex) const
{
    if (AColumnInfoIndex < 0 || AColumnInfoIndex >= static_cast<int32_t>(m_columnInfos.size()))
        return -1;
    const TStrArray &options = m_columnInfos[AColumnInfoIndex].DropDownItems;
    // An exact, case-sensitive match; among duplicate options the first one wins.
    for (size_t i = 0; i < options.size(); ++i)
        if (options[i] == AText)
            return static_cast<int32_t>(i);
    return -1;
}

// ---- Editors ----

void TFileListView::BeginCellEdit(const TFileListViewCellInfo &ACell)
{
    // Cells that cannot be edited, or whose entry is gone, are ignored.
    if (ACell.EditType == flvEditNone || ACell.ListItem < 0 || ACell.ItemIndex < 0 ||
        ACell.ItemIndex >= ItemCount())
        return;
    // Closes any editor already open, without storing it.
    EndCellEdit();
    std::string value = GetCellEditText(ACell.ListItem, ACell.ColumnIndex);
    bool canChange = true;
    bool showEditInput = true;
    // The init hook may replace the starting value, forbid the change or ask for no editor. With
    // no editor, the value it leaves is applied at once as the new value.
    if (OnCellChangeInit)
        OnCellChangeInit(this, ACell, ACell.ItemIndex, ACell.ItemID, value, canChange,
                         showEditInput);
    // kFileListViewNoValue from the hook cancels the edit.
    if (value == kFileListViewNoValue || !canChange)
        return;
    if (!showEditInput) {
        // With no editor, a value equal to the cell's text needs no change; any other value may
        // still be vetoed by OnCellChange.
        if (value == ACell.Text)
            return;
        if (OnCellChange)
            OnCellChange(this, ACell, ACell.ItemIndex, ACell.ItemID, ACell.Text, value, canChange);
        if (canChange) {
            setEntryCellText(ACell.ItemIndex, ACell.ColumnInfoIndex, value);
            viewport()->update();
            if (OnCellChangeDone)
                OnCellChangeDone(this);
        }
        return;
    }
    // A column that shows option texts edits the option, not its number; other columns edit
    // the plain text.
    std::string text = value;
    // For option columns the stored number opens as its option text; for example, "2" with options
    // A, B and C opens on C. Option columns that are not custom start empty.
    if (ACell.FormatType == flvFormatShowOption)
        text = ACell.ColumnType == flvColCustomStr || ACell.ColumnType == flvColCustomInt
                   ? GetColumnOptionText(StrToIntDefEx(value, -1), ACell.ColumnInfoIndex)
                   : std::string();
    const TFileListViewColumnInfo &info = m_columnInfos[ACell.ColumnInfoIndex];
    // Scrolled before the editor exists: scrolling closes an open editor.
    const QRect rect = GetCellRect(ACell.ListItem, ACell.ColumnIndex, true);
    QWidget *editor = nullptr;
    // Text cells get a line edit aligned like the column. Every other edit type gets a combo box
    // of the column's drop-down items, and it is editable only for flvEditDropDown.
    if (ACell.EditType == flvEditText) {
        m_cellEditBox = new QLineEdit(viewport());
        m_cellEditBox->setText(toQString(text));
        m_cellEditBox->setAlignment(info.Alignment == taRightJustify ? Qt::AlignRight
                                    : info.Alignment == taCenter    ? Qt::AlignHCenter
                                                                    : Qt::AlignLeft);
        editor = m_cellEditBox;
    } else {
        m_cellComboBox = new QComboBox(viewport());
        m_cellComboBox->setMaxVisibleItems(16);
        m_cellComboBox->setEditable(ACell.EditType == flvEditDropDown);
        for (const std::string &option : info.DropDownItems)
            m_cellComboBox->addItem(toQString(option));
        // An editable combo starts with the text; a fixed one selects the matching item, or none
        // when findText returns -1.
        if (ACell.EditType == flvEditDropDown)
            m_cellComboBox->setEditText(toQString(text));
        else
            m_cellComboBox->setCurrentIndex(m_cellComboBox->findText(toQString(text)));
        editor = m_cellComboBox;
    }
    editor->setAccessibleName(toQString(info.Caption));
    // The view filters the editor's events, and those of the combo's inner line edit, to catch
    // Return, Tab, Escape and focus loss.
    editor->installEventFilter(this);
    if (m_cellComboBox && m_cellComboBox->lineEdit())
        m_cellComboBox->lineEdit()->installEventFilter(this);
    // The cell and its path are kept so that StoreCellEdit can find the entry again if rows move
    // before the value is stored.
    m_editedCell = ACell;
    m_editedPath = Items[ACell.ItemIndex].FileName;
    m_cellEditing = true;
    editor->setGeometry(rect);
    editor->show();
    // Focus is given last, after m_cellEditing is set, so the event filter already treats the
    // editor as open.
    editor->setFocus();
}

// The row may have moved (a sort, a filter change) since the edit began: the entry is found
// again by its path, nearest to where it was.
int32_t TFileListView::editedEntry() const
{
    // A match needs both the path and the ItemID. The old index is tried first, then every entry
    // from the start; -1 means the entry is gone.
    const int32_t was = m_editedCell.ItemIndex;
    auto same = [this](int32_t AIndex) {
        return AIndex >= 0 && AIndex < ItemCount() && Items[AIndex].FileName == m_editedPath &&
               Items[AIndex].ItemID == m_editedCell.ItemID;
    };
    if (same(was))
        return was;
    for (int32_t i = 0; i < ItemCount(); ++i)
        if (same(i))
            return i;
    return -1;
}

void TFileListView::StoreCellEdit()
{
    if (!m_cellEditing)
        return;
    // Starts as no value, so an editor of an unexpected kind stores nothing.
    std::string newValue = kFileListViewNoValue;
    const std::string oldValue = m_editedCell.Text;
    bool canChange = true;
    if (m_editedCell.EditType == flvEditText && m_cellEditBox)
        newValue = fromQString(m_cellEditBox->text());
    else if (m_editedCell.EditType != flvEditNone && m_cellComboBox)
        newValue = fromQString(m_cellComboBox->currentText());
    // Option columns store the option's index as text, and a text that is no option is dropped.
    // For example, typing an unknown name into an editable drop-down stores nothing.
    if (m_editedCell.FormatType == flvFormatShowOption &&
        (m_editedCell.ColumnType == flvColCustomInt || m_editedCell.ColumnType == flvColCustomStr) &&
        newValue != kFileListViewNoValue) {
        const int32_t option = FindColumnOption(newValue, m_editedCell.ColumnInfoIndex);
        newValue = option == -1 ? kFileListViewNoValue : std::to_string(option);
    }
    // An unchanged value skips OnCellChange but still reaches OnCellChangeDone below.
    if (newValue != kFileListViewNoValue && newValue != oldValue) {
        const int32_t entry = editedEntry();
        // If the entry is gone, neither hook runs.
        if (entry < 0)
            return;
        if (OnCellChange)
            OnCellChange(this, m_editedCell, entry, m_editedCell.ItemID, oldValue, newValue,
                         canChange);
        if (canChange)
            setEntryCellText(entry, m_editedCell.ColumnInfoIndex, newValue);
    }
    if (canChange && OnCellChangeDone)
        OnCellChangeDone(this);
}

void TFileListView::EndCellEdit()
{
    if (!m_cellEditing)
        return;
    // Cleared first: deleting a focused editor moves the focus, which must not store again.
    m_cellEditing = false;
    // The members are cleared before deletion, so re-entrant calls see no editor.
    QWidget *editors[] = {m_cellEditBox, m_cellComboBox};
    m_cellEditBox = nullptr;
    m_cellComboBox = nullptr;
    for (QWidget *editor : editors) {
        if (!editor)
            continue;
        editor->removeEventFilter(this);
        if (auto *combo = qobject_cast<QComboBox *>(editor); combo && combo->lineEdit())
            combo->lineEdit()->removeEventFilter(this);
        // The focus goes back to the view only when the editor held it, so closing an editor in
        // the background does not take the focus.
        const bool hadFocus = editor->hasFocus() || editor->isAncestorOf(QApplication::focusWidget());
        editor->hide();
        // deleteLater, because this can run inside the editor's own key or focus event.
        editor->deleteLater();
        if (hadFocus)
            setFocus();
    }
    m_editedCell = TFileListViewCellInfo();
    m_editedPath.clear();
    viewport()->update();
}

bool TFileListView::eventFilter(QObject *AWatched, QEvent *AEvent)
{
    // Only events of the current editor, or of the combo's inner line edit, are handled here; all
    // others go straight to the base class.
    const bool fromEditor =
        m_cellEditing && AWatched &&
        (AWatched == m_cellEditBox || AWatched == m_cellComboBox ||
         (m_cellComboBox && AWatched == m_cellComboBox->lineEdit()));
    if (!fromEditor)
        return TFlatTableView::eventFilter(AWatched, AEvent);
    // These keys are consumed, so the editor never sees them; cellEditorKey decides about storing
    // and moving.
    if (AEvent->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(AEvent);
        switch (key->key()) {
        case Qt::Key_Escape:
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Tab:
        case Qt::Key_Backtab:
            cellEditorKey(key->key(), key->modifiers());
            return true;
        default:
            break;
        }
    } else if (AEvent->type() == QEvent::FocusOut) {
        auto *focus = static_cast<QFocusEvent *>(AEvent);
        // The combo box's own popup takes the focus while it is open.
        const bool toPopup = m_cellComboBox && focus->reason() == Qt::PopupFocusReason;
        // Focus moving to another part of the same editor, such as from the combo to its line
        // edit, keeps the editor open.
        const QWidget *now = QApplication::focusWidget();
        const bool inEditor = now && (now == m_cellEditBox || now == m_cellComboBox ||
                                      (m_cellComboBox && m_cellComboBox->isAncestorOf(now)));
        // Losing the focus to anything else stores the value and closes the editor; the event is
        // still passed on.
        if (!toPopup && !inEditor) {
            StoreCellEdit();
            EndCellEdit();
        }
    }
    return TFlatTableView::eventFilter(AWatched, AEvent);
}

void TFileListView::cellEditorKey(int AKey, Qt::KeyboardModifiers AModifiers)
{
    // Escape closes without storing.
    if (AKey == Qt::Key_Escape) {
        EndCellEdit();
        return;
    }
    if (AKey == Qt::Key_Return || AKey == Qt::Key_Enter) {
        // The cell below is found before closing, because EndCellEdit clears m_editedCell.
        TFileListViewCellInfo next;
        CellBelow(m_editedCell, next);
        StoreCellEdit();
        EndCellEdit();
        if (next.ListItem >= 0) {
            // Scrolls one row past the next cell where that row exists, so the new editor is not
            // at the edge. For example, editing row 4 of 10 moves to row 5 and shows row 6.
            const int32_t show = std::min(next.ListItem + 1, model()->rowCount() - 1);
            scrollTo(model()->index(show, 0), QAbstractItemView::EnsureVisible);
            BeginCellEdit(next);
        }
        return;
    }
    // Shift+Tab and Backtab go backward.
    const bool forward = AKey == Qt::Key_Tab && !(AModifiers & Qt::ShiftModifier);
    // Moves along the row past cells that cannot be edited. It ends on an editable cell, or on the
    // default cell info when the row runs out.
    auto step = [this, forward](const TFileListViewCellInfo &AFrom) {
        TFileListViewCellInfo cell = AFrom;
        do {
            TFileListViewCellInfo next;
            if (forward)
                CellRight(cell, next);
            else
                CellLeft(cell, next);
            cell = next;
        } while (cell.ListItem >= 0 && cell.EditType == flvEditNone);
        return cell;
    };
    TFileListViewCellInfo target = step(m_editedCell);
    // The row is taken before EndCellEdit resets m_editedCell.
    const int32_t row = m_editedCell.ListItem;
    StoreCellEdit();
    EndCellEdit();
    // At the row's end the walk wraps to the first cell of the next row, or backward to the last
    // cell of the previous one, and skips non-editable cells again. For example, Tab from row 2's
    // last editable cell opens row 3's first editable cell. On the last row nothing opens.
    if (target.ListItem < 0) {
        if (forward && row + 1 < model()->rowCount())
            FirstCellOfRow(row + 1, target);
        else if (!forward && row > 0)
            LastCellOfRow(row - 1, target);
        if (target.ListItem >= 0 && target.EditType == flvEditNone)
            target = step(target);
    }
    if (target.ListItem >= 0)
        BeginCellEdit(target);
}

// ---- Cell rectangle and scrolling ----

QRect TFileListView::GetCellRect(int32_t ARow, int32_t AColumnPosition, bool AScrollIntoView)
{
    // Scrolling comes first, because visualRect depends on the current scroll offset.
    if (AScrollIntoView)
        ScrollColumnIntoView(AColumnPosition);
    return visualRect(model()->index(ARow, AColumnPosition));
}

void TFileListView::ScrollColumnIntoView(int32_t AColumnPosition)
{
    const int32_t count = static_cast<int32_t>(m_visibleColumns.size());
    if (AColumnPosition < 0 || AColumnPosition >= count)
        return;
    QScrollBar *bar = horizontalScrollBar();
    // The first and last columns snap to the two ends of the scroll bar.
    if (AColumnPosition == 0) {
        bar->setValue(bar->minimum());
        return;
    }
    if (AColumnPosition == count - 1) {
        bar->setValue(bar->maximum());
        return;
    }
    // left is the column's x in the content. The bar moves only when the column is cut off: past
    // the right edge it scrolls to show the column plus 50 pixels, and at or before the left edge
    // it scrolls to start there. For example, with viewport 400, offset 0 and a column at 350 of
    // width 100, 400 < 450, so the bar moves by 450 - 400 - 0 + 50 = 100.
    const int32_t p = std::max(0, bar->value());
    int32_t left = 0;
    for (int32_t c = 0; c < AColumnPosition; ++c)
        left += columnWidth(c);
    const int32_t width = columnWidth(AColumnPosition);
    const int32_t shown = viewport()->width();
    int32_t amount = 0;
    if (shown + p < left + width)
        amount = left + width - shown - p + 50;
    else if (left <= p)
        amount = left - p;
    if (amount != 0)
        bar->setValue(p + amount);
}

// ---- Keys, mouse, header ----

void TFileListView::keyPressEvent(QKeyEvent *AEvent)
{
    // Only Shift, Ctrl, Alt and Meta count, so keypad or other modifier flags do not block the
    // shortcuts.
    const Qt::KeyboardModifiers mods =
        AEvent->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier |
                               Qt::MetaModifier);
    // Ctrl+A or Meta+A selects everything only in the multi-row selection modes, and is consumed
    // in every mode.
    if (AEvent->key() == Qt::Key_A && (mods == Qt::ControlModifier || mods == Qt::MetaModifier)) {
        if (selectionMode() == QAbstractItemView::ExtendedSelection ||
            selectionMode() == QAbstractItemView::MultiSelection)
            selectAll();
        return;
    }
    // The keyboard's way to the editor a double click opens: the current row's first
    // editable cell.
    if (AEvent->key() == Qt::Key_F2 && mods == Qt::NoModifier && currentIndex().isValid()) {
        TFileListViewCellInfo cell;
        FirstCellOfRow(currentIndex().row(), cell);
        // If no cell of the row is editable, the walk ends on no cell and BeginCellEdit ignores
        // it.
        while (cell.ListItem >= 0 && cell.EditType == flvEditNone) {
            TFileListViewCellInfo next;
            CellRight(cell, next);
            cell = next;
        }
        BeginCellEdit(cell);
        return;
    }
    // With AllowDelKey, Shift+Delete removes everything not selected and Ctrl+Delete removes every
    // entry; any other combination removes the selection.
    if (AEvent->key() == Qt::Key_Delete && AllowDelKey) {
        if (mods == Qt::ShiftModifier)
            RemoveNotSelected();
        else if (mods == Qt::ControlModifier)
            RemoveAll();
        else
            RemoveSelected();
        return;
    }
    TFlatTableView::keyPressEvent(AEvent);
}

void TFileListView::mousePressEvent(QMouseEvent *AEvent)
{
    // A click elsewhere closes the editor; its value was stored when it lost the focus.
    EndCellEdit();
    // The base class handles the selection first. The check mark toggles only for clicks inside
    // the check-box strip at the row's left edge.
    TFlatTableView::mousePressEvent(AEvent);
    const QPoint pos = AEvent->position().toPoint();
    if (!Checkboxes || pos.x() >= kCheckBoxAreaWidth)
        return;
    const QModelIndex index = indexAt(pos);
    if (!index.isValid())
        return;
    const int32_t entry = ItemIndexOfRow(index.row());
    if (entry < 0 || entry >= ItemCount())
        return;
    TFileListViewItem &item = Items[entry];
    // The mark is toggled on the entry itself; OnCheckItem gets the row, the new state, the entry
    // and its path.
    item.CheckMark = !item.CheckMark;
    if (OnCheckItem)
        OnCheckItem(this, index.row(), item.CheckMark, entry, item.ItemID, item.FileName);
    viewport()->update();
}

void TFileListView::mouseDoubleClickEvent(QMouseEvent *AEvent)
{
    EndCellEdit();
    const QPoint pos = AEvent->position().toPoint();
    TFileListViewCellInfo cell;
    CellInfoAt(pos.x(), pos.y(), cell);
    // An editable cell under the pointer opens its editor. Otherwise, with OpenFileOnDoubleClick,
    // the current row's entry is opened when that row is selected and the path still exists as the
    // kind it was listed as.
    if (cell.EditType != flvEditNone && cell.ListItem >= 0) {
        BeginCellEdit(cell);
    } else if (OpenFileOnDoubleClick) {
        const int32_t entry = ItemIndexOfRow(currentIndex().row());
        if (entry >= 0 && entry < ItemCount() && isRowSelected(currentIndex().row())) {
            const TFileListViewItem &item = Items[entry];
            if (pathExists(item.FileName, item.IsFolder))
                openPath(item.FileName);
        }
    }
    // OnDblClickItem is called in either case, for the current row if it is selected.
    if (OnDblClickItem) {
        const int32_t row = currentIndex().row();
        const int32_t entry = ItemIndexOfRow(row);
        if (entry >= 0 && entry < ItemCount() && isRowSelected(row))
            OnDblClickItem(this, row, entry, Items[entry].ItemID, Items[entry].FileName);
    }
    // Skipped once an editor is open, so the base class does not also handle the click that opened
    // it.
    if (!m_cellEditing)
        TFlatTableView::mouseDoubleClickEvent(AEvent);
}

void TFileListView::resizeEvent(QResizeEvent *AEvent)
{
    TFlatTableView::resizeEvent(AEvent);
    // With column auto-size on, the columns are recalculated on every resize.
    if (m_columnAutoSize)
        UpdateColumns(false, true, false);
}

void TFileListView::scrollContentsBy(int ADx, int ADy)
{
    TFlatTableView::scrollContentsBy(ADx, ADy);
    // Any scroll closes an open editor without storing, as its geometry would no longer match the
    // cell.
    EndCellEdit();
}

void TFileListView::ColClick(int32_t AColumnPosition)
{
    EndCellEdit();
    // Every header click clears the selection, even when no sort follows.
    clearSelection();
    TFileListViewColumnType kind = flvColNone;
    int32_t sub = 0;
    GetVisibleColumnType(AColumnPosition, kind, sub);
    if (kind == flvColNone || !AllowSortingColumnHeaders)
        return;
    // When NextHeaderSortAscending is true the click sorts ascending, and the flag flips each
    // time. The flag is shared by all columns, so a click on another column continues the
    // alternation.
    const bool descending = !NextHeaderSortAscending;
    NextHeaderSortAscending = descending;
    SortByColumn(kind, sub, descending);
}

void TFileListView::SetCheckboxes(bool AValue)
{
    if (AValue == Checkboxes)
        return;
    Checkboxes = AValue;
    // The row height is recomputed whenever the setting changes.
    updateRowHeight();
    viewport()->update();
}

} // namespace zarnic
