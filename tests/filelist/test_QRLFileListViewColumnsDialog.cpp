/*
 * Tests the file list's columns dialog. It checks keyboard editing of which columns show and in
 * what order, Reset on each page, how closing settles the auto-sort choice, how permissions hide
 * pages, how right-to-left mirrors the buttons, and that input controls carry accessible names.
 * The ColumnsDialog fixture gives every test a list offering five column kinds, with only Name and
 * Size visible. Each test queues its answer with whenDialogOpens before the blocking
 * ShowColumnsDialog or Execute call, so the answer runs inside the dialog's own event loop. A last
 * test checks the order produced for columns defined without a fixture.
 */
#include "FileListTestSupport.h"

#include "../common/RowPrinter.h"
#include "../framework/DialogButtons.h"

#include "base/FileCategories.h"
#include "controls/IDComboBox.h"
#include "controls/MultiLineButtons.h"
#include "controls/VirtualListView.h"
#include "filelist/FileListViewSpr.h"
#include "filelist/QRLFileListViewColumnsDialog.h"
#include "framework/QRLRunTimeDialogs.h"
#include "lang/SprResGlobal.h"

#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QDialog>
#include <QItemSelectionModel>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

#include <cstdlib>

namespace zarnic {
namespace {

using zarnic::testing::PrintTo;

using testing::press;
using testing::whenDialogOpens;

// Wraps GlobalText with the signature SetCategoryTextReader takes, so category captions are read
// from the global texts during these tests.
std::string readGlobalText(int32_t ANumber)
{
    return GlobalText(ANumber);
}

class ColumnsDialog : public ::testing::Test
{
protected:
    void SetUp() override
    {
        SetCategoryTextReader(readGlobalText);
        SetLanguage(0);
        list.SetLanguage();
        // Name, Size and Path offered, Name and Size shown; Date and Numbering offered hidden.
        for (TFileListViewColumnType kind :
             {flvColName, flvColSize, flvColPath, flvColDate, flvColNumbering}) {
            // The index found here addresses ColumnInfos, and SetColumnInfo rewrites that entry
            // keeping its caption, width and alignment; the last argument is true only for Name
            // and Size.
            const int32_t index = list.FindColumnInfo(kind, 0, false);
            const TFileListViewColumnInfo &info = list.ColumnInfos()[index];
            list.SetColumnInfo(index, info.Caption, info.Width, 0, info.Alignment, flvEditNone,
                               flvFormatDefault, {}, true,
                               kind == flvColName || kind == flvColSize);
        }
        // Fixes the dialog's row order as Name, Size, Path, Date, Numbering with only the first
        // two shown; the keyboard test relies on Size being row 1 and Path row 2.
        list.SetColumnVisInfos(true, false,
                               {{col(flvColName), true},
                                {col(flvColSize), true},
                                {col(flvColPath), false},
                                {col(flvColDate), false},
                                {col(flvColNumbering), false}});
        list.AllowColumnCustomization = true;
    }
    // Clears the reader so that no test after this fixture keeps reading through it.
    void TearDown() override { SetCategoryTextReader(nullptr); }

    // Uses the same lookup arguments as SetUp, so it yields the same indices the fixture
    // configured.
    int32_t col(TFileListViewColumnType AKind) { return list.FindColumnInfo(AKind, 0, false); }
    // Joins the keys of the visible columns in display order, each followed by a space; right
    // after SetUp this gives "name size ".
    std::string visibleKinds()
    {
        std::string text;
        for (int32_t index : list.VisibleColumns())
            text += ColumnTypeToKey(list.ColumnInfos()[index].ColumnType, 0) + " ";
        return text;
    }

