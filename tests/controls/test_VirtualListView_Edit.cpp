/*
 * Tests the cell editing, keyboard shortcuts, drag-and-drop rearranging and table export and
 * import of TVirtualListView by sending real Qt events to it. The first fixture builds a shown
 * window with a five-column list of three items. It records the owner callbacks as a log string,
 * so each test can compare the exact order of the "change", "done" and "onchange" notifications.
 * Parameterized suites drive Tab navigation, commit conversions and drop positions from tables of
 * cases. A second fixture, which shows no window, checks saving to and loading from string tables,
 * files and text forms.
 */
#include "controls/VirtualListView.h"

#include "../common/RowPrinter.h"
#include "base/RegionalSettings.h"
#include "docs/QRLDocCSV.h"
#include "docs/QRLDocODSMinimal.h"
#include "docs/QRLDocXLSXMinimal.h"
#include "platform/QtText.h"

#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <memory>

#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QImage>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QMimeData>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>

using namespace zarnic;

namespace {

using zarnic::testing::PrintTo;

// A window with the list and a second control to move the focus to. Columns: Name (text
// editor), Kind (not editable), Size (text editor on a number), Type (fixed drop-down showing
// the options A, B, C for the numbers 0..2), Key (editable drop-down of x=Ex, y=Why).
class VirtualListViewEditTest : public ::testing::Test
{
protected:
    // The window is shown and made active before any test runs, because several tests end an edit
    // by moving the focus to other, and that only works on a visible, active window.
    VirtualListViewEditTest()
    {
        auto *layout = new QVBoxLayout(&window);
        list = new TVirtualListView;
        other = new QLineEdit;
        layout->addWidget(list);
        layout->addWidget(other);
        // The second argument indexes into the item's own cells: Name and Kind read StrCells 0 and
        // 1, Size and Type read IntCells 0 and 1, and Key reads StrCells 2.
        list->AddColumn(vlvColCustomStr, 0, "Name", 80, 0, taLeftJustify, vlvEditText);
        list->AddColumn(vlvColCustomStr, 1, "Kind", 60);
        list->AddColumn(vlvColCustomInt, 0, "Size", 60, 0, taRightJustify, vlvEditText);
        list->AddColumn(vlvColCustomInt, 1, "Type", 60, 0, taLeftJustify, vlvEditDropDownList,
                        vlvFormatShowOption, {"A", "B", "C"});
        list->AddColumn(vlvColCustomStr, 2, "Key", 60, 0, taLeftJustify, vlvEditDropDown,
                        vlvFormatShowOption, {"x=Ex", "y=Why"});
        // For example, item 1 ("b") holds Size 20, Type 1 (shown as B) and Key y (shown as Why),
        // which the commit cases below start from.
        list->BeginUpdate();
        list->AddItem(1, false, {"a", "k1", "x"}, {10, 0});
        list->AddItem(2, false, {"b", "k2", "y"}, {20, 1});
        list->AddItem(3, false, {"c", "k3", "x"}, {30, 2});
        list->EndUpdate();
        // Each proposed change is logged as "change row/column old>new;" and then answered with
        // allowChange, so a test that clears allowChange sees the change entry but no
        // "done;onchange;" after it.
        list->OnCellChange = [this](QObject *, const TVirtualListViewCellInfo &ACell,
                                    int32_t AIndex, int32_t, const std::string &AOld,
                                    const std::string &ANew, bool &ACanChange) {
            log += "change " + std::to_string(AIndex) + "/" + std::to_string(ACell.ColumnIndex) +
                   " " + AOld + ">" + ANew + ";";
            ACanChange = allowChange;
        };
        list->OnCellChangeDone = [this](QObject *) { log += "done;"; };
        list->OnChange = [this](QObject *) { log += "onchange;"; };
        window.resize(500, 300);
        window.show();
        window.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
        list->setFocus();
    }

    // AColumn is a visible column position, mapped through VisibleColumns. GetCellRawText returns
    // the stored value, not the shown one, e.g. "2" rather than "C" for Type and "x" rather than
    // "Ex" for Key.
    std::string cell(int32_t AItem, int32_t AColumn) const
    {
        return list->GetCellRawText(AItem, list->VisibleColumns()[static_cast<size_t>(AColumn)]);
    }

    // Takes view rows and columns, which differ from item indices once a sort or filter is on.
    QPoint cellCenter(int ARow, int AColumn) const
    {
        return list->visualRect(list->model()->index(ARow, AColumn)).center();
    }

