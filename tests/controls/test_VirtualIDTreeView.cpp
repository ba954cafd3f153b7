/*
 * Exercises the ID tree view, whose nodes carry an integer ID, a parent ID, a caption and a string
 * ID. A fixture builds a small tree, logs the deletion and rearranging callbacks, and reads the
 * structure back as (ID,parent) pairs in tree order, which most assertions compare. Helpers send
 * key presses and synthetic drag-enter and drop events to the viewport and find target rows by
 * caption. The tests cover adding, renumbering, selecting by ID, deleting with a veto, and the
 * rules for placing, nesting and refusing drops.
 */
#include "../common/RowPrinter.h"
#include "controls/VirtualIDTreeView.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QKeyEvent>
#include <QMimeData>

using namespace zarnic;

namespace {

using zarnic::testing::PrintTo;

// Renders the pairs as "(ID,parent)" in array order, so an empty tree gives an empty string.
std::string pairsText(const TIntIDParentArray &APairs)
{
    std::string text;
    for (const TIntIDParent &pair : APairs)
        text += "(" + std::to_string(pair.ID) + "," + std::to_string(pair.ParentID) + ")";
    return text;
}

// A(1) with the children B(2) and C(3), and D(4) at the top level.
class VirtualIDTreeViewTest : public ::testing::Test
{
protected:
    VirtualIDTreeViewTest()
    {
        tree.AddItem("A", 1, -1, "a");
        tree.AddItem("B", 2, 1, "b");
        tree.AddItem("C", 3, 1, "c");
        tree.AddItem("D", 4, -1, "d");
        tree.OnDeletionDone = [this](QObject *) { log += "deleted;"; };
        tree.OnRearrangingDone = [this](QObject *) { log += "moved;"; };
    }

    // GetIDParentArray fills the array in tree order, with each parent before its children, as the
    // expected strings show.
    std::string pairs() const
    {
        TIntIDParentArray arr;
        tree.GetIDParentArray(arr);
        return pairsText(arr);
    }

    void pressKey(int AKey)
    {
        QKeyEvent press(QEvent::KeyPress, AKey, Qt::NoModifier);
        QApplication::sendEvent(&tree, &press);
    }

    // Drops the selected node at a fraction of the target row's height (or below all rows).
    void dropOn(int32_t ATargetID, double AFraction)
    {
        // The view must be sized, shown and fully expanded for visualRect to give real rows; the
        // default point (10, 390) lies below all four rows in a view 400 pixels high.
        tree.resize(300, 400);
        tree.show();
        tree.expandAll();
        QPoint pos(10, 390);
        if (ATargetID >= 0) {
            const QModelIndex target = indexOf(ATargetID);
            const QRect rect = tree.visualRect(target);
            // AFraction picks a height within the row, for example 0.1 near its top edge and 0.9
            // near its bottom, and that height decides between before, onto and after.
            pos = QPoint(rect.left() + 5, rect.top() + int(rect.height() * AFraction));
        }
        // The drag data comes from this view's own model for the current index, so the drop counts
        // as a move within this tree.
        std::unique_ptr<QMimeData> data(
            tree.model()->mimeData({tree.selectionModel()->currentIndex()}));
        sendDrop(pos, data.get());
    }

