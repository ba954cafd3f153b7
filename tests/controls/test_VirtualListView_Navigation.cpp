// Keys, scrolling and row heights of the list view: it moves like a flat tree, whatever view
// draws it.
#include "controls/VirtualListView.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QHeaderView>
#include <QScrollBar>
#include <QTest>

using namespace zarnic;

namespace {

constexpr int kRows = 40;

// Forty rows of three columns, wider together than the control.
class VirtualListViewNavigation : public ::testing::Test
{
protected:
    VirtualListViewNavigation()
    {
        list.AddColumn(vlvColCustomStr, 0, "Name", 200);
        list.AddColumn(vlvColCustomStr, 1, "Kind", 200);
        list.AddColumn(vlvColCustomInt, 0, "Size", 200);
        list.BeginUpdate();
        for (int32_t i = 0; i < kRows; ++i)
            list.AddItem(i, false, {"Item " + std::to_string(i), "text"}, {i});
        list.EndUpdate();
        list.resize(300, 200);
        list.show();
        QApplication::processEvents();
    }

    int rowHeight() const { return list.visualRect(list.model()->index(0, 0)).height(); }
    int rowsPerPage() const { return list.viewport()->height() / rowHeight(); }

    TVirtualListView list;
};

struct KeyCase
{
    const char *name;
    Qt::Key key;
    int startRow;
    // -1: the last row; -2: the start row plus a page.
    int row;
    // Whether the columns scroll to the right.
    bool scrolled;
};

class VirtualListViewKeys : public VirtualListViewNavigation,
                            public ::testing::WithParamInterface<KeyCase>
{
};

TEST_P(VirtualListViewKeys, MoveTheCurrentRowOrScrollTheColumns)
{
    const KeyCase &c = GetParam();
    list.setCurrentIndex(list.model()->index(c.startRow, 0));
    list.horizontalScrollBar()->setValue(0);
    QTest::keyClick(&list, c.key);
    const int expected = c.row == -1 ? kRows - 1 : c.row == -2 ? c.startRow + rowsPerPage() : c.row;
    EXPECT_EQ(list.currentIndex().row(), expected);
    // The current column stays, and so does the selection of whole rows.
    EXPECT_EQ(list.currentIndex().column(), 0);
    EXPECT_TRUE(list.selectionModel()->isRowSelected(expected, {}));
    EXPECT_EQ(list.horizontalScrollBar()->value() > 0, c.scrolled);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, VirtualListViewKeys,
    ::testing::Values(KeyCase{"Down", Qt::Key_Down, 5, 6, false},
                      KeyCase{"DownAtTheEnd", Qt::Key_Down, kRows - 1, kRows - 1, false},
                      KeyCase{"Up", Qt::Key_Up, 5, 4, false},
                      KeyCase{"UpAtTheTop", Qt::Key_Up, 0, 0, false},
                      KeyCase{"Home", Qt::Key_Home, 5, 0, false},
                      KeyCase{"End", Qt::Key_End, 5, -1, false},
                      KeyCase{"PageDown", Qt::Key_PageDown, 5, -2, false},
                      KeyCase{"PageDownPastTheEnd", Qt::Key_PageDown, kRows - 3, -1, false},
                      KeyCase{"PageUpPastTheTop", Qt::Key_PageUp, 3, 0, false},
                      KeyCase{"RightScrolls", Qt::Key_Right, 5, 5, true},
                      KeyCase{"LeftAtTheLeftEdge", Qt::Key_Left, 5, 5, false},
                      KeyCase{"TabLeavesTheCells", Qt::Key_Tab, 5, 5, false}),
    [](const ::testing::TestParamInfo<KeyCase> &AInfo) { return std::string(AInfo.param.name); });

TEST_F(VirtualListViewNavigation, LeftScrollsBackWithoutChangingTheColumn)
{
    list.setCurrentIndex(list.model()->index(2, 2));
    list.horizontalScrollBar()->setValue(list.horizontalScrollBar()->maximum());
    const int before = list.horizontalScrollBar()->value();
    QTest::keyClick(&list, Qt::Key_Left);
    EXPECT_EQ(list.horizontalScrollBar()->value(),
              before - list.horizontalScrollBar()->singleStep());
    EXPECT_EQ(list.currentIndex(), list.model()->index(2, 2));
}

// Scrolled to the end, the first row shown starts at the top edge and the last one is shown
// whole; rows scrolled to land whole at the top, bottom or middle.
TEST_F(VirtualListViewNavigation, ScrollingKeepsTheTopRowWhole)
{
    QScrollBar *bar = list.verticalScrollBar();
    EXPECT_EQ(bar->maximum(), kRows - rowsPerPage());
    list.scrollToBottom();
    EXPECT_EQ(bar->value(), bar->maximum());
    EXPECT_EQ(list.visualRect(list.model()->index(bar->value(), 0)).top(), 0);
    EXPECT_LE(list.visualRect(list.model()->index(kRows - 1, 0)).bottom(),
              list.viewport()->height());
    EXPECT_EQ(list.indexAt(QPoint(5, 1)).row(), bar->value());

    list.scrollTo(list.model()->index(3, 0));
    EXPECT_EQ(bar->value(), 3);
    list.scrollTo(list.model()->index(30, 0), QAbstractItemView::PositionAtBottom);
    EXPECT_EQ(bar->value(), 30 - rowsPerPage() + 1);
    EXPECT_EQ(list.visualRect(list.model()->index(bar->value(), 0)).top(), 0);
    list.scrollTo(list.model()->index(20, 0), QAbstractItemView::PositionAtCenter);
    const int middle = list.visualRect(list.model()->index(20, 0)).center().y();
    EXPECT_LE(std::abs(middle - list.viewport()->height() / 2), rowHeight());
}

// Every row is as high as the first; check box images make the rows at least as high as they.
TEST_F(VirtualListViewNavigation, RowsFollowTheFirstRowsHeight)
{
    const int plain = rowHeight();
    EXPECT_GT(plain, 0);
    EXPECT_EQ(list.visualRect(list.model()->index(kRows - 1, 2)).height(), plain);
    list.SetCheckboxes(true);
    ASSERT_FALSE(list.CheckBoxImages.empty());
    const int checked = rowHeight();
    EXPECT_GE(checked, list.CheckBoxImages.front().height());
    EXPECT_GE(checked, plain);
    EXPECT_EQ(list.visualRect(list.model()->index(7, 1)).top(), 7 * checked);
}

} // namespace
