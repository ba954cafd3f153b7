#pragma once

// The keys of a list that moves like a flat tree, as one table of cases for every such view:
// a view of ARows rows of several columns, wider together than the view.

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QItemSelectionModel>
#include <QScrollBar>
#include <QTest>

#include <string>

namespace zarnic::testing {

struct FlatListKeyCase
{
    const char *name;
    Qt::Key key;
    // -1: the last row.
    int startRow;
    // -1: the last row; -2: the start row plus a page.
    int row;
    // Whether the columns scroll to the right.
    bool scrolled;
};

inline const FlatListKeyCase kFlatListKeyCases[] = {
    {"Down", Qt::Key_Down, 5, 6, false},
    {"DownAtTheEnd", Qt::Key_Down, -1, -1, false},
    {"Up", Qt::Key_Up, 5, 4, false},
    {"UpAtTheTop", Qt::Key_Up, 0, 0, false},
    {"Home", Qt::Key_Home, 5, 0, false},
    {"End", Qt::Key_End, 5, -1, false},
    {"PageDown", Qt::Key_PageDown, 5, -2, false},
    {"PageDownPastTheEnd", Qt::Key_PageDown, -3, -1, false},
    {"PageUpPastTheTop", Qt::Key_PageUp, 3, 0, false},
    {"RightScrolls", Qt::Key_Right, 5, 5, true},
    {"LeftAtTheLeftEdge", Qt::Key_Left, 5, 5, false},
    {"TabLeavesTheCells", Qt::Key_Tab, 5, 5, false},
};

inline std::string FlatListKeyCaseName(const ::testing::TestParamInfo<FlatListKeyCase> &AInfo)
{
    return AInfo.param.name;
}

// Presses the case's key in the view and checks where the current row went: the current column
// stays, and so does the selection of whole rows. A negative start row counts from the end.
inline void ExpectFlatListKey(QAbstractItemView &AView, const FlatListKeyCase &ACase)
{
    const int rows = AView.model()->rowCount();
    const int start = ACase.startRow < 0 ? rows + ACase.startRow : ACase.startRow;
    AView.setCurrentIndex(AView.model()->index(start, 0));
    AView.horizontalScrollBar()->setValue(0);
    const int rowHeight = AView.visualRect(AView.model()->index(0, 0)).height();
    const int rowsPerPage = AView.viewport()->height() / rowHeight;
    QTest::keyClick(&AView, ACase.key);
    const int expected = ACase.row == -1   ? rows - 1
                         : ACase.row == -2 ? start + rowsPerPage
                                           : ACase.row;
    EXPECT_EQ(AView.currentIndex().row(), expected);
    EXPECT_EQ(AView.currentIndex().column(), 0);
    EXPECT_EQ(AView.selectionModel()->selectedRows().size(), 1);
    EXPECT_TRUE(AView.selectionModel()->isRowSelected(expected, {}));
    EXPECT_EQ(AView.horizontalScrollBar()->value() > 0, ACase.scrolled);
}

} // namespace zarnic::testing