    // Opens the editor without the mouse; the OnCellChangeInit handler can still keep it from
    // showing.
    void edit(int ARow, int AColumn) { list->StartCellEdit(list->GetCellInfo(ARow, AColumn)); }

    // Each cast gives null when the open editor is of the other kind or no editor is open, so
    // textEditor() is null on the Type and Key columns.
    QLineEdit *textEditor() const { return qobject_cast<QLineEdit *>(list->CellEditor()); }
    QComboBox *comboEditor() const { return qobject_cast<QComboBox *>(list->CellEditor()); }

    // "row/column" of the edited cell, "none" without an editor.
    std::string editedCell() const
    {
        if (!list->IsEditing())
            return "none";
        return std::to_string(list->EditedCell().ListItem) + "/" +
               std::to_string(list->EditedCell().ColumnIndex);
    }

    // The int parameter lets callers pass Qt::Key_* values directly and casts them back for QTest.
    void key(QWidget *ATarget, int AKey, Qt::KeyboardModifiers AModifiers = Qt::NoModifier)
    {
        QTest::keyClick(ATarget, static_cast<Qt::Key>(AKey), AModifiers);
    }

    // Multi-select is switched on first, and the old selection is cleared, so only the listed rows
    // are selected afterwards.
    void selectRows(std::initializer_list<int> ARows)
    {
        list->SetMultiSelect(true);
        list->selectionModel()->clearSelection();
        for (int row : ARows)
            list->selectionModel()->select(list->model()->index(row, 0),
                                           QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }

    // Concatenates StrCells[0] of each item in Items order, e.g. "abc" for the fixture's items, so
    // moves and deletions show up as a changed string.
    std::string names() const
    {
        std::string result;
        for (const TVirtualListViewItem &item : list->Items)
            result += item.StrCells[0];
        return result;
    }

    // Drops what is dragged at a point of the viewport (or below all rows).
    void dropAt(const QPoint &APos, const QMimeData *AData = nullptr)
    {
        // Without AData the list's own mime data for an empty index list is used, and own keeps it
        // alive until all three events have been delivered.
        std::unique_ptr<QMimeData> own(list->model()->mimeData({}));
        const QMimeData *data = AData ? AData : own.get();
        // Enter, move and drop are sent in the order a real drag delivers them to the viewport.
        QDragEnterEvent enter(APos, Qt::MoveAction, data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(list->viewport(), &enter);
        QDragMoveEvent move(APos, Qt::MoveAction, data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(list->viewport(), &move);
        QDropEvent drop(APos, Qt::MoveAction, data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(list->viewport(), &drop);
    }

    // Three pixels above the viewport's bottom edge, which lies below every row for the lists of
    // three or five items used here.
    QPoint belowRows() const { return QPoint(10, list->viewport()->height() - 3); }

    // The window owns the layout, the list and other as children, so the raw pointers are never
    // deleted separately.
    QWidget window;
    TVirtualListView *list = nullptr;
    QLineEdit *other = nullptr;
    std::string log;
    bool allowChange = true;
};

TEST_F(VirtualListViewEditTest, DoubleClickEditsEnterMovesDownEscCancels)
{
    // The editor starts with the cell's text "a" and its accessible name is the column caption.
    // The typed "new" replaces "a" entirely, so the text must start out selected.
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, cellCenter(0, 0));
    ASSERT_NE(textEditor(), nullptr);
    EXPECT_EQ(fromQString(textEditor()->text()), "a");
    EXPECT_TRUE(textEditor()->hasFocus());
    EXPECT_EQ(fromQString(textEditor()->accessibleName()), "Name");
    QTest::keyClicks(textEditor(), "new");
    // Return commits, sends the three notifications and opens the same column one row down, giving
    // "1/0".
    key(textEditor(), Qt::Key_Return);
    EXPECT_EQ(cell(0, 0), "new");
    EXPECT_EQ(log, "change 0/0 a>new;done;onchange;");
    EXPECT_EQ(editedCell(), "1/0");
    QTest::keyClicks(textEditor(), "dropped");
    // Escape drops the typed text, keeps "b" and gives the focus back to the list.
    key(textEditor(), Qt::Key_Escape);
    EXPECT_EQ(editedCell(), "none");
    EXPECT_EQ(cell(1, 0), "b");
    EXPECT_TRUE(list->hasFocus());
    // Enter in the last row commits and opens nothing further.
    edit(2, 2);
    key(textEditor(), Qt::Key_Return);
    EXPECT_EQ(editedCell(), "none");
    // A column without an editor does not open one.
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, cellCenter(1, 1));
    EXPECT_EQ(editedCell(), "none");
}

struct TabCase
{
    // row and column are view positions. next is the expected editedCell() text after the key, or
    // "none".
    const char *tag;
    int row;
    int column;
    bool backwards;
    std::string next;
};

class VirtualListViewTabCases : public VirtualListViewEditTest,
                                public ::testing::WithParamInterface<TabCase>
{
};

TEST_P(VirtualListViewTabCases, TabWalksTheEditableCells)
{
    const TabCase &c = GetParam();
    edit(c.row, c.column);
    ASSERT_NE(list->CellEditor(), nullptr);
    // Backtab is sent together with Shift, as a real keyboard would send it.
    key(list->CellEditor(), c.backwards ? Qt::Key_Backtab : Qt::Key_Tab,
        c.backwards ? Qt::ShiftModifier : Qt::NoModifier);
    EXPECT_EQ(editedCell(), c.next);
    // Nothing was typed, so no "change" entry appears, yet the leave still reports done and
    // onchange.
    EXPECT_EQ(log, "done;onchange;");
}

INSTANTIATE_TEST_SUITE_P(Cases, VirtualListViewTabCases,
                         ::testing::Values(TabCase{"SkipsColumnsWithoutEditor", 0, 0, false, "0/2"},
                                           TabCase{"OnToTheNextRow", 0, 4, false, "1/0"},
                                           TabCase{"LastCellEnds", 2, 4, false, "none"},
                                           TabCase{"BackSkipsColumnsWithoutEditor", 1, 2, true,
                                                   "1/0"},
                                           TabCase{"BackToThePreviousRow", 1, 0, true, "0/4"},
                                           TabCase{"FirstCellBackEnds", 0, 0, true, "none"}),
                         [](const auto &AInfo) { return std::string(AInfo.param.tag); });

struct CommitCase
{
    const char *tag;
    int column;
    // typed is put into whichever editor opens. stored is the raw cell value expected afterwards,
    // and log is the expected notification log.
    std::string typed;
    std::string stored;
    std::string log;
};

class VirtualListViewCommitCases : public VirtualListViewEditTest,
                                   public ::testing::WithParamInterface<CommitCase>
{
};

TEST_P(VirtualListViewCommitCases, LeavingTheEditorStoresWhatTheCellTakes)
{
    const CommitCase &c = GetParam();
    edit(1, c.column);
    // The editor kind decides how the text is entered: typed into a line edit, set as the text of
    // an editable drop-down, or picked by its shown text in a fixed one.
    if (QLineEdit *editor = textEditor())
        editor->setText(toQString(c.typed));
    else if (comboEditor()->isEditable())
        comboEditor()->setEditText(toQString(c.typed));
    else
        comboEditor()->setCurrentIndex(comboEditor()->findText(toQString(c.typed)));
    // Moving the focus away from the editor is what commits it here.
    other->setFocus();
    EXPECT_EQ(editedCell(), "none");
    EXPECT_EQ(cell(1, c.column), c.stored);
    EXPECT_EQ(log, c.log);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, VirtualListViewCommitCases,
    ::testing::Values(
        CommitCase{"Text", 0, "bee", "bee", "change 1/0 b>bee;done;onchange;"},
        CommitCase{"Unchanged", 0, "b", "b", "done;onchange;"},
        CommitCase{"Number", 2, " 42 ", "42", "change 1/2 20> 42 ;done;onchange;"},
        CommitCase{"NoNumber", 2, "12a", "20", "change 1/2 20>12a;done;onchange;"},
        CommitCase{"OptionByIndex", 3, "C", "2", "change 1/3 1>2;done;onchange;"},
        CommitCase{"OptionKeyOfShownText", 4, "Ex", "x", "change 1/4 y>x;done;onchange;"},
        CommitCase{"TypedTextThatIsNoOption", 4, "zzz", "", "change 1/4 y>;done;onchange;"}),
    [](const auto &AInfo) { return std::string(AInfo.param.tag); });

TEST_F(VirtualListViewEditTest, EditorsShowTheOptionTexts)
{
    // Item 1 stores Type 1, so the fixed list of three options shows B.
    edit(1, 3);
    ASSERT_NE(comboEditor(), nullptr);
    EXPECT_FALSE(comboEditor()->isEditable());
    EXPECT_EQ(comboEditor()->count(), 3);
    EXPECT_EQ(fromQString(comboEditor()->currentText()), "B");
    // Item 1 stores Key y, so the editable drop-down shows its option text Why.
    edit(1, 4);
    ASSERT_NE(comboEditor(), nullptr);
    EXPECT_TRUE(comboEditor()->isEditable());
    EXPECT_EQ(fromQString(comboEditor()->currentText()), "Why");
    EXPECT_EQ(comboEditor()->maxVisibleItems(), 16);
}

TEST_F(VirtualListViewEditTest, OwnersMayCancelOrChangeWithoutTheEditor)
{
    std::string value;
    bool show = true;
    // The handler can replace the start value and choose whether an editor is shown at all.
    list->OnCellChangeInit = [&](QObject *, const TVirtualListViewCellInfo &, int32_t, int32_t,
                                 std::string &AValue, bool &, bool &AShowEditInput) {
        AValue = value;
        AShowEditInput = show;
    };
    // The kNulText start value cancels the edit: no editor and no notification.
    value = kNulText;
    edit(0, 0);
    EXPECT_EQ(editedCell(), "none");
    EXPECT_EQ(log, "");

    value = "set";
    // With a new value and no editor, the value is stored at once through the same change, done
    // and onchange path as an editor commit.
    show = false;
    edit(0, 0);
    EXPECT_EQ(editedCell(), "none");
    EXPECT_EQ(cell(0, 0), "set");
    EXPECT_EQ(log, "change 0/0 a>set;done;onchange;");

    log.clear();
    // A value stored without an editor still asks OnCellChange, so a refusal keeps "set".
    allowChange = false;
    value = "refused";
    edit(0, 0);
    EXPECT_EQ(cell(0, 0), "set");
    EXPECT_EQ(log, "change 0/0 set>refused;");
}

TEST_F(VirtualListViewEditTest, RefusedChangesAndDisabledItemsKeepTheirCells)
{
    allowChange = false;
    // A refused commit keeps "a" and logs only the change entry, without done or onchange.
    edit(0, 0);
    textEditor()->setText("zzz");
    other->setFocus();
    EXPECT_EQ(cell(0, 0), "a");
    EXPECT_EQ(log, "change 0/0 a>zzz;");

    // A disabled item opens no editor on a double-click.
    list->Items[1].Enabled = false;
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, cellCenter(1, 0));
    EXPECT_EQ(editedCell(), "none");
}

// A message box shown while the owner hears of a change takes the focus from the editor.
TEST_F(VirtualListViewEditTest, AnOwnerMovingTheFocusDuringTheCommitGetsOneChange)
{
    list->OnCellChange = [this](QObject *, const TVirtualListViewCellInfo &, int32_t, int32_t,
                                const std::string &, const std::string &ANew, bool &) {
        log += "change " + ANew + ";";
        // Taking the focus here would normally end the edit a second time. The expected log shows
        // only one change entry, so the focus loss during the commit must not commit again.
        other->setFocus();
    };
    edit(0, 0);
    textEditor()->setText("once");
    key(textEditor(), Qt::Key_Return);
    EXPECT_EQ(cell(0, 0), "once");
    EXPECT_EQ(log, "change once;done;onchange;");
}

TEST_F(VirtualListViewEditTest, AnEditFollowsItsItemThroughSortAndFilter)
{
    // Alphabetical sorting on Name; editing row 1 means item b.
    list->SetSortType(vlvSortTypeAlphabetical);
    edit(1, 0);
    textEditor()->setText("zz");
    // Descending gives c, b, a, so b stays at row 1 and the editor stays on it.
    list->SortDescending(vlvColCustomStr, 0);
    EXPECT_EQ(editedCell(), "1/0");
    list->AddTextFilter(vlvColCustomStr, 0, "a", 1);
    list->SetFilterOn(true);
    // c and b are shown; b, the edited item, is now row 1 of the rows.
    key(textEditor(), Qt::Key_Escape);
    EXPECT_EQ(editedCell(), "none");

    edit(0, 0); // c
    textEditor()->setText("c2");
    // Ascending order with the filter still on shows b then c, so the edit on c moves to row 1.
    list->SortAscending(vlvColCustomStr, 0);
    EXPECT_EQ(editedCell(), "1/0");
    other->setFocus();
    // The commit reaches item c even though its row changed during the edit.
    EXPECT_EQ(names(), "abc2");
}

TEST_F(VirtualListViewEditTest, ScrollingOrAClickOnTheListEndsTheEdit)
{
    edit(0, 0);
    textEditor()->setText("clicked");
    // A click on another cell commits the typed text before the edit ends.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, cellCenter(2, 1));
    EXPECT_EQ(editedCell(), "none");
    EXPECT_EQ(cell(0, 0), "clicked");

    // Sixty more items give the scroll bar a range to move in.
    for (int i = 0; i < 60; ++i)
        list->AddItem(10 + i, false, {"more"}, {});
    edit(0, 0);
    textEditor()->setText("scrolled");
    // Scrolling ends the edit without committing, so the cell keeps "clicked".
    list->verticalScrollBar()->setValue(5);
    EXPECT_EQ(editedCell(), "none");
    EXPECT_EQ(cell(0, 0), "clicked");
}

// ---- Keyboard ----

TEST_F(VirtualListViewEditTest, ShortCutsOfTheList)
{
    list->OnCopy = [this](QObject *) { log += "copy;"; };
    list->OnPaste = [this](QObject *) { log += "paste;"; };
    list->OnDeletionDone = [this](QObject *) { log += "deleted;"; };
    key(list, Qt::Key_C, Qt::ControlModifier);
    key(list, Qt::Key_V, Qt::ControlModifier);
    // Ctrl+Shift+C triggers neither copy nor paste, so the log keeps only two entries.
    key(list, Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(log, "copy;paste;");

    list->SetMultiSelect(true);
    key(list, Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(list->selectionModel()->selectedRows().size(), 3);
    // With the Delete key disallowed, all three items stay.
    list->SetAllowDelKey(false);
    key(list, Qt::Key_Delete);
    EXPECT_EQ(list->GetItemCount(), 3);
    list->SetAllowDelKey(true);
    selectRows({1});
    log.clear();
    // Shift+Delete still removes the selected row b and reports deleted, then onchange.
    key(list, Qt::Key_Delete, Qt::ShiftModifier);
    EXPECT_EQ(names(), "ac");
    EXPECT_EQ(log, "deleted;onchange;");
}

TEST_F(VirtualListViewEditTest, TheFocusedRowIsEditedAndCheckedWithoutTheMouse)
{
    list->setCurrentIndex(list->model()->index(1, 1));
    // The current cell is in column 1 (Kind), which has no editor, so F2 opens the next editable
    // column, Size.
    key(list, Qt::Key_F2);
    EXPECT_EQ(editedCell(), "1/2");
    key(list->CellEditor(), Qt::Key_Escape);

    list->SetCheckboxes(true);
    std::string checked;
    // ARow is the view row and AIndex the item index; both are 1 here because no sort or filter is
    // on.
    list->OnCheckItem = [&](QObject *, int32_t ARow, bool AChecked, int32_t AIndex, int32_t) {
        checked += std::to_string(ARow) + "/" + std::to_string(AIndex) + "=" +
                   (AChecked ? "1" : "0") + ";";
    };
    key(list, Qt::Key_Space);
    EXPECT_TRUE(list->Items[1].Checked);
    list->Items[1].Enabled = false;
    // A disabled item ignores Space, so it stays checked and only one check is logged.
    key(list, Qt::Key_Space);
    EXPECT_TRUE(list->Items[1].Checked);
    EXPECT_EQ(checked, "1/1=1;");
}

// ---- Rearranging ----

struct DropCase
{
    const char *tag;
    // selected holds view rows; expected is names() after the drop, where "ABCDE" means nothing
    // moved.
    std::vector<int> selected;
    int target; // -1: below the rows
    std::string expected;
};

class VirtualListViewDropCases : public VirtualListViewEditTest,
                                 public ::testing::WithParamInterface<DropCase>
{
};

TEST_P(VirtualListViewDropCases, MovesTheSelectedRows)
{
    const DropCase &c = GetParam();
    // The list is rebuilt with five items so the moves are easy to read from names().
    list->ClearItems();
    for (const char *name : {"A", "B", "C", "D", "E"})
        list->AddItemStrings(0, name);
    list->OnRearrangingDone = [this](QObject *) { log += "rearranged;"; };
    list->SetMultiSelect(true);
    for (int row : c.selected)
        list->selectionModel()->select(list->model()->index(row, 0),
                                       QItemSelectionModel::Select | QItemSelectionModel::Rows);
    log.clear();
    // The drop goes to the centre of column 1 of the target row, or below all rows when target is
    // -1.
    dropAt(c.target < 0 ? belowRows() : cellCenter(c.target, 1));
    EXPECT_EQ(names(), c.expected);
    const bool moved = c.expected != "ABCDE";
    // A real move reports rearranged, then onchange, and clears the selection; a drop that changes
    // nothing reports nothing.
    EXPECT_EQ(log, moved ? "rearranged;onchange;" : "");
    if (moved) {
        EXPECT_FALSE(list->HasSelection());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, VirtualListViewDropCases,
    ::testing::Values(DropCase{"DownLandsAfterTheTarget", {0, 1}, 3, "CDABE"},
                      DropCase{"UpLandsBeforeTheTarget", {3}, 1, "ADBCE"},
                      DropCase{"BelowTheRowsGoesToTheEnd", {0, 2}, -1, "BDEAC"},
                      DropCase{"AroundTheTarget", {0, 4}, 2, "BCAED"},
                      DropCase{"OntoADraggedRowChangesNothing", {1, 2}, 2, "ABCDE"}),
    [](const auto &AInfo) { return std::string(AInfo.param.tag); });

TEST_F(VirtualListViewEditTest, DropsMoveItemsThroughTheFilteredRows)
{
    list->ClearItems();
    // Lower-case names get "hidden" in column 1, so the filter shows only A, B and C as rows 0 to
    // 2.
    for (const char *name : {"A", "x", "B", "y", "C"})
        list->AddItem(0, false, {name, std::islower(name[0]) ? "hidden" : "shown"}, {});
    list->AddTextFilter(vlvColCustomStr, 1, "shown", 0);
    list->SetFilterOn(true);
    selectRows({0});
    // A is dropped on shown row 2 (C) and lands after C in Items order, while the hidden x and y
    // keep their places.
    dropAt(cellCenter(2, 0));
    EXPECT_EQ(names(), "xByCA");
    EXPECT_EQ(list->RowCount(), 3);
    // Three rows are shown, and row 2 now maps to item 4, A.
    EXPECT_EQ(list->RowToItemIndex(2), 4);
}

TEST_F(VirtualListViewEditTest, DropsFromElsewhereOrWhenNotAllowedAreIgnored)
{
    selectRows({0});
    // With rearranging off, the drop is ignored.
    list->SetAllowItemRearranging(false);
    dropAt(cellCenter(2, 0));
    EXPECT_EQ(names(), "abc");
    list->SetAllowItemRearranging(true);
    TVirtualListView foreign;
    // Mime data made by another list instance is ignored even with rearranging allowed.
    std::unique_ptr<QMimeData> data(foreign.model()->mimeData({}));
    dropAt(cellCenter(2, 0), data.get());
    EXPECT_EQ(names(), "abc");
    // The list's own data moves a onto c, where it lands after c.
    dropAt(cellCenter(2, 0));
    EXPECT_EQ(names(), "bca");
}

// With ZARNIC_SCREENSHOT_DIR set the pictures are saved there to be looked at.
void saveScreenshot(QWidget &AWidget, const char *AName)
{
    // Nothing is saved when the variable is unset or empty.
    if (!qEnvironmentVariableIsEmpty("ZARNIC_SCREENSHOT_DIR"))
        AWidget.grab().save(qEnvironmentVariable("ZARNIC_SCREENSHOT_DIR") + "/" + AName);
}

TEST_F(VirtualListViewEditTest, ALineShowsWhereDraggedRowsWillLand)
{
    selectRows({0});
    std::unique_ptr<QMimeData> data(list->model()->mimeData({}));
    const QRect target = list->visualRect(list->model()->index(1, 0));
    // Only enter and move are sent, with no drop, so the drop line stays painted for the grab.
    QDragEnterEvent enter(target.center(), Qt::MoveAction, data.get(), Qt::LeftButton,
                          Qt::NoModifier);
    QApplication::sendEvent(list->viewport(), &enter);
    QDragMoveEvent move(target.center(), Qt::MoveAction, data.get(), Qt::LeftButton,
                        Qt::NoModifier);
    QApplication::sendEvent(list->viewport(), &move);
    const QImage image = list->viewport()->grab().toImage();
    const QColor line = list->palette().color(QPalette::Text);
    // A row dragged down lands below the target row.
    EXPECT_EQ(image.pixelColor(target.width() / 2, target.bottom()), line);
    EXPECT_NE(image.pixelColor(target.width() / 2, target.top() + 2), line);
    saveScreenshot(window, "listview-drop-line.png");
    QDragLeaveEvent leave;
    QApplication::sendEvent(list->viewport(), &leave);
    // Leaving the drag removes the line again.
    EXPECT_NE(list->viewport()->grab().toImage().pixelColor(target.width() / 2, target.bottom()),
              line);

    // Opens the fixed drop-down editor only for the second picture.
    edit(1, 3);
    saveScreenshot(window, "listview-editor.png");
}

// ---- Export and import ----

class VirtualListViewTableTest : public ::testing::Test
{
protected:
    VirtualListViewTableTest()
    {
        // Count shows its number with three leading zeros; the raw and table forms keep the plain
        // number.
        list.AddColumn(vlvColCustomStr, 0, "Search", 100, 0, taLeftJustify);
        list.AddColumn(vlvColCustomStr, 1, "Replace", 100, 0, taCenter);
        list.AddColumn(vlvColCustomInt, 0, "Count", 60, 0, taRightJustify, vlvEditNone,
                       vlvFormatLeadingZeros3);
        // The cells hold a semicolon, a comma, quotes and an empty string, and Count is later set
        // above the 32-bit range to test quoting and large numbers.
        list.AddItemWithData(7, -3, {"a;b", "c,d"}, {5}, false);
        list.AddItemWithData(8, 0, {"Zeile \"1\"", ""}, {42}, false);
        list.Items[1].Checked = true;
        list.Items[1].IntCells[0] = 5000000000LL;
    }

    // Each cell is followed by "|" and each row by a newline, so empty cells stay visible in the
    // compared text.
    static std::string joined(const TStrArray2D &ATable)
    {
        std::string text;
        for (const TStrArray &row : ATable) {
            for (const std::string &cell : row)
                text += cell + "|";
            text += "\n";
        }
        return text;
    }

    TVirtualListView list;
    QTemporaryDir dir;
};

TEST_F(VirtualListViewTableTest, TableFormsOfTheItems)
{
    TStrArray2D table;
    // With all flags set, each row starts with ID, Data and the checked state as 0 or 1, and a
    // header row with three empty cells comes first. Count is written unformatted, e.g. 5 rather
    // than 005.
    list.SaveItemsToTable(true, true, true, table);
    EXPECT_EQ(joined(table), "|||Search|Replace|Count|\n"
                             "7|-3|0|a;b|c,d|5|\n"
                             "8|0|1|Zeile \"1\"||5000000000|\n");
    list.SaveItemsToTable(false, false, false, table);
    EXPECT_EQ(joined(table), "a;b|c,d|5|\nZeile \"1\"||5000000000|\n");
}

TEST_F(VirtualListViewTableTest, LoadingSkipsShortRowsAndReadsNumbersLeniently)
{
    // Each row needs the three leading cells plus two strings and one number. The first row has
    // only four cells and is skipped, while the last row's extra trailing cell is ignored.
    list.LoadItemsFromTable(true, true,
                            {{"1", "2", "1", "a"},
                             {"x", "$10", "yes", "a", "b", "7"},
                             {"3", "4", "1", "p", "q", "-9", "extra"}},
                            true);
    ASSERT_EQ(list.GetItemCount(), 2);
    // "x" is no number and gives ID 0. "$10" is read as 16, and "yes" does not check the item.
    EXPECT_EQ(list.Items[0].ID, 0);
    EXPECT_EQ(list.Items[0].Data, 16);
    EXPECT_FALSE(list.Items[0].Checked);
    EXPECT_EQ(list.Items[0].StrCells, (TStrArray{"a", "b"}));
    EXPECT_EQ(list.Items[0].IntCells, (TInt64Array{7}));
    EXPECT_TRUE(list.Items[1].Checked);
    EXPECT_EQ(list.Items[1].IntCells, (TInt64Array{-9}));
    EXPECT_EQ(list.model()->rowCount(), 2);
    // With the leading columns off, the three cells map straight to the columns. "oops" becomes 0,
    // and the item is appended because the last argument is false.
    list.LoadItemsFromTable(false, false, {{"m", "n", "oops"}}, false);
    EXPECT_EQ(list.GetItemCount(), 3);
    EXPECT_EQ(list.Items[2].IntCells, (TInt64Array{0}));
}

TEST_F(VirtualListViewTableTest, FilesRoundTripInEveryTableFormat)
{
    TStrArray2D saved;
    list.SaveItemsToTable(true, true, false, saved);
    const std::string csv = fromQString(dir.filePath("list.csv"));
    // The CSV file gets the same leading columns and header as saved, so loading it back into copy
    // must reproduce the table.
    ASSERT_TRUE(list.SaveToFile(csv, true, true));

    TVirtualListView copy;
    // copy has the same columns but no formats, so only the raw values are compared.
    copy.AddColumn(vlvColCustomStr, 0, "Search", 100);
    copy.AddColumn(vlvColCustomStr, 1, "Replace", 100);
    copy.AddColumn(vlvColCustomInt, 0, "Count", 60);
    ASSERT_TRUE(copy.LoadFromFile(csv, true, true, true));
    TStrArray2D loaded;
    copy.SaveItemsToTable(true, true, false, loaded);
    EXPECT_EQ(joined(loaded), joined(saved));

    // Format 2 is written to list.xlsx and read by TDocXLSXMinimal; format 3 goes to list.ods and
    // is read by TDocODSMinimal.
    for (int32_t format : {2, 3}) {
        const std::string file = fromQString(dir.filePath(format == 2 ? "list.xlsx" : "list.ods"));
        TDocCSV document;
        document.AddRows(saved);
        ASSERT_TRUE(document.SaveToFileAs(file, format));
        TStrArray2D rows;
        if (format == 2) {
            TDocXLSXMinimal reader;
            ASSERT_TRUE(reader.LoadFromFile(file));
            reader.GetRows(rows);
        } else {
            TDocODSMinimal reader;
            ASSERT_TRUE(reader.LoadFromFile(file));
            reader.GetRows(rows);
        }
        // Each load replaces the items from the previous round before the table is compared again.
        copy.LoadItemsFromTable(true, true, rows, true);
        copy.SaveItemsToTable(true, true, false, loaded);
        EXPECT_EQ(joined(loaded), joined(saved)) << format;
    }
}

TEST_F(VirtualListViewTableTest, FileFailuresAreReported)
{
    // A failed load reports false and keeps both items.
    EXPECT_FALSE(list.LoadFromFile(fromQString(dir.filePath("missing.csv")), false, false, true));
    EXPECT_EQ(list.GetItemCount(), 2);
    const std::string file = fromQString(dir.filePath("kept.csv"));
    ASSERT_TRUE(list.SaveToFile(file, false, false));
    // A path below an existing file cannot be created, so the save fails.
    EXPECT_FALSE(list.SaveToFile(file + "/under/a/file.csv", false, false));
    const auto size = std::filesystem::file_size(file);
    // A folder in the file's place cannot be replaced; the call says so.
    std::filesystem::create_directory(fromQString(dir.filePath("folder.csv")));
    EXPECT_FALSE(list.SaveToFile(fromQString(dir.filePath("folder.csv")), false, false));
    // The failed save left the earlier file's size unchanged.
    EXPECT_EQ(std::filesystem::file_size(file), size);
}

TEST_F(VirtualListViewTableTest, TextFormsOfTheShownTable)
{
    // The global settings are copied first and restored at the end. Only EXPECT checks come
    // between, so the restore still runs when one of them fails.
    const TRegionalSettings saved = RegionalSettings();
    std::string text;
    // A comma decimal separator makes ";" the field separator, so "a;b" is quoted. Quotes inside a
    // cell are doubled, and the last row has no trailing line break.
    RegionalSettings().DecimalSeparator = ",";
    list.GetAsCSVText(true, true, text);
    EXPECT_EQ(text, "Search;Replace;Count\r\n\"a;b\";c,d;005\r\n"
                    "\"Zeile \"\"1\"\"\";;5000000000");
    RegionalSettings().DecimalSeparator = ".";
    // With "." the separator becomes ",", so now "c,d" is quoted instead of "a;b". The second
    // argument off drops the leading zeros, giving 5.
    list.GetAsCSVText(false, false, text);
    EXPECT_EQ(text, "a;b,\"c,d\",5\r\n\"Zeile \"\"1\"\"\",,5000000000");
    // The tab form quotes only the cell with quotes, since neither ";" nor "," separates fields
    // there.
    list.GetAsTabText(false, true, text);
    EXPECT_EQ(text, "a;b\tc,d\t005\r\n\"Zeile \"\"1\"\"\"\t\t5000000000");
    // One fixed bottom row puts a second "=" line before the last row. Replace is centred and
    // Count right-aligned, as set by AddColumn.
    list.SetFixedRowsBottom(1);
    list.GetAsAlignedText(true, true, text);
    EXPECT_EQ(text, "Search     Replace       Count\r\n"
                    "==============================\r\n"
                    "a;b          c,d           005\r\n"
                    "==============================\r\n"
                    "Zeile \"1\"           5000000000\r\n");
    RegionalSettings() = saved;
}

} // namespace
