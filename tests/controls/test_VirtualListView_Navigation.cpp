// Keys, scrolling and row heights of the list view: it moves like a flat tree, whatever view
// draws it.
#include "controls/VirtualListView.h"

#include "../common/FlatListKeys.h"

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

class VirtualListViewKeys : public VirtualListViewNavigation,
                            public ::testing::WithParamInterface<zarnic::testing::FlatListKeyCase>
{
};

TEST_P(VirtualListViewKeys, MoveTheCurrentRowOrScrollTheColumns)
{
    zarnic::testing::ExpectFlatListKey(list, GetParam());
}

INSTANTIATE_TEST_SUITE_P(Cases, VirtualListViewKeys,
                         ::testing::ValuesIn(zarnic::testing::kFlatListKeyCases),
                         zarnic::testing::FlatListKeyCaseName);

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
