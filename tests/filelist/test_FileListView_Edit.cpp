/*
 * Exercises in-cell editing of TFileListView. The fixture builds a three-entry list with a
 * read-only name column, a free-text Note column and a drop-down Rating column that shows option
 * texts. Tests drive edits through BeginCellEdit, key clicks on the editor widget, StoreCellEdit
 * and EndCellEdit, then check what lands in Items. Cells are found by walking CellRight from
 * FirstCellOfRow, so positions count visible columns, and done counts each OnCellChangeDone call.
 * Further tests cover entry texts, delete keys, check boxes, header sorting and opening the editor
 * by double-click or F2.
 */
#include "FileListTestSupport.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QDir>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTest>

namespace zarnic {
namespace {

// Saves a grab of the widget into the folder named by ZARNIC_SCREENSHOT_DIR; with the variable
// unset or empty nothing is written, so ordinary runs leave no files.
void saveShot(QWidget *AWidget, const char *AName)
{
    const QByteArray dir = qgetenv("ZARNIC_SCREENSHOT_DIR");
    if (!dir.isEmpty())
        AWidget->grab().save(QDir(QString::fromLocal8Bit(dir)).filePath(AName));
}

// Rows show name (not editable), a text column and a number column with option texts.
class EditList : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // One custom string slot and one custom integer slot per entry; slot 0 of each is what the
        // two columns below show, and the loop fills exactly one value of each.
        list.CustomStrColumnCount = 1;
        list.CustomIntColumnCount = 1;
        const int32_t name = list.FindColumnInfo(flvColName, 0, false);
        // Free-text editor column titled Note; the double-click test checks that this title
        // becomes the editor's accessible name.
        const int32_t text = list.DefineColumnType(flvColCustomStr, 0, "Note", 100, 7,
                                                   taLeftJustify, flvEditText, flvFormatDefault,
                                                   {}, true, true);
        // Drop-down column whose stored integer is shown as an option text: value 0 shows low, as
        // the Tab test reads, and picking index 2 stores 2.
        const int32_t number = list.DefineColumnType(
            flvColCustomInt, 0, "Rating", 100, 8, taLeftJustify, flvEditDropDownList,
            flvFormatShowOption, {"low", "mid", "high"}, true, true);
        // Visible order is name, Note, Rating, so cell(row, 1) is the Note cell and cell(row, 2)
        // the Rating cell.
        list.SetColumnVisInfos(true, false, {{name, true}, {text, true}, {number, true}});
        for (const char *path : {"/d/a", "/d/b", "/d/c"}) {
            AddTestEntry(list, path);
            // Each note is "note " plus the path, e.g. "note /d/c" for entry 2, so tests can tell
            // which entry a cell maps to.
            list.Items.back().CustomStrValues = {std::string("note ") + path};
            list.Items.back().CustomIntValues = {0};
        }
        list.resize(600, 300);
        // Counts finished edits; tests compare done with the number of edits they expect to
        // complete.
        list.OnCellChangeDone = [this](QObject *) { ++done; };
    }

    // Walks right APosition times from the row's first cell, so APosition 0 is the name cell. ARow
    // is a list row, which differs from the entry index while a filter is on.
    TFileListViewCellInfo cell(int32_t ARow, int32_t APosition)
    {
        TFileListViewCellInfo c;
        list.FirstCellOfRow(ARow, c);
        for (int32_t p = 0; p < APosition; ++p) {
            TFileListViewCellInfo next;
            list.CellRight(c, next);
            c = next;
        }
        return c;
    }

    RecordingClipboard clipboard;
    TFileListView list{clipboard};
    int done = 0;
};