    RecordingClipboard clipboard;
    TFileListViewSpr list{clipboard};
};

// Runs the same key sequence twice, first cancelled with Escape and then confirmed with Return, so
// the second pass starts from the unchanged columns the first pass left.
TEST_F(ColumnsDialog, SpaceTogglesAndCtrlArrowsMoveColumnsOnlyOKTakesThem)
{
    for (bool ok : {false, true}) {
        SCOPED_TRACE(ok);
        whenDialogOpens([ok](QWidget *form) {
            // Lets the just-opened dialog finish showing, so the focus is on OK before the Tab
            // presses are counted.
            QApplication::processEvents();
            auto *columns = form->findChild<TVirtualListView *>();
            // From OK past Reset and the page tabs into the column list.
            // A dialog the keys failed to close must not hold the test.
            QTimer::singleShot(0, form, [form] {
                // Queued behind the whole key sequence, this check runs only after Return or
                // Escape has been handled.
                if (form->isVisible()) {
                    ADD_FAILURE() << "the dialog stayed open";
                    form->close();
                }
            });
            for (int i = 0; i < 3; ++i)
                QTest::keyClick(form->focusWidget(), Qt::Key_Tab);
            // A failed ASSERT here only leaves this lambda; the queued check above then closes the
            // still-open dialog.
            ASSERT_EQ(form->focusWidget(), columns);
            // Path down below Date, then shown.
            columns->setCurrentIndex(columns->model()->index(2, 0));
            // Ctrl+Down on row 2 moves Path to row 3 below Date, and the current row follows it,
            // so Space then shows Path.
            QTest::keyClick(columns, Qt::Key_Down, Qt::ControlModifier);
            QTest::keyClick(columns, Qt::Key_Space);
            // Size up to the top.
            columns->selectionModel()->clear();
            // Clearing the selection first keeps Path, which is still selected, from moving along
            // with Size.
            columns->setCurrentIndex(columns->model()->index(1, 0));
            // The first Ctrl+Up lifts Size from row 1 to row 0; the second finds it at the top and
            // leaves it there.
            QTest::keyClick(columns, Qt::Key_Up, Qt::ControlModifier);
            QTest::keyClick(columns, Qt::Key_Up, Qt::ControlModifier);
            // Enter in the list confirms; Esc cancels.
            QTest::keyClick(columns, ok ? Qt::Key_Return : Qt::Key_Escape);
        });
        // Blocks in the dialog's event loop; the answer queued above runs inside it.
        list.ShowColumnsDialog();
        // After OK the visible order is Size, Name, Path; after Escape it stays as SetUp left it.
        EXPECT_EQ(visibleKinds(), ok ? "size name path " : "name size ");
    }
    // The full order, including hidden columns, is also taken over on OK: Name and Size were only
    // swapped, while Date now sits before Path.
    TFileListViewColumnVisInfoArray order;
    list.GetColumnVisInfos(order);
    ASSERT_EQ(order.size(), 5u);
    EXPECT_EQ(order[2].ColumnIndex, col(flvColDate));
    EXPECT_EQ(order[3].ColumnIndex, col(flvColPath));
}

// Changes both pages away from their defaults, presses Reset once on page 0 and once on page 1,
// then expects default columns and the default sort settings.
TEST_F(ColumnsDialog, ResetRestoresTheShownPageOnly)
{
    TFileListViewColumnsDialog dialog(&list, true, true, true);
    TFileListViewColumnVisInfoArray current;
    list.GetColumnVisInfos(current);
    // Swapping the first two columns gives the column page's Reset something to undo.
    std::swap(current[0], current[1]);
    dialog.SetColumns(current);
    dialog.SortType = flvSortTypeRandom;
    dialog.SortIgnoreCase = false;
    dialog.AutoSortColumn = flvColSize;
    dialog.AutoSortOrder = soDescending;
    whenDialogOpens([&](QWidget *form) {
        dialog.ResetClick();
        dialog.Pages()->setCurrentIndex(1);
        dialog.ResetClick();
        press(form, "OK");
    });
    ASSERT_EQ(dialog.Execute(), mrOK);
    TFileListViewColumnVisInfoArray columns, defaults;
    dialog.GetColumns(columns);
    // The list's default arrangement is the yardstick, compared column by column for index and
    // visibility.
    list.GetDefaultColumnVisInfos(defaults);
    ASSERT_EQ(columns.size(), defaults.size());
    for (size_t i = 0; i < columns.size(); ++i) {
        EXPECT_EQ(columns[i].ColumnIndex, defaults[i].ColumnIndex);
        EXPECT_EQ(columns[i].Visible, defaults[i].Visible);
    }
    EXPECT_EQ(dialog.SortType, flvSortTypeNatural);
    EXPECT_TRUE(dialog.SortIgnoreCase);
    EXPECT_EQ(dialog.AutoSortColumn, flvColNone);
    EXPECT_EQ(dialog.AutoSortOrder, soAscending);
}

// One auto-sort scenario: what is put into the dialog, an optional key the user picks in the combo
// box, and what the dialog must hold after OK.
struct AutoSortCase
{
    const char *tag;
    TFileListViewColumnType column;
    // An int rather than the enum type, so a case can pass the out-of-range value 7.
    int32_t sortType;
    TSortingOrderType order;
    const char *pick; // a key the user picks, nullptr: none
    TFileListViewColumnType expectedColumn;
    int32_t expectedSortType;
    TSortingOrderType expectedOrder;
};

class ColumnsDialogAutoSort : public ColumnsDialog,
                              public ::testing::WithParamInterface<AutoSortCase>
{
};

TEST_P(ColumnsDialogAutoSort, ClosingGivesTheChoiceAndNoneForWhatWasNotOffered)
{
    const AutoSortCase c = GetParam();
    TFileListViewColumnsDialog dialog(&list, true, true, true);
    TFileListViewColumnVisInfoArray columns;
    list.GetColumnVisInfos(columns);
    dialog.SetColumns(columns);
    dialog.AutoSortColumn = c.column;
    // Set to 4 in every case; every case expects 0 after OK.
    dialog.AutoSortIndex = 4;
    dialog.SortType = static_cast<TFileListViewSortType>(c.sortType);
    dialog.AutoSortOrder = c.order;
    std::string shown;
    whenDialogOpens([&](QWidget *form) {
        // Captured before any pick, this is the key the box shows when the dialog opens.
        shown = dialog.AutoSortColumnBox()->SelectedStrId();
        if (c.pick) {
            TIDComboBox *box = dialog.AutoSortColumnBox();
            // Changing the index from code does not emit activated in Qt, so the signal is emitted
            // by hand to act like a user's choice.
            box->setCurrentIndex(box->IndexOfStrID(c.pick));
            emit box->activated(box->currentIndex());
        }
        press(form, "OK");
    });
    ASSERT_EQ(dialog.Execute(), mrOK);
    if (c.column == flvColNumbering) {
        EXPECT_EQ(shown, "") << "the numbering column is never offered";
    }
    EXPECT_EQ(dialog.AutoSortColumn, c.expectedColumn);
    EXPECT_EQ(dialog.AutoSortIndex, 0);
    EXPECT_EQ(dialog.SortType, c.expectedSortType);
    EXPECT_EQ(dialog.AutoSortOrder, c.expectedOrder);
}

// Size with order kept stays as given; Numbering becomes none; picking "none" clears Size but
// keeps sort type 2; picking "path" selects Path; sort type 7 stays 7 while soKeep turns into
// soAscending.
INSTANTIATE_TEST_SUITE_P(
    Cases, ColumnsDialogAutoSort,
    ::testing::Values(AutoSortCase{"offeredKept", flvColSize, 1, soDescending, nullptr, flvColSize,
                                   1, soDescending},
                      AutoSortCase{"notOfferedBecomesNone", flvColNumbering, 0, soAscending,
                                   nullptr, flvColNone, 0, soAscending},
                      AutoSortCase{"pickedInactive", flvColSize, 2, soAscending, "none", flvColNone,
                                   2, soAscending},
                      AutoSortCase{"pickedPath", flvColNone, 3, soAscending, "path", flvColPath, 3,
                                   soAscending},
                      AutoSortCase{"unknownSortTypeStays", flvColNone, 7, soKeep, nullptr,
                                   flvColNone, 7, soAscending}),
    [](const auto &info) { return std::string(info.param.tag); });

// With no permissions the page widget is not visible at all; with sorting only, page 1 is current,
// tab 0 is hidden and no radio buttons exist.
TEST_F(ColumnsDialog, PermissionsHidePagesAndRightToLeftMirrorsTheButtons)
{
    TFileListViewColumnsDialog none(&list, false, false, false);
    whenDialogOpens([&](QWidget *form) {
        EXPECT_FALSE(none.Pages()->isVisible());
        press(form, "Cancel");
    });
    EXPECT_EQ(none.Execute(), mrCancel);

    TFileListViewColumnsDialog sorting(&list, true, false, false);
    sorting.BidiMode = Qt::RightToLeft;
    whenDialogOpens([&](QWidget *form) {
        EXPECT_EQ(sorting.Pages()->currentIndex(), 1);
        EXPECT_FALSE(sorting.Pages()->isTabVisible(0));
        EXPECT_EQ(form->findChildren<QRadioButton *>().size(), 0) << "no algorithm block";
        QPushButton *ok = testing::buttonNamed(form, "OK");
        QPushButton *reset = testing::buttonNamed(form, "Reset");
        // mapTo with the origin gives each button's left edge in form coordinates, so under
        // right-to-left OK must lie to the right of Reset.
        EXPECT_GT(ok->mapTo(form, QPoint()).x(), reset->mapTo(form, QPoint()).x());
        QTest::keyClick(form, Qt::Key_Escape);
    });
    EXPECT_EQ(sorting.Execute(), mrCancel);
}

// Saves a screenshot of each page when the variable is set, then checks names with the sorting
// page current.
TEST_F(ColumnsDialog, EveryControlHasAName)
{
    whenDialogOpens([&](QWidget *form) {
        if (const char *folder = std::getenv("ZARNIC_SCREENSHOT_DIR"))
            form->grab().save(QString::fromUtf8(folder) + "/columns_dialog.png");
        auto *pages = form->findChild<QTabWidget *>();
        pages->setCurrentIndex(1);
        if (const char *folder = std::getenv("ZARNIC_SCREENSHOT_DIR"))
            form->grab().save(QString::fromUtf8(folder) + "/columns_dialog_sorting.png");
        // findChildren searches recursively, so controls on the page that is not current are
        // checked as well.
        for (QWidget *control : form->findChildren<QWidget *>()) {
            const bool input = qobject_cast<QAbstractButton *>(control) ||
                               qobject_cast<QComboBox *>(control) ||
                               qobject_cast<TVirtualListView *>(control);
            if (!input)
                continue;
            QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(control);
            EXPECT_FALSE(accessible->text(QAccessible::Name).trimmed().isEmpty())
                << control->metaObject()->className();
        }
        // The dialog opens with the focus on OK, the same starting point the Tab count in the
        // keyboard test depends on.
        EXPECT_EQ(form->focusWidget(), testing::buttonNamed(form, "OK"));
        QTest::keyClick(form, Qt::Key_Escape);
    });
    list.ShowColumnsDialog();
}

} // namespace
} // namespace zarnic

