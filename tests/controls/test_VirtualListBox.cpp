/*
 * Exercises the virtual list box, which keeps an Items array of entries with a caption, an integer
 * ID and a string ID and shows it through a Qt item model. The fixture records the deletion and
 * rearranging callbacks in a log string. Its helpers fill items from one-letter captions, read
 * captions and IDs back as text, select rows and deliver drag-enter and drop events at a point.
 * The tests cover reordering by IDs or by positions, deleting the selection with a per-item veto,
 * dropping the selected rows before a target row, size hints, scrolling, colours and
 * accessibility.
 */
#include "controls/VirtualListBox.h"

#include "../common/RowPrinter.h"
#include "platform/QtText.h"

#include <gtest/gtest.h>

#include <memory>

#include <QAccessible>
#include <QApplication>
#include <QDropEvent>
#include <QImage>
#include <QItemSelectionModel>
#include <QMimeData>
#include <QTest>

using namespace zarnic;

namespace {

using zarnic::testing::PrintTo;

class VirtualListBoxTest : public ::testing::Test
{
protected:
    VirtualListBoxTest()
    {
        box.OnDeletionDone = [this](QObject *) { log += "deleted;"; };
        box.OnRearrangingDone = [this](QObject *) { log += "rearranged;"; };
    }

    void fill(const std::string &ACaptions)
    {
        // IDs run from 1 in caption order, and each string ID is "s" plus the caption: "ABC" gives
        // A=1/sA, B=2/sB and C=3/sC.
        int32_t id = 1;
        for (char caption : ACaptions)
            box.AddItem(std::string(1, caption), id++, "s" + std::string(1, caption));
    }

    std::string captions() const
    {
        std::string result;
        for (const TVirtualListBoxItem &item : box.Items)
            result += item.Caption;
        return result;
    }

    std::string ids(const TIntArray &AIDs) const
    {
        std::string result;
        // Joins with commas and no trailing one, so {3, 1, 2} gives "3,1,2".
        for (int32_t id : AIDs)
            result += (result.empty() ? "" : ",") + std::to_string(id);
        return result;
    }

    void select(std::initializer_list<int> ARows)
    {
        // Multi-select is switched on first so that the listed rows can be selected together.
        box.SetMultiSelect(true);
        box.selectionModel()->clearSelection();
        for (int row : ARows)
            box.SetSelected(row, true);
    }