TEST_F(EditList, EnterStoresIntoTheEntryOfTheRowAndMovesDown)
{
    // The filter shows entry 2 first and entry 0 second and hides entry 1; UpdateItemCount gives
    // the model the new row count, so list row 0 maps to ItemIndex 2.
    list.FilterOn = true;
    list.FilteredRows = {2, 0};
    list.UpdateItemCount();
    const TFileListViewCellInfo first = cell(0, 1);
    EXPECT_EQ(first.ItemIndex, 2);
    EXPECT_EQ(first.Text, "note /d/c");
    list.BeginCellEdit(first);
    ASSERT_TRUE(list.CellEditing());
    ASSERT_NE(list.CellEditBox(), nullptr);
    EXPECT_EQ(list.CellEditBox()->text(), "note /d/c");
    list.CellEditBox()->setText("edited");
    // Return stores into entry 2, the entry behind list row 0, leaves entry 1 alone and opens the
    // Note cell of the next list row, which is entry 0.
    QTest::keyClick(list.CellEditBox(), Qt::Key_Return);
    EXPECT_EQ(list.Items[2].CustomStrValues[0], "edited");
    EXPECT_EQ(list.Items[1].CustomStrValues[0], "note /d/b");
    ASSERT_TRUE(list.CellEditing()) << "the cell below is edited next";
    EXPECT_EQ(list.EditedCell().ItemIndex, 0);
    list.CellEditBox()->setText("last row");
    QTest::keyClick(list.CellEditBox(), Qt::Key_Return);
    EXPECT_EQ(list.Items[0].CustomStrValues[0], "last row");
    EXPECT_FALSE(list.CellEditing()) << "no row below the last";
    EXPECT_EQ(done, 2);
}

TEST_F(EditList, AnEditFollowsItsEntryWhenTheRowsMoveAndEscDropsIt)
{
    // The editor opens on entry 1's note, then entries 0 and 1 swap under it; the store follows
    // the entry (/d/b, now at index 0), not the index where editing began.
    list.BeginCellEdit(cell(1, 1));
    ASSERT_TRUE(list.CellEditing());
    std::swap(list.Items[0], list.Items[1]);
    list.CellEditBox()->setText("moved");
    list.StoreCellEdit();
    list.EndCellEdit();
    EXPECT_EQ(list.Items[0].FileName, "/d/b");
    EXPECT_EQ(list.Items[0].CustomStrValues[0], "moved");
    EXPECT_EQ(list.Items[1].CustomStrValues[0], "note /d/a");

    list.BeginCellEdit(cell(2, 1));
    list.CellEditBox()->setText("dropped");
    // Escape ends editing without storing and removes the editor widget.
    QTest::keyClick(list.CellEditBox(), Qt::Key_Escape);
    EXPECT_FALSE(list.CellEditing());
    EXPECT_EQ(list.CellEditBox(), nullptr);
    EXPECT_EQ(list.Items[2].CustomStrValues[0], "note /d/c");
}