namespace zarnic {
namespace {

TEST(ColumnVisInfos, ColumnsThatShareAPositionKeepTheirDefinitionOrder)
{
    RecordingClipboard clipboard;
    TFileListView list(clipboard);
    // Defines Path, Name, Size in that order with Size not shown; both the current and the default
    // arrangements are expected as Name, Size, Path.
    for (TFileListViewColumnType kind : {flvColPath, flvColName, flvColSize})
        list.DefineColumnType(kind, 0, "c", 50, 0, taLeftJustify, flvEditNone, flvFormatDefault, {},
                              true, kind != flvColSize);
    TFileListViewColumnVisInfoArray current, defaults;
    list.GetColumnVisInfos(current);
    list.GetDefaultColumnVisInfos(defaults);
    for (const TFileListViewColumnVisInfoArray *infos : {&current, &defaults}) {
        ASSERT_EQ(infos->size(), 3u);
        EXPECT_EQ((*infos)[0].ColumnIndex, list.FindColumnInfo(flvColName, 0, false));
        EXPECT_EQ((*infos)[1].ColumnIndex, list.FindColumnInfo(flvColSize, 0, false));
        EXPECT_EQ((*infos)[2].ColumnIndex, list.FindColumnInfo(flvColPath, 0, false));
        EXPECT_FALSE((*infos)[1].Visible);
    }
}

} // namespace
} // namespace zarnic
