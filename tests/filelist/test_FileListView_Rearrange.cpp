/*
 * Tests that the list moves its selected entries to the place they are dropped on. The fixture
 * fills five entries A to E and records every rearranging-done report and every selection report
 * in one log string. order() spells the entries' names in list order. Drops go either straight to
 * ListDragDrop or through Qt's drag events sent to the viewport. The tests compare the resulting
 * order, the log, the drop indicator's pixels and the entries reported behind filtered rows.
 */
#include "FileListTestSupport.h"

#include "controls/OwnDragData.h"

#include "../common/RowPrinter.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDropEvent>
#include <QImage>
#include <QItemSelectionModel>
#include <QMimeData>

#include <memory>
#include <vector>

namespace zarnic {
namespace {

using zarnic::testing::PrintTo;

class FileListRearrange : public ::testing::Test
{
protected:
    void SetUp() override
    {
        list.resize(400, 300);
        // With automatic IDs the five entries get IDs 1 to 5 in adding order, which the drop test
        // checks as Name[0] - 'A' + 1.
        list.AutoItemIDs = true;
        for (const char *name : {"A", "B", "C", "D", "E"})
            AddTestEntry(list, std::string("/f/") + name);
        list.OnRearrangingDone = [this](QObject *) { log += "rearranged;"; };
        list.OnSelectFileListItem = [this](QObject *, int32_t ARow, bool ASelected, int32_t AIndex,
                                           int32_t AID, const std::string &AFileName) {
            // Each report reads sign, row, entry index, ID and file name; selecting row 1 gives
            // "+1:1:2:/f/B;".
            log += (ASelected ? "+" : "-") + std::to_string(ARow) + ":" + std::to_string(AIndex) +
                   ":" + std::to_string(AID) + ":" + AFileName + ";";
        };
    }
    void select(const std::vector<int> &ARows)
    {
        // Adds to the current selection without clearing it; an empty vector selects nothing.
        for (int row : ARows)
            list.selectionModel()->select(list.model()->index(row, 0),
                                          QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }
    QPoint pointOfRow(int ARow) const
    {
        // The row's centre in viewport coordinates is the point drops are made at.
        return list.visualRect(list.model()->index(ARow, 0)).center();
    }
    std::string order() const
    {
        std::string text;
        for (const TFileListViewItem &item : list.Items)
            text += item.Name;
        return text;
    }

    RecordingClipboard clipboard;
    TFileListView list{clipboard};
    std::string log;
};

struct DropCase
{
    const char *tag;
    std::vector<int> selected;
    int target; // -1: below the last row
    const char *expected;
};

class FileListDrops : public FileListRearrange, public ::testing::WithParamInterface<DropCase>
{
};

TEST_P(FileListDrops, GiveTheOrderOfTheMove)
{
    const DropCase c = GetParam();
    select(c.selected);
    // Target -1 drops near the viewport's bottom edge, below the last row.
    const QPoint at =
        c.target >= 0 ? pointOfRow(c.target) : QPoint(5, list.viewport()->height() - 2);
    // Cleared after selecting, so only what the drop reports is checked.
    log.clear();
    list.ListDragDrop(&list, at.x(), at.y());
    EXPECT_EQ(order(), c.expected);
    const bool moved = std::string(c.expected) != "ABCDE";
    EXPECT_EQ(log.find("rearranged;") != std::string::npos, moved);
    if (moved) {
        EXPECT_FALSE(list.selectionModel()->hasSelection());
    }
    // The records travel whole: each entry keeps its ID.
    for (const TFileListViewItem &item : list.Items)
        EXPECT_EQ(item.ItemID, item.Name[0] - 'A' + 1);
}

// B dropped on D comes from above and lands after D, giving ACDBE. D dropped on B comes from below
// and lands before B, giving ADBCE. A and E dropped on C land together after C in their old order,
// giving BCAED.
INSTANTIATE_TEST_SUITE_P(
    Cases, FileListDrops,
    ::testing::Values(DropCase{"downOntoD", {1}, 3, "ACDBE"}, DropCase{"upOntoB", {3}, 1, "ADBCE"},
                      DropCase{"bothEndsOntoC", {0, 4}, 2, "BCAED"},
                      DropCase{"belowTheLastRow", {0, 2}, -1, "BDEAC"},
                      DropCase{"ontoADraggedRowChangesNothing", {1, 2}, 2, "ABCDE"},
                      DropCase{"nothingSelected", {}, 2, "ABCDE"}),
    [](const auto &info) { return std::string(info.param.tag); });

// ListDragOver accepts only the list itself as a source, and a drop from another object leaves the
// order as it was.
TEST_F(FileListRearrange, DragsOfOtherSourcesAndSwitchedOffRearrangingAreRefused)
{
    QObject stranger;
    EXPECT_TRUE(list.ListDragOver(&list));
    EXPECT_FALSE(list.ListDragOver(&stranger));
    select({0});
    list.ListDragDrop(&stranger, pointOfRow(3).x(), pointOfRow(3).y());
    EXPECT_EQ(order(), "ABCDE");

    // Through the platform's events: foreign drag data is not accepted either.
    auto data = std::make_unique<QMimeData>();
    data->setText("/elsewhere/file");
    QDragEnterEvent enter(pointOfRow(3), Qt::MoveAction, data.get(), Qt::LeftButton,
                          Qt::NoModifier);
    QApplication::sendEvent(list.viewport(), &enter);
    EXPECT_FALSE(enter.isAccepted());
    QDropEvent drop(QPointF(pointOfRow(3)), Qt::MoveAction, data.get(), Qt::LeftButton,
                    Qt::NoModifier);
    QApplication::sendEvent(list.viewport(), &drop);
    EXPECT_EQ(order(), "ABCDE");

    // With rearranging switched off, even the list's own drag is refused.
    list.SetAllowItemRearranging(false);
    EXPECT_FALSE(list.ListDragOver(&list));
    list.ListDragDrop(&list, pointOfRow(3).x(), pointOfRow(3).y());
    EXPECT_EQ(order(), "ABCDE");
}

TEST_F(FileListRearrange, TheListsOwnDragMovesThroughThePlatformsEvents)
{
    select({1});
    std::unique_ptr<QMimeData> data(
        NewOwnDragData(QStringLiteral("application/x-zarnic-filelist-rows"), &list));
    QDragEnterEvent enter(pointOfRow(3), Qt::MoveAction, data.get(), Qt::LeftButton,
                          Qt::NoModifier);
    QApplication::sendEvent(list.viewport(), &enter);
    EXPECT_TRUE(enter.isAccepted());
    // B comes from above D: a line under D shows where it lands.
    QDragMoveEvent move(pointOfRow(3), Qt::MoveAction, data.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(list.viewport(), &move);
    EXPECT_TRUE(move.isAccepted());
    // The drop indicator is read from the grabbed viewport: the text colour lies at the bottom
    // edge of D's row, not at its top.
    const QImage shown = list.viewport()->grab().toImage();
    const QRect target = list.visualRect(list.model()->index(3, 0));
    EXPECT_EQ(shown.pixelColor(target.center().x(), target.bottom()),
              list.palette().color(QPalette::Text));
    EXPECT_NE(shown.pixelColor(target.center().x(), target.top()),
              list.palette().color(QPalette::Text));
    QDropEvent drop(QPointF(pointOfRow(3)), Qt::MoveAction, data.get(), Qt::LeftButton,
                    Qt::NoModifier);
    QApplication::sendEvent(list.viewport(), &drop);
    EXPECT_EQ(order(), "ACDBE");
    // The log still holds the report of the selection made before the drag. The drop then clears
    // that selection and reports it before the rearranging is done.
    EXPECT_EQ(log, "+1:1:2:/f/B;-1:1:2:/f/B;rearranged;") << "the cleared selection is reported";
}

TEST_F(FileListRearrange, SelectionReportsTheEntryBehindTheRow)
{
    select({1});
    list.selectionModel()->select(list.model()->index(1, 0),
                                  QItemSelectionModel::Deselect | QItemSelectionModel::Rows);
    EXPECT_EQ(log, "+1:1:2:/f/B;-1:1:2:/f/B;");

    // With the row filter on, row 0 shows D.
    log.clear();
    // FilteredRows maps row 0 to entry 3 and row 1 to entry 4, so selecting row 0 reports index 3,
    // ID 4 and D's file name.
    list.FilteredRows = {3, 4};
    list.FilterOn = true;
    list.UpdateItemCount();
    select({0});
    EXPECT_EQ(log, "+0:3:4:/f/D;");
}

TEST_F(FileListRearrange, WithTheRowFilterOnEntriesLandBesideTheEntryDroppedOn)
{
    // Rows show B, D and E; D dragged onto B.
    list.RowFilters = {{flvColPath, 0, "/f/B", 0, 0, false, 0},
                       {flvColPath, 0, "/f/D", 0, 0, false, 0},
                       {flvColPath, 0, "/f/E", 0, 0, false, 0}};
    list.SetFilterOn(true);
    ASSERT_EQ(list.model()->rowCount(), 3);
    select({1});
    list.ListDragDrop(&list, pointOfRow(0).x(), pointOfRow(0).y());
    // D lands before B in the full list, so C, which the filter hides, stays behind B.
    EXPECT_EQ(order(), "ADBCE");
    EXPECT_EQ(list.RowCellText(0, 0), "D");
}

} // namespace
} // namespace zarnic