TEST_F(EditList, TabSkipsColumnsWithoutEditorAndWrapsOneRow)
{
    // Starting on row 0's drop-down, Tab skips row 1's name column, which has no editor, and lands
    // on its Note cell; Backtab goes back to row 0's Rating.
    list.BeginCellEdit(cell(0, 2));
    ASSERT_NE(list.CellComboBox(), nullptr);
    EXPECT_EQ(list.CellComboBox()->currentText(), "low");
    QTest::keyClick(list.CellComboBox(), Qt::Key_Tab);
    EXPECT_EQ(list.EditedCell().ListItem, 1) << "past the name column of the next row";
    EXPECT_EQ(list.EditedCell().ColumnIndex, 1);
    QTest::keyClick(list.CellEditBox(), Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(list.EditedCell().ListItem, 0);
    EXPECT_EQ(list.EditedCell().ColumnIndex, 2);
    list.EndCellEdit();

    // At either end there is no cell to move to, so Tab or Backtab stops editing instead of
    // wrapping further.
    list.BeginCellEdit(cell(0, 1));
    QTest::keyClick(list.CellEditBox(), Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_FALSE(list.CellEditing()) << "nothing before the first editable cell of row 0";
    list.BeginCellEdit(cell(2, 2));
    QTest::keyClick(list.CellComboBox(), Qt::Key_Tab);
    EXPECT_FALSE(list.CellEditing()) << "nothing after the last editable cell of the last row";
}

TEST_F(EditList, OptionColumnsStoreTheOptionNumber)
{
    // Choosing option index 2 stores the number 2, not the text "high"; GetCellEditText returns
    // that number as text, and a value with no option, such as 7, is shown as its number.
    list.BeginCellEdit(cell(1, 2));
    list.CellComboBox()->setCurrentIndex(2);
    list.StoreCellEdit();
    list.EndCellEdit();
    EXPECT_EQ(list.Items[1].CustomIntValues[0], 2);
    EXPECT_EQ(list.GetCellEditText(1, 2), "2");
    EXPECT_EQ(list.GetColumnOptionText(7, list.EditedCell().ColumnInfoIndex), "7");

    done = 0;
    std::string old;
    list.OnCellChange = [&old](QObject *, const TFileListViewCellInfo &, int32_t, int32_t,
                               const std::string &AOld, const std::string &, bool &) { old = AOld; };
    list.BeginCellEdit(cell(1, 2));
    // Index -1 selects no option, so the stored value stays 2 and old stays empty, yet done still
    // counts one finished edit.
    list.CellComboBox()->setCurrentIndex(-1);
    list.StoreCellEdit();
    list.EndCellEdit();
    EXPECT_EQ(list.Items[1].CustomIntValues[0], 2) << "no option matched: nothing stored";
    EXPECT_EQ(old, "");
    EXPECT_EQ(done, 1);

    // A number column accepts text that trims to a whole number (" 12 " gives 12) and refuses
    // "12a"; the name column refuses any text.
    EXPECT_FALSE(list.SetCellText(0, 2, "12a"));
    EXPECT_TRUE(list.SetCellText(0, 2, " 12 "));
    EXPECT_EQ(list.Items[0].CustomIntValues[0], 12);
    EXPECT_FALSE(list.SetCellText(0, 0, "name")) << "names are stored by the host";
}

TEST_F(EditList, TheInitHandlerCanRefuseOrDecideTheValue)
{
    // Row 0 answers kFileListViewNoValue, row 1 forbids the change, and row 2 supplies a value and
    // asks for no editor. No row opens an editor; only row 2's value is stored and counted by
    // done.
    list.OnCellChangeInit = [](QObject *, const TFileListViewCellInfo &ACell, int32_t, int32_t,
                               std::string &AValue, bool &ACanChange, bool &AShow) {
        if (ACell.ListItem == 0)
            AValue = kFileListViewNoValue;
        else if (ACell.ListItem == 1)
            ACanChange = false;
        else {
            AValue = "decided";
            AShow = false;
        }
    };
    for (int32_t row : {0, 1}) {
        list.BeginCellEdit(cell(row, 1));
        EXPECT_FALSE(list.CellEditing());
    }
    list.BeginCellEdit(cell(2, 1));
    EXPECT_FALSE(list.CellEditing());
    EXPECT_EQ(list.Items[2].CustomStrValues[0], "decided");
    EXPECT_EQ(done, 1);
}

TEST_F(EditList, PlainTextsOfEntries)
{
    // GetEntryColumnText takes an entry index. Numbering is index plus one, so entry 2 gives "3".
    // An unknown image width shows "?", index 3 is past the three entries and gives empty text,
    // and an entry without audio details has an empty artist.
    list.Items[0].FileExt = "TXT";
    EXPECT_EQ(list.GetEntryColumnText(0, flvColExt, 0), "TXT");
    EXPECT_EQ(list.GetEntryColumnText(2, flvColNumbering, 0), "3");
    EXPECT_EQ(list.GetEntryColumnText(0, flvColImageWidth, 0), "?");
    EXPECT_EQ(list.GetEntryColumnText(3, flvColName, 0), "");
    EXPECT_EQ(list.GetEntryColumnText(0, flvColAudioArtist, 0), "");
    list.Items[1].IsFolder = true;
    // A folder's size column reads as a single space.
    EXPECT_EQ(list.GetEntryColumnText(1, flvColSize, 0), " ");
}

TEST_F(EditList, DeleteKeysAndSelectAll)
{
    // Row 1 is selected in every case. Delete with Alt removes only the selection, with Shift
    // keeps only the selection, and with Control clears the list.
    list.setSelectionMode(QAbstractItemView::ExtendedSelection);
    const struct
    {
        Qt::KeyboardModifiers mods;
        TStrArray left;
    } cases[] = {{Qt::AltModifier, {"/d/a", "/d/c"}},
                 {Qt::ShiftModifier, {"/d/b"}},
                 {Qt::ControlModifier, {}}};
    for (const auto &c : cases) {
        SCOPED_TRACE(static_cast<int>(c.mods));
        list.Items.clear();
        for (const char *path : {"/d/a", "/d/b", "/d/c"})
            AddTestEntry(list, path);
        list.selectionModel()->select(list.model()->index(1, 0),
                                      QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        QTest::keyClick(&list, Qt::Key_Delete, c.mods);
        TStrArray left;
        for (const TFileListViewItem &item : list.Items)
            left.push_back(item.FileName);
        EXPECT_EQ(left, c.left);
    }
    for (const char *path : {"/d/a", "/d/b"})
        AddTestEntry(list, path);
    // Ctrl+A selects both rows; with AllowDelKey off, Delete then removes nothing.
    QTest::keyClick(&list, Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(list.selectionModel()->selectedRows().size(), 2);
    list.AllowDelKey = false;
    QTest::keyClick(&list, Qt::Key_Delete);
    EXPECT_EQ(list.ItemCount(), 2);
}

TEST_F(EditList, ClicksInTheCheckBoxAreaToggleTheCheckMark)
{
    list.SetCheckboxes(true);
    list.show();
    int32_t calls = 0;
    bool state = false;
    list.OnCheckItem = [&](QObject *, int32_t, bool AChecked, int32_t AIndex, int32_t,
                           const std::string &) {
        ++calls;
        state = AChecked;
        EXPECT_EQ(AIndex, 1);
    };
    // A click at x 17 in the row falls inside the check box area and toggles entry 1 once through
    // OnCheckItem. At x 18 it is outside, so the mark, the call count and the model's check state
    // stay unchanged.
    const int y = list.visualRect(list.model()->index(1, 0)).center().y();
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, QPoint(17, y));
    EXPECT_TRUE(list.Items[1].CheckMark);
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(state);
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, QPoint(18, y));
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(list.model()->data(list.model()->index(1, 0), Qt::CheckStateRole).toInt(),
              Qt::Checked);
}

TEST_F(EditList, HeaderClicksAlternateTheSortDirection)
{
    // NextHeaderSortAscending is one flag flipped by every sortable header click, whatever the
    // column; with AllowSortingColumnHeaders off, a click leaves it as it is.
    list.SetShowStandardPopUpMenu(false);
    EXPECT_TRUE(list.NextHeaderSortAscending);
    list.ColClick(0);
    EXPECT_FALSE(list.NextHeaderSortAscending);
    list.ColClick(1);
    EXPECT_TRUE(list.NextHeaderSortAscending) << "one flag for all columns";
    list.AllowSortingColumnHeaders = false;
    list.ColClick(0);
    EXPECT_TRUE(list.NextHeaderSortAscending);
}

TEST_F(EditList, DoubleClickOnAnEditableCellOpensItsEditor)
{
    list.show();
    // The editor must cover exactly the cell's visual rect.
    const QRect rect = list.visualRect(list.model()->index(1, 1));
    QTest::mouseDClick(list.viewport(), Qt::LeftButton, {}, rect.center());
    ASSERT_TRUE(list.CellEditing());
    EXPECT_EQ(list.EditedCell().ItemIndex, 1);
    EXPECT_EQ(list.CellEditBox()->geometry(), rect);
    EXPECT_EQ(list.CellEditBox()->accessibleName(), "Note");
    saveShot(&list, "filelist_cell_editor.png");
    QTest::keyClick(list.CellEditBox(), Qt::Key_Escape);

    // F2 on the current row opens its first editable cell, skipping the name column.
    list.setCurrentIndex(list.model()->index(2, 0));
    QTest::keyClick(&list, Qt::Key_F2);
    ASSERT_TRUE(list.CellEditing()) << "F2 edits the first editable cell of the current row";
    EXPECT_EQ(list.EditedCell().ListItem, 2);
    EXPECT_EQ(list.EditedCell().ColumnIndex, 1);
}

} // namespace
} // namespace zarnic
