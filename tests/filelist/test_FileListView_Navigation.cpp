// Keys and row heights of the file list: it moves like a flat tree, whatever view draws it.
#include "FileListTestSupport.h"

#include "../common/FlatListKeys.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFont>
#include <QHeaderView>
#include <QImage>
#include <QItemSelectionModel>
#include <QScrollBar>
#include <QTest>

#include <cstdlib>

namespace zarnic {
namespace {

constexpr int kRows = 40;

// Forty entries; the four default columns are wider together than the control.
class FileListNavigation : public ::testing::Test
{
protected:
    FileListNavigation() : list(clipboard)
    {
        for (int i = 0; i < kRows; ++i)
            AddTestEntry(list, "/tmp/zarnic-navigation/file" + std::to_string(i) + ".txt");
        list.resize(300, 200);
        list.show();
        QApplication::processEvents();
    }

    int rowHeight() const { return list.visualRect(list.model()->index(0, 0)).height(); }
    int rowsPerPage() const { return list.viewport()->height() / rowHeight(); }

    RecordingClipboard clipboard;
    TFileListView list;
};

class FileListKeys : public FileListNavigation,
                     public ::testing::WithParamInterface<zarnic::testing::FlatListKeyCase>
{
};

TEST_P(FileListKeys, MoveTheCurrentRowOrScrollTheColumns)
{
    zarnic::testing::ExpectFlatListKey(list, GetParam());
}

INSTANTIATE_TEST_SUITE_P(Cases, FileListKeys,
                         ::testing::ValuesIn(zarnic::testing::kFlatListKeyCases),
                         zarnic::testing::FlatListKeyCaseName);

// Every row is as high as the first, which holds a line of the list's font, also after the
// font or the check boxes change.
TEST_F(FileListNavigation, RowsFollowTheFirstRowsHeight)
{
    const int plain = rowHeight();
    EXPECT_GE(plain, list.fontMetrics().height());
    EXPECT_EQ(list.visualRect(list.model()->index(kRows - 1, 2)).height(), plain);
    EXPECT_EQ(list.visualRect(list.model()->index(7, 1)).top(), 7 * plain);

    QFont large = list.font();
    large.setPointSize(large.pointSize() * 3);
    list.setFont(large);
    QApplication::processEvents();
    const int tall = rowHeight();
    EXPECT_GE(tall, list.fontMetrics().height());
    EXPECT_GT(tall, plain);
    EXPECT_EQ(list.visualRect(list.model()->index(7, 1)).top(), 7 * tall);

    // Lines lower than a check box: the check boxes set the height once they are shown.
    QFont tiny = list.font();
    tiny.setPixelSize(4);
    list.setFont(tiny);
    QApplication::processEvents();
    const int indicator = list.style()->pixelMetric(QStyle::PM_IndicatorHeight, nullptr, &list);
    ASSERT_LT(rowHeight(), indicator);
    list.SetCheckboxes(true);
    EXPECT_GE(rowHeight(), indicator);
}

// The first row is measured again whenever the rows change: a first entry whose name holds a
// line break makes every row two lines high, until it is gone.
TEST_F(FileListNavigation, RowsFollowAFirstRowThatChanges)
{
    const int plain = rowHeight();
    list.Items[0].FileName = "/tmp/zarnic-navigation/two\nlines.txt";
    list.Items[0].Name = "two\nlines.txt";
    list.UpdateItemCount();
    const int tall = rowHeight();
    EXPECT_GT(tall, plain);
    EXPECT_EQ(list.visualRect(list.model()->index(7, 1)).top(), 7 * tall);
    list.RemoveItem(0);
    EXPECT_EQ(rowHeight(), plain);
}

// Rows added in this turn of the event loop can be scrolled to at once.
TEST_F(FileListNavigation, ARowAddedJustNowIsScrolledTo)
{
    for (int i = 0; i < 100; ++i)
        AddTestEntry(list, "/tmp/zarnic-navigation/more" + std::to_string(i) + ".txt");
    const QModelIndex last = list.model()->index(kRows + 99, 0);
    list.scrollTo(last);
    EXPECT_TRUE(list.viewport()->rect().contains(list.visualRect(last)));
}

// Scrolled to the end, the first row shown starts at the top edge, as in a tree.
TEST_F(FileListNavigation, ScrollingKeepsTheTopRowWhole)
{
    QScrollBar *bar = list.verticalScrollBar();
    list.scrollToBottom();
    EXPECT_EQ(bar->value(), kRows - rowsPerPage());
    EXPECT_EQ(list.visualRect(list.model()->index(bar->value(), 0)).top(), 0);
    EXPECT_LE(list.visualRect(list.model()->index(kRows - 1, 0)).bottom(),
              list.viewport()->height());
    list.scrollTo(list.model()->index(20, 0), QAbstractItemView::PositionAtCenter);
    const int middle = list.visualRect(list.model()->index(20, 0)).center().y();
    EXPECT_LE(std::abs(middle - list.viewport()->height() / 2), rowHeight());
}

// The focus frame goes round the whole current row, also when the columns are scrolled so far
// that the row's first cell is out of sight.
TEST_F(FileListNavigation, TheFocusFrameStaysOnTheRowWhenItsFirstCellIsScrolledAway)
{
    list.activateWindow();
    list.setFocus();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&list));
    ASSERT_TRUE(list.hasFocus());
    list.clearSelection();
    list.selectionModel()->setCurrentIndex(list.model()->index(3, 0),
                                           QItemSelectionModel::NoUpdate);
    list.horizontalScrollBar()->setValue(list.horizontalScrollBar()->maximum());
    ASSERT_LT(list.visualRect(list.model()->index(3, 0)).right(), 0);
    const QRect row = list.visualRect(list.model()->index(3, list.model()->columnCount() - 1));
    const QImage focused = list.viewport()->grab().toImage();
    list.clearFocus();
    const QImage unfocused = list.viewport()->grab().toImage();
    int differing = 0;
    for (int y = row.top(); y <= row.bottom(); ++y)
        for (int x = 0; x < focused.width(); ++x)
            differing += focused.pixel(x, y) != unfocused.pixel(x, y);
    EXPECT_GT(differing, row.height());
}

} // namespace
} // namespace zarnic
