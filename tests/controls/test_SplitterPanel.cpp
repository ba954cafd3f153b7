/*
 * Tests for TSplitterPanel, which places two sides with a 5-pixel bar between them and keeps the
 * split either proportional, fixed to one side's extent, or at a middle or third position as the
 * panel is resized. Each test drives the panel only through its public setters, resizes and bar
 * events, then reads side and bar geometry back. Positions follow one rule throughout: side A's
 * extent is round(ratio × extent − 2.5), so the ratio is measured at the bar's centre, and it is
 * clamped to each side's minimum.
 */
#include "controls/SplitterPanel.h"
#include "../common/RowPrinter.h"

#include <gtest/gtest.h>

namespace zarnic {
namespace {

using zarnic::testing::PrintTo;

// Shown, so that resizes reach the panel at once as they do in a window.
class SplitterPanelTest : public ::testing::Test
{
protected:
    void SetUp() override { m_panel.show(); }
    TSplitterPanel m_panel;
};

// At the default 200 × 200, side A is 98 wide, the bar covers 98 to 102 and side B takes the
// remaining 97. Reading the ratio back at the bar's centre gives (98 + 2.5) / 200 = 0.5025, and
// only indices 0 and 1 hold sides.
TEST_F(SplitterPanelTest, NewPanelStartsAtPosition98)
{
    EXPECT_EQ(m_panel.size(), QSize(200, 200));
    ASSERT_NE(m_panel.Splitter(), nullptr);
    EXPECT_EQ(m_panel.GetSide(0)->width(), 98);
    EXPECT_EQ(m_panel.Splitter()->geometry(), QRect(98, 0, 5, 200));
    EXPECT_EQ(m_panel.GetSide(1)->geometry(), QRect(103, 0, 97, 200));
    EXPECT_DOUBLE_EQ(m_panel.Ratio(), (98 + 2.5) / 200);
    EXPECT_EQ(m_panel.GetSide(2), nullptr);
}

// The stored ratio 5000 on 1000 pixels: round(500 - 2.5) = 498 (halves to even), read back as
// (498 + 2.5) / 1000.
TEST_F(SplitterPanelTest, RatioIntegerOnAThousandPixels)
{
    m_panel.resize(1000, 300);
    EXPECT_TRUE(m_panel.SetSplitterRatioInt(5000));
    EXPECT_EQ(m_panel.GetSide(0)->width(), 498);
    EXPECT_EQ(m_panel.Splitter()->x(), 498);
    EXPECT_EQ(m_panel.GetSide(1)->width(), 1000 - 498 - 5);
    EXPECT_EQ(m_panel.SplitterPosition(), 498);
    // The integer form is the ratio times 10000, so the bar centre at 500.5 of 1000 reads back as
    // 5005 rather than the 5000 that was set.
    EXPECT_EQ(m_panel.GetSplitterRatioInt(), 5005);
}

TEST_F(SplitterPanelTest, RatiosOutsideTheRangeChangeNothing)
{
    m_panel.resize(1000, 300);
    m_panel.SetSplitterRatioInt(5000);
    // Accepted ratios run from 0 up to but not including 1, and a rejected one leaves side A at
    // the 498 set above.
    EXPECT_FALSE(m_panel.SetSplitterRatio(1));
    EXPECT_FALSE(m_panel.SetSplitterRatio(-0.1));
    EXPECT_EQ(m_panel.GetSide(0)->width(), 498);
    // Ratio 0 asks for round(0 − 2.5), which is below side A's minimum, so the position is clamped
    // up to 50.
    EXPECT_TRUE(m_panel.SetSplitterRatio(0));
    EXPECT_EQ(m_panel.GetSide(0)->width(), 50); // side A's minimum
}

TEST_F(SplitterPanelTest, ProportionalSplitKeepsItsPlace)
{
    m_panel.resize(1000, 300);
    m_panel.SetSplitterRatio(0.25);
    m_panel.resize(2000, 300);
    // Proportional mode re-derives the position from the stored ratio on each resize, so doubling
    // the width keeps the bar near a quarter.
    EXPECT_NEAR(m_panel.GetSplitterRatio(), 0.25, 0.001);
}

struct FixedRow
{
    const char *Tag;
    TSplitterPanelResizeBehavior Behavior;
    int32_t Side;
};

class SplitterPanelFixedSide : public ::testing::TestWithParam<FixedRow>
{
};

TEST_P(SplitterPanelFixedSide, FixedSideKeepsItsExtentOnResize)
{
    const FixedRow &row = GetParam();
    TSplitterPanel panel;
    panel.show();
    panel.resize(1000, 300);
    panel.SetSplitterPosition(300);
    panel.SetResizeBehavior(row.Behavior);
    // With the bar at 300 of 1000, side A keeps 300 and side B keeps 1000 − 300 − 5 = 695. The
    // other side absorbs every change, for example side A becomes 900 − 5 − 695 = 200 when side B
    // is fixed.
    const int32_t kept = panel.GetSide(row.Side)->width();
    for (int32_t width : {1400, 900, 1000}) {
        panel.resize(width, 300);
        EXPECT_EQ(panel.GetSide(row.Side)->width(), kept) << width;
        EXPECT_EQ(panel.GetSide(0)->width() + 5 + panel.GetSide(1)->width(), width);
    }
}

INSTANTIATE_TEST_SUITE_P(SplitterPanel, SplitterPanelFixedSide,
                         ::testing::Values(FixedRow{"sideA", rbFixedSideA, 0},
                                           FixedRow{"sideB", rbFixedSideB, 1}),
                         [](const auto &AInfo) { return std::string(AInfo.param.Tag); });

TEST_F(SplitterPanelTest, MiddleAndThirdsFollowTheExtent)
{
    m_panel.resize(905, 100);
    m_panel.SetResizeBehavior(rbThirdOne);
    // 905 / 3 = 301.67, and subtracting half the bar gives 299.17, which rounds to 299.
    EXPECT_EQ(m_panel.SplitterPosition(), 299); // round(301.67 - 2.5)
    m_panel.SetResizeBehavior(rbMiddle);
    // 905 / 2 − 2.5 = 450, and after the resize to 605 the middle follows the extent: 302.5 − 2.5
    // = 300.
    EXPECT_EQ(m_panel.SplitterPosition(), 450);
    m_panel.resize(605, 100);
    EXPECT_EQ(m_panel.SplitterPosition(), 300);
}

TEST_F(SplitterPanelTest, TooSmallForBothMinimumsIsNotReLaidOut)
{
    m_panel.resize(1000, 100);
    m_panel.SetSplitterPosition(600);
    m_panel.GetSide(0)->setMinimumWidth(400);
    m_panel.GetSide(1)->setMinimumWidth(400);
    // Both minimums plus the bar need 805 pixels, more than 700, so the resize leaves the old
    // layout in place instead of breaking a minimum.
    m_panel.resize(700, 100);
    EXPECT_EQ(m_panel.GetSide(0)->width(), 600);
}

TEST_F(SplitterPanelTest, DraggingHoldsTheSplitAgainstResizes)
{
    m_panel.resize(1000, 100);
    m_panel.SetSplitterPosition(400);
    TSplitterBar *bar = m_panel.Splitter();
    bar->OnCanResize();
    bar->OnDrag(100);
    EXPECT_TRUE(m_panel.Dragging());
    // OnCanResize starts a drag, and OnDrag moves the bar by the given delta from 400 to 500.
    EXPECT_EQ(m_panel.GetSide(0)->width(), 500);
    m_panel.resize(1200, 100);
    // A resize during a drag leaves side A where the drag put it.
    EXPECT_EQ(m_panel.GetSide(0)->width(), 500);
    bar->OnMoved();
    EXPECT_FALSE(m_panel.Dragging());
    // Ending the drag stores a new ratio from the bar centre against the current width: 502.5 /
    // 1200.
    EXPECT_DOUBLE_EQ(m_panel.Ratio(), 502.5 / 1200);
    bar->OnCanResize();
    bar->OnDrag(-2000); // stops at side A's minimum
    bar->OnMoved();
    EXPECT_EQ(m_panel.GetSide(0)->width(), 50);
}

// Without a bar, SetSplitterRatio reports failure, but the ratio is still kept as pending for when
// the bar exists.
TEST(SplitterPanel, RatioBeforeTheBarWithFixedSideBecomesTheFixedExtent)
{
    TSplitterPanelBase panel; // no sides, no bar yet
    panel.SetResizeBehavior(rbFixedSideA);
    EXPECT_FALSE(panel.SetSplitterRatio(0.4));
    EXPECT_DOUBLE_EQ(panel.PendingRatio(), 0.4);
}

// A ratio restored before the panel is shown waits for the panel's real extent instead of being
// clamped against the default 200 pixels.
struct EarlyRatioCase
{
    const char *tag;
    TSplitterPanelResizeBehavior behavior;
    double ratio;
    int width;
    int sideA;
};

class SplitterPanelEarlyRatio : public ::testing::TestWithParam<EarlyRatioCase>
{
};

TEST_P(SplitterPanelEarlyRatio, IsKeptUntilThePanelHasItsSize)
{
    const EarlyRatioCase &c = GetParam();
    TSplitterPanel panel;
    panel.SetResizeBehavior(c.behavior);
    EXPECT_TRUE(panel.SetSplitterRatio(c.ratio));
    // Before the panel is shown, the integer ratio reports the requested value rather than one
    // derived from the default 200 pixels.
    EXPECT_EQ(panel.GetSplitterRatioInt(), static_cast<int32_t>(c.ratio * 10000));
    panel.resize(c.width, 300);
    panel.show();
    EXPECT_EQ(panel.GetSide(0)->width(), c.sideA);
    EXPECT_EQ(panel.Splitter()->x(), c.sideA);
    // Once the panel has its real size, the pending ratio is applied and reset to −1.
    EXPECT_EQ(panel.PendingRatio(), -1);
}

INSTANTIATE_TEST_SUITE_P(
    SplitterPanel, SplitterPanelEarlyRatio,
    // round(0.1 * 1000 - 2.5) = 98; round((805 - 5) * 0.25) = 200.
    ::testing::Values(EarlyRatioCase{"Proportional", rbProportional, 0.1, 1000, 98},
                      EarlyRatioCase{"FixedSideA", rbFixedSideA, 0.25, 805, 200}),
    [](const auto &info) { return std::string(info.param.tag); });

TEST_F(SplitterPanelTest, VerticalSplitUsesHeights)
{
    m_panel.resize(300, 1000);
    m_panel.SetSplitterOrientation(soVertical);
    m_panel.SetSplitterRatioInt(5000);
    // In vertical orientation the ratio applies to heights, while side A keeps the full 300-pixel
    // width.
    EXPECT_EQ(m_panel.GetSide(0)->height(), 498);
    EXPECT_EQ(m_panel.GetSide(0)->width(), 300);
    EXPECT_EQ(m_panel.Splitter()->geometry(), QRect(0, 498, 300, 5));
}

TEST_F(SplitterPanelTest, ReplacedSideIsRegisteredAndAThirdIsNot)
{
    delete m_panel.GetSide(1);
    // Deleting a side clears its slot, and a new side parented to the panel fills it; a side
    // created when both slots are full is not registered.
    EXPECT_EQ(m_panel.GetSide(1), nullptr);
    auto *side = new TSplitterPanelSide(&m_panel);
    EXPECT_EQ(m_panel.GetSide(1), side);
    auto *third = new TSplitterPanelSide(&m_panel);
    EXPECT_NE(m_panel.GetSide(0), third);
    EXPECT_NE(m_panel.GetSide(1), third);
}

} // namespace
} // namespace zarnic
