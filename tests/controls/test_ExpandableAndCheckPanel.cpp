/*
 * Checks the drag-to-resize and plus-corner handling of TExpandablePanel, and how TCheckPanel ties
 * its caption check box, arrow and header to its open state. Mouse input is simulated with QTest;
 * the check-panel tests show the widget so that page visibility can be read.
 */
#include "controls/CheckPanel.h"
#include "controls/ExpandablePanel.h"

#include "controls/ImageCheckBox.h"
#include "controls/MultiLineButtons.h"
#include "controls/RawPanel.h"

#include <gtest/gtest.h>

#include <QTest>

namespace zarnic {
namespace {

TEST(ExpandablePanel, DragAtTheBottomEdgeChangesTheHeight)
{
    TExpandablePanel panel;
    panel.resize(150, 150);
    // A press 5 pixels above the bottom of a 150-high panel lands in the resize area, and moving
    // 30 pixels down gives 150 + 30 = 180.
    QTest::mousePress(&panel, Qt::LeftButton, {}, QPoint(50, 145));
    QTest::mouseMove(&panel, QPoint(50, 175));
    EXPECT_EQ(panel.height(), 180);
    QTest::mouseRelease(&panel, Qt::LeftButton, {}, QPoint(50, 175));
    EXPECT_FALSE(panel.IsDragging());
}

TEST(ExpandablePanel, NoResizeAreaNeverDrags)
{
    TExpandablePanel panel;
    // With a zero-height resize area, even the last row (y 149 of the 150 used here) starts no
    // drag.
    panel.ResizeAreaBottom = 0;
    QTest::mousePress(&panel, Qt::LeftButton, {}, QPoint(50, 149));
    EXPECT_FALSE(panel.IsDragging());
}

TEST(ExpandablePanel, PlusCornerClicksAndStartsNoDrag)
{
    TExpandablePanel panel;
    panel.SetShowButtonPlus(true);
    int clicks = 0;
    panel.OnButtonPlusClick = [&clicks](QObject *) { ++clicks; };
    // Point (145,145) hits the plus corner, which counts a click and starts no drag. Point
    // (100,145) is on the same bottom strip but away from the corner, so it drags instead.
    QTest::mousePress(&panel, Qt::LeftButton, {}, QPoint(145, 145));
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(panel.IsDragging());
    QTest::mousePress(&panel, Qt::LeftButton, {}, QPoint(100, 145));
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(panel.IsDragging());
}

TEST(CheckPanel, CheckingTheCaptionOpensThePage)
{
    TCheckPanel panel;
    panel.show();
    panel.SetOpen(false);
    int changes = 0;
    panel.OnChange = [&changes](QObject *) { ++changes; };
    // One click both sets Checked and opens the page. Clicking again unchecks and closes it,
    // adding two more changes for a total of four.
    panel.CaptionCheckBox()->click();
    EXPECT_TRUE(panel.Checked());
    EXPECT_TRUE(panel.Open());
    EXPECT_TRUE(panel.GetTab()->isVisible());
    EXPECT_TRUE(panel.Arrow()->Checked());
    EXPECT_EQ(changes, 2) << "one for opening, one for the check";
    panel.CaptionCheckBox()->click();
    EXPECT_FALSE(panel.Open());
    EXPECT_FALSE(panel.GetTab()->isVisible());
    EXPECT_EQ(changes, 4);
}

TEST(CheckPanel, TheArrowAndTheHeaderOpenAndCloseWithoutChecking)
{
    TCheckPanel panel;
    panel.show();
    // A fresh panel starts open, since clicking the arrow closes it. Neither the arrow nor the
    // header changes Checked.
    QTest::mouseClick(panel.Arrow(), Qt::LeftButton);
    EXPECT_FALSE(panel.Open());
    EXPECT_FALSE(panel.Checked());
    QTest::mouseClick(panel.Header(), Qt::LeftButton, {}, QPoint(1, 1));
    EXPECT_TRUE(panel.Open());
    panel.SetCaption("Group");
    EXPECT_EQ(panel.CaptionCheckBox()->Caption(), "Group");
}

} // namespace
} // namespace zarnic