    // A drop reaches only the widget that accepted the drag's entry.
    void sendDrop(const QPoint &APos, const QMimeData *AData)
    {
        QDragEnterEvent enter(APos, Qt::MoveAction, AData, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(tree.viewport(), &enter);
        QDropEvent drop(APos, Qt::MoveAction, AData, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(tree.viewport(), &drop);
    }

    QModelIndex indexOf(int32_t AID) const
    {
        // Matches the node's caption exactly and recursively from the first top-level row, so
        // captions must be unique and the ID must exist; with no match, found.value(0) gives an
        // invalid index.
        const QModelIndexList found =
            tree.model()->match(tree.model()->index(0, 0), Qt::DisplayRole,
                                QString::fromStdString(tree.FindNodeByIntID(AID)->Caption), 1,
                                Qt::MatchExactly | Qt::MatchRecursive);
        return found.value(0);
    }

    TVirtualIDTreeView tree;
    std::string log;
};

TEST_F(VirtualIDTreeViewTest, PairsInTreeOrderAndRenumbering)
{
    EXPECT_EQ(pairs(), "(1,-1)(2,1)(3,1)(4,-1)");
    // Renumbering hands out consecutive IDs from 10 in tree order and rewrites the parent links to
    // match: A becomes 10, so B and C get parent 10.
    tree.RenumberIDs(10);
    EXPECT_EQ(pairs(), "(10,-1)(11,10)(12,10)(13,-1)");
    EXPECT_EQ(tree.FindNodeByIntID(12)->Caption, "C");
}

TEST_F(VirtualIDTreeViewTest, UnknownOrNoParentAddsAtTheTopLevel)
{
    // Parent 99 matches no node, so E lands at the top level as a third root next to A and D; the
    // last two arguments give Enabled false and Tag 7.
    TVirtualIDTreeNode *orphan = tree.AddItem("E", 5, 99, "e", false, 7);
    EXPECT_EQ(orphan->ParentIntID(), -1);
    EXPECT_EQ(orphan->Level(), 0);
    EXPECT_FALSE(orphan->Enabled);
    EXPECT_EQ(orphan->Tag, 7);
    EXPECT_EQ(tree.TopLevelCount(), 3);
    // The first node in tree order with the parent's ID takes the child.
    tree.AddItem("dup", 2, -1);
    tree.AddItem("F", 6, 2);
    // F follows B inside A rather than the later duplicate, and the duplicate ID 2 stays a
    // separate top-level node at the end.
    EXPECT_EQ(pairs(), "(1,-1)(2,1)(6,2)(3,1)(4,-1)(5,-1)(2,-1)");
    tree.Clear();
    EXPECT_EQ(pairs(), "");
}

TEST_F(VirtualIDTreeViewTest, SelectionByID)
{
    EXPECT_EQ(tree.SelectedItemIntID(), -1);
    std::string selected;
    tree.OnSelectItem = [&](QObject *, TVirtualIDTreeNode *ANode, int32_t AIntID,
                            int32_t AParentIntID, const std::string &AStrID) {
        selected +=
            ANode->Caption + std::to_string(AIntID) + std::to_string(AParentIntID) + AStrID + ";";
    };
    tree.SetSelectedItemIntID(3);
    EXPECT_EQ(tree.SelectedItemIntID(), 3);
    // Selecting a nested node expands its parent so the row can be shown.
    EXPECT_TRUE(tree.isExpanded(indexOf(1)));
    // An ID no node has keeps the selection.
    tree.SetSelectedItemIntID(42);
    EXPECT_EQ(tree.SelectedItemIntID(), 3);
    EXPECT_FALSE(tree.SelectItemByIntID(42, false));
    EXPECT_TRUE(tree.SelectItemByIntID(4, false));
    // Each entry joins caption, ID, parent ID and string ID: "C31c" is C with ID 3 under 1, and
    // "D4-1d" is the top-level D; the failed lookup of 42 adds nothing.
    EXPECT_EQ(selected, "C31c;D4-1d;");
}

TEST_F(VirtualIDTreeViewTest, DeletingWithTheDelKeyAndAVeto)
{
    std::string asked;
    bool allow = false;
    tree.OnDeleteItem = [&](QObject *, TVirtualIDTreeNode *, int32_t AIntID, int32_t AParent,
                            const std::string &AStrID, bool &ACanDelete) {
        asked += std::to_string(AIntID) + "/" + std::to_string(AParent) + "/" + AStrID + ";";
        ACanDelete = allow;
    };
    tree.SetSelectedItemIntID(1);
    pressKey(Qt::Key_Delete);
    // The handler gets the ID, parent ID and string ID; its refusal leaves both the tree and the
    // deletion log untouched.
    EXPECT_EQ(asked, "1/-1/a;");
    EXPECT_EQ(log, "");
    EXPECT_EQ(pairs(), "(1,-1)(2,1)(3,1)(4,-1)");

    tree.SetAllowDelKey(false);
    allow = true;
    pressKey(Qt::Key_Delete);
    // With the Delete key turned off the handler is not asked at all, even though it would now
    // allow the deletion.
    EXPECT_EQ(asked, "1/-1/a;");

    tree.SetAllowDelKey(true);
    pressKey(Qt::Key_Delete);
    // The node goes with its children.
    EXPECT_EQ(pairs(), "(4,-1)");
    EXPECT_EQ(log, "deleted;");
}

// One drag: the moved node, the target row, the height fraction within that row, the nesting limit
// given to SetMaxDropLevel, the pairs expected afterwards, and whether the rearranging callback
// fires.
struct DropCase
{
    std::string tag;
    int32_t moved;
    int32_t target; // -1: below every row
    double fraction;
    int32_t maxDropLevel;
    std::string expected;
    bool fires;
};

class VirtualIDTreeDropTest : public VirtualIDTreeViewTest,
                              public ::testing::WithParamInterface<DropCase>
{
};

TEST_P(VirtualIDTreeDropTest, DropPlacesTheSelectedNode)
{
    const DropCase &c = GetParam();
    tree.SetMaxDropLevel(c.maxDropLevel);
    tree.SetSelectedItemIntID(c.moved);
    dropOn(c.target, c.fraction);
    EXPECT_EQ(pairs(), c.expected);
    EXPECT_EQ(log, c.fires ? "moved;" : "");
    // In every case the moved node stays selected, whether it moved or not.
    EXPECT_EQ(tree.SelectedItemIntID(), c.moved);
}

// With no limit (-1) a row splits into thirds: the top third places before, the middle makes a
// child and the bottom places after. With limit 0 there is no nesting: 0.45 places D before A and
// 0.55 places B after D. Limit 2 lets D become a child at level 2 under B, while limit 1 turns the
// same drop into a place after B. Dropping a node onto itself or anywhere in its own subtree
// changes nothing and fires nothing.
INSTANTIATE_TEST_SUITE_P(
    Drops, VirtualIDTreeDropTest,
    ::testing::Values(
        DropCase{"TopThirdBefore", 4, 2, 0.1, -1, "(1,-1)(4,1)(2,1)(3,1)", true},
        DropCase{"MiddleThirdChild", 4, 2, 0.5, -1, "(1,-1)(2,1)(4,2)(3,1)", true},
        DropCase{"BottomThirdAfter", 4, 2, 0.9, -1, "(1,-1)(2,1)(4,1)(3,1)", true},
        DropCase{"BelowAllRows", 2, -1, 0, -1, "(1,-1)(3,1)(4,-1)(2,-1)", true},
        DropCase{"WithChildren", 1, 4, 0.5, -1, "(4,-1)(1,4)(2,1)(3,1)", true},
        DropCase{"NoNestingUpperHalf", 4, 1, 0.45, 0, "(4,-1)(1,-1)(2,1)(3,1)", true},
        DropCase{"NoNestingLowerHalf", 2, 4, 0.55, 0, "(1,-1)(3,1)(4,-1)(2,-1)", true},
        DropCase{"NestingBelowTheLevel", 4, 2, 0.5, 2, "(1,-1)(2,1)(4,2)(3,1)", true},
        DropCase{"AtTheMaxLevelNoChild", 4, 2, 0.5, 1, "(1,-1)(2,1)(4,1)(3,1)", true},
        DropCase{"OntoItself", 2, 2, 0.5, -1, "(1,-1)(2,1)(3,1)(4,-1)", false},
        DropCase{"OntoOwnDescendant", 1, 3, 0.5, -1, "(1,-1)(2,1)(3,1)(4,-1)", false},
        DropCase{"BeforeOwnDescendant", 1, 2, 0.1, -1, "(1,-1)(2,1)(3,1)(4,-1)", false}),
    [](const auto &info) { return info.param.tag; });

TEST_F(VirtualIDTreeViewTest, DropsFromElsewhereOrWhenNotAllowedAreIgnored)
{
    tree.SetSelectedItemIntID(4);
    // With rearranging turned off the drop changes nothing and fires no callback.
    tree.SetAllowItemRearranging(false);
    dropOn(2, 0.5);
    EXPECT_EQ(log, "");

    tree.SetAllowItemRearranging(true);
    TVirtualIDTreeView other;
    other.AddItem("X", 1, -1);
    // Data made by another tree's model is refused even with rearranging on.
    std::unique_ptr<QMimeData> foreign(other.model()->mimeData({other.model()->index(0, 0)}));
    sendDrop(tree.visualRect(indexOf(2)).center(), foreign.get());
    EXPECT_EQ(log, "");
    EXPECT_EQ(pairs(), "(1,-1)(2,1)(3,1)(4,-1)");
}

TEST_F(VirtualIDTreeViewTest, DrawsCaptionsInTheirColours)
{
    // The test only looks for some strongly red and some strongly blue pixel in the grab, not for
    // which row carries which colour.
    tree.FindNodeByIntID(4)->Enabled = false;
    tree.SetColorDisabled(0x0000FF);
    tree.SetColorEnabled(0xFF0000);
    tree.resize(200, 150);
    tree.show();
    const QImage image = tree.viewport()->grab().toImage();
    bool red = false;
    bool blue = false;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            red = red || (c.red() > 200 && c.green() < 60 && c.blue() < 60);
            blue = blue || (c.blue() > 200 && c.red() < 60 && c.green() < 60);
        }
    }
    EXPECT_TRUE(red);
    EXPECT_TRUE(blue);
}

} // namespace