    void dropAt(const QPoint &APos, const QMimeData *AData = nullptr)
    {
        box.resize(200, 300);
        box.show();
        // With no data given, the drop carries the box's own drag format built from an empty index
        // list; the rows that move are the box's current selection.
        std::unique_ptr<QMimeData> own(box.model()->mimeData({}));
        const QMimeData *data = AData ? AData : own.get();
        QDragEnterEvent enter(APos, Qt::MoveAction, data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(box.viewport(), &enter);
        QDropEvent drop(APos, Qt::MoveAction, data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(box.viewport(), &drop);
    }

    // Uses the same size and shown state as dropAt, so the centre matches where the drop lands.
    QPoint rowCenter(int ARow)
    {
        box.resize(200, 300);
        box.show();
        return box.visualRect(box.model()->index(ARow, 0)).center();
    }

    TVirtualListBox box;
    std::string log;
};

// The IDs passed in, whether SetItemOrderByIDs accepts them, the ID array as it reads afterwards,
// and the resulting caption order.
struct OrderCase
{
    const char *tag;
    TIntArray ids;
    bool applied;
    std::string idsAfter;
    std::string order;
};

class VirtualListBoxOrderCases : public VirtualListBoxTest,
                                 public ::testing::WithParamInterface<OrderCase>
{
};

TEST_P(VirtualListBoxOrderCases, OrdersByIDs)
{
    const OrderCase &c = GetParam();
    fill("ABC");
    TIntArray ids = c.ids;
    EXPECT_EQ(box.SetItemOrderByIDs(ids), c.applied);
    EXPECT_EQ(this->ids(ids), c.idsAfter);
    EXPECT_EQ(captions(), c.order);
}

// An accepted ID array is adjusted in place: the unknown 9 is dropped and missing IDs are appended
// in their current order, so {2} becomes 2,1,3. A duplicate, or more IDs than items, is refused
// and leaves both the array and the list unchanged.
INSTANTIATE_TEST_SUITE_P(
    Cases, VirtualListBoxOrderCases,
    ::testing::Values(OrderCase{"Given", {3, 1, 2}, true, "3,1,2", "CAB"},
                      OrderCase{"UnknownIDDropped", {3, 9, 1, 2}, true, "3,1,2", "CAB"},
                      OrderCase{"MissingIDsAppended", {2}, true, "2,1,3", "BAC"},
                      OrderCase{"Duplicate", {1, 1, 2}, false, "1,1,2", "ABC"},
                      OrderCase{"StillTooMany", {1, 2, 3, 3}, false, "1,2,3,3", "ABC"}),
    [](const auto &AInfo) { return std::string(AInfo.param.tag); });

TEST_F(VirtualListBoxTest, ItemsIDsAndOrders)
{
    EXPECT_EQ(box.AddItem("A", 5, "a"), 0);
    EXPECT_EQ(box.AddItem("B", 7, "b", false, 3), 1);
    EXPECT_EQ(box.model()->rowCount(), 2);
    EXPECT_EQ(box.IndexOfIntID(7), 1);
    EXPECT_EQ(box.IndexOfIntID(6), -1);
    TIntArray ids;
    box.GetItemIDs(ids);
    EXPECT_EQ(this->ids(ids), "5,7");
    // ApplyItemOrder takes a permutation of positions: a list of the wrong length or with a
    // repeated position is refused, while {1, 0} swaps the two items.
    EXPECT_FALSE(box.ApplyItemOrder({1}));
    EXPECT_FALSE(box.ApplyItemOrder({1, 1}));
    box.SetSelected(1, true);
    EXPECT_TRUE(box.ApplyItemOrder({1, 0}));
    EXPECT_EQ(captions(), "BA");
    // The selection moved with its item.
    EXPECT_TRUE(box.Selected(0));
    EXPECT_FALSE(box.Selected(1));
    // The model reads the reordered Items, so row 0 now displays B.
    EXPECT_EQ(fromQString(box.model()->index(0, 0).data().toString()), "B");
}

TEST_F(VirtualListBoxTest, DeletesTheSelectionAskingPerItem)
{
    fill("ABCDE");
    // With nothing selected there is nothing to delete and no callback fires.
    box.DeleteSelectedItems();
    EXPECT_EQ(log, "");
    select({1, 2, 4});
    std::string asked;
    box.OnDeleteItem = [&](QObject *, int32_t AIndex, int32_t AID, const std::string &AStrID,
                           bool &ACanDelete) {
        asked += std::to_string(AIndex) + "/" + std::to_string(AID) + "/" + AStrID + ";";
        ACanDelete = AStrID != "sC";
    };
    QTest::keyClick(&box, Qt::Key_Delete);
    // The handler is asked once per selected item in ascending order, with indexes taken before
    // any removal, so E still reports 4; refusing sC keeps C while B and E go.
    EXPECT_EQ(asked, "1/2/sB;2/3/sC;4/5/sE;");
    EXPECT_EQ(captions(), "ACD");
    EXPECT_EQ(box.model()->rowCount(), 3);
    EXPECT_EQ(log, "deleted;");
    // The selection is cleared after the deletion.
    EXPECT_FALSE(box.selectionModel()->hasSelection());

    box.SetAllowDelKey(false);
    select({0});
    // With the Delete key turned off the key press removes nothing, including the selected A.
    QTest::keyClick(&box, Qt::Key_Delete);
    EXPECT_EQ(captions(), "ACD");
}

TEST_F(VirtualListBoxTest, EverythingSelectedWithoutHandlerEmptiesTheList)
{
    fill("ABC");
    box.SetMultiSelect(true);
    // Ctrl+A selects every row in multi-select mode; with no OnDeleteItem handler set, every
    // selected item goes.
    QTest::keyClick(&box, Qt::Key_A, Qt::ControlModifier);
    box.DeleteSelectedItems();
    EXPECT_EQ(captions(), "");
    EXPECT_EQ(box.model()->rowCount(), 0);
    EXPECT_EQ(log, "deleted;");
}

struct DropCase
{
    const char *tag;
    std::vector<int> selected;
    int target;
    std::string expected;
};

class VirtualListBoxDropCases : public VirtualListBoxTest,
                                public ::testing::WithParamInterface<DropCase>
{
};

TEST_P(VirtualListBoxDropCases, SelectionLandsBeforeTheTargetRow)
{
    const DropCase &c = GetParam();
    fill("ABCDE");
    box.SetMultiSelect(true);
    for (int row : c.selected)
        box.SetSelected(row, true);
    TIntArray offered;
    // The init callback receives the full proposed order of all five items before the move is
    // applied.
    box.OnRearrangingInit = [&](QObject *, const TIntArray &AOrder, bool &) { offered = AOrder; };
    dropAt(c.target < 0 ? QPoint(10, 290) : rowCenter(c.target));
    EXPECT_EQ(captions(), c.expected);
    EXPECT_EQ(offered.size(), 5u);
    EXPECT_EQ(log, "rearranged;");
}

// The selected B and D are taken out and put back together just before the target row: onto E
// gives ACBDE, below every row moves them to the end, and E dropped on A's row goes first.
INSTANTIATE_TEST_SUITE_P(Cases, VirtualListBoxDropCases,
                         ::testing::Values(DropCase{"OnARow", {1, 3}, 4, "ACBDE"},
                                           DropCase{"BelowTheRows", {1, 3}, -1, "ACEBD"},
                                           DropCase{"Upwards", {4}, 0, "EABCD"}),
                         [](const auto &AInfo) { return std::string(AInfo.param.tag); });

TEST_F(VirtualListBoxTest, RefusedOrForeignDropsChangeNothing)
{
    fill("ABC");
    box.SetSelected(2, true);
    // A handler that sets ACanRearrange to false vetoes the move.
    box.OnRearrangingInit = [](QObject *, const TIntArray &, bool &ACanRearrange) {
        ACanRearrange = false;
    };
    dropAt(rowCenter(0));
    EXPECT_EQ(captions(), "ABC");
    box.OnRearrangingInit = nullptr;
    TVirtualListBox other;
    std::unique_ptr<QMimeData> foreign(other.model()->mimeData({}));
    // Data built by another box's model does not count as a move within this box.
    dropAt(rowCenter(0), foreign.get());
    box.SetAllowItemRearranging(false);
    dropAt(rowCenter(0));
    EXPECT_EQ(captions(), "ABC");
    // None of the refused, foreign or disabled drops reached the rearranging callback.
    EXPECT_EQ(log, "");
}

TEST_F(VirtualListBoxTest, PreferredHeightShowsOneRowMoreAndTheTopRowScrolls)
{
    // The size hint allows one row more than there are items: 20 when empty, and (2 + 1) * 20 = 60
    // with two items.
    box.SetItemHeight(20);
    EXPECT_EQ(box.sizeHint().height(), 20);
    fill("AB");
    EXPECT_EQ(box.sizeHint().height(), 60);
    fill("CDEFGHIJKLMNOPQRSTUVWXYZ");
    box.resize(200, 100);
    box.show();
    EXPECT_EQ(box.TopIndex(), 0);
    // With 26 rows of 20 pixels in a box 100 pixels high, the list can scroll so that row 10 is at
    // the top.
    box.SetTopIndex(10);
    EXPECT_EQ(box.TopIndex(), 10);
}

TEST_F(VirtualListBoxTest, DrawsCaptionsInTheirColours)
{
    box.AddItem("Enabled", 1, "");
    box.AddItem("Disabled", 2, "", false);
    // Colours are integers with red in the low byte: 0xFF0000 draws as blue (0, 0, 255), and
    // 0x00FF00 draws as green.
    box.SetColorFontEnabled(0xFF0000);
    box.SetColorFontDisabled(0x00FF00);
    box.SetItemHeight(24);
    box.resize(200, 100);
    box.show();
    QImage image = box.viewport()->grab().toImage();
    auto contains = [&](QColor AColor, int ARow) {
        for (int y = ARow * 24; y < ARow * 24 + 24; ++y)
            for (int x = 0; x < image.width(); ++x)
                if (image.pixelColor(x, y) == AColor)
                    return true;
        return false;
    };
    EXPECT_TRUE(contains(QColor(0, 0, 255), 0));
    EXPECT_FALSE(contains(QColor(0, 255, 0), 0));
    EXPECT_TRUE(contains(QColor(0, 255, 0), 1));
    box.SetColorFontHighlightDisabled(0x0000FF);
    // Once selected, the disabled row uses the highlight-disabled colour 0x0000FF, pure red, in
    // place of its green.
    box.SetSelected(1, true);
    image = box.viewport()->grab().toImage();
    EXPECT_TRUE(contains(QColor(255, 0, 0), 1));
    EXPECT_FALSE(contains(QColor(0, 255, 0), 1));
    // When the variable is set, a picture of the whole box is also saved into that directory; no
    // check depends on it.
    if (!qEnvironmentVariableIsEmpty("ZARNIC_SCREENSHOT_DIR"))
        box.grab().save(qEnvironmentVariable("ZARNIC_SCREENSHOT_DIR") + "/listbox.png");
}

TEST_F(VirtualListBoxTest, ScreenReadersReadTheCaptions)
{
    fill("AB");
    box.setAccessibleName("Order");
    box.show();
    QAccessibleInterface *list = QAccessible::queryAccessibleInterface(&box);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(fromQString(list->text(QAccessible::Name)), "Order");
    // The list exposes at least one accessible child per row, and the child at index 1 carries the
    // second caption.
    ASSERT_GE(list->childCount(), 2);
    EXPECT_EQ(fromQString(list->child(1)->text(QAccessible::Name)), "B");
}

} // namespace
