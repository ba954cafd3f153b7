/*
 * Tests TTabbedLabel, a tab strip that lays tabs out from caption widths or a fixed tab width,
 * finds the tab under an x position, draws optional tab rectangles and reports clicks and keys
 * through OnTabClick. Hit tests use fixed widths so the results do not depend on font measures,
 * while the edge test computes its expected values from the strip's own font.
 */
#include "controls/TabbedLabel.h"
#include "../common/RowPrinter.h"

#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QTest>

using namespace zarnic;

namespace {

using zarnic::testing::PrintTo;

// Fixed-width tabs keep the hit tests free of font measures.
struct HitCase
{
    const char *tag;
    int32_t startPosition;
    int32_t x;
    int32_t expected;
};

class TabbedLabelHits : public ::testing::TestWithParam<HitCase>
{
};

} // namespace

TEST_P(TabbedLabelHits, FindsTabUnderX)
{
    TTabbedLabel strip;
    strip.SetFixedTabWidth(50);
    strip.SetTabStartPosition(GetParam().startPosition);
    strip.SetTabs({"One", "Two", "Three"});
    EXPECT_EQ(strip.TabAtX(GetParam().x), GetParam().expected);
}

// With 50-pixel tabs, tab i covers start + 50i through start + 50i + 49, and anything before the
// start or past the last tab gives −1.
INSTANTIATE_TEST_SUITE_P(
    Table, TabbedLabelHits,
    ::testing::Values(HitCase{"FirstPixel", 0, 0, 0}, HitCase{"LastPixelOfFirst", 0, 49, 0},
                      HitCase{"SecondStarts", 0, 50, 1}, HitCase{"Third", 0, 149, 2},
                      HitCase{"Beyond", 0, 150, -1}, HitCase{"LeftOfStart", 20, 19, -1},
                      HitCase{"AtStart", 20, 20, 0}, HitCase{"ShiftedThird", 20, 169, 2},
                      HitCase{"ShiftedBeyond", 20, 170, -1}, HitCase{"Negative", 0, -1, -1}),
    [](const auto &AInfo) { return std::string(AInfo.param.tag); });

TEST(TabbedLabel, EdgesFollowCaptionsAndSpacing)
{
    TTabbedLabel strip;
    strip.SetTabs({"Alpha", "Be"});
    const QFontMetrics normal(strip.font());
    QFont boldFont = strip.font();
    boldFont.setBold(true);
    const int a = normal.horizontalAdvance("Alpha");
    const int b = normal.horizontalAdvance("Be");
    // The first tab is its caption plus 15 pixels, and each later tab adds 15 pixels on both sides
    // of its caption.
    EXPECT_EQ(strip.TabRightEdges(), (TIntArray{a + 15, a + 15 + 15 + b + 15}));
    EXPECT_EQ(strip.FirstTabLeft(), 0);

    strip.SetTabSpacingSidewards(true);
    // Sidewards spacing also puts 15 pixels before the first caption.
    EXPECT_EQ(strip.TabRightEdges()[0], 15 + a + 15);

    strip.SetTabSpacingSidewards(false);
    strip.SetCaption("Pages");
    const int caption = QFontMetrics(boldFont).horizontalAdvance("Pages");
    // The strip's caption is measured in bold and pushes the first tab right by its width; the
    // pixel just before that belongs to no tab.
    EXPECT_EQ(strip.FirstTabLeft(), caption);
    EXPECT_EQ(strip.TabAtX(caption - 1), -1) << "the caption is no tab";
    EXPECT_EQ(strip.TabAtX(caption), 0);
    EXPECT_EQ(strip.TabRightEdges()[0], caption + 15 + a + 15);
    EXPECT_EQ(strip.sizeHint().width(), strip.LastTabRight());
}

TEST(TabbedLabel, ClickReportsTabBeforeSelectingIt)
{
    TTabbedLabel strip;
    strip.SetFixedTabWidth(40);
    // An empty strip has index −1, and the index becomes 0 once tabs are set.
    EXPECT_EQ(strip.TabIndex(), -1);
    strip.SetTabs({"Only"});
    EXPECT_EQ(strip.TabIndex(), 0);
    std::vector<std::pair<int32_t, int32_t>> clicks;
    strip.OnTabClick = [&](QObject *ASender, int32_t ATab) {
        EXPECT_EQ(ASender, &strip);
        // OnTabClick runs before the selection changes, so each entry pairs the clicked tab with
        // the index still selected.
        clicks.emplace_back(ATab, strip.TabIndex());
    };
    QTest::mouseClick(&strip, Qt::LeftButton, {}, QPoint(10, 5));
    // Setting caption 2 grows the list to three tabs, leaving tab 1 with an empty caption.
    strip.SetTabCaption(2, "Third");
    QTest::mouseClick(&strip, Qt::LeftButton, {}, QPoint(90, 5));
    // With 40-pixel tabs, x = 90 is tab 2, while x = 200 lies past the last tab and reports
    // nothing.
    QTest::mouseClick(&strip, Qt::LeftButton, {}, QPoint(200, 5));
    EXPECT_EQ(clicks, (std::vector<std::pair<int32_t, int32_t>>{{0, 0}, {2, 0}}));
    EXPECT_EQ(strip.TabIndex(), 2);
}

TEST(TabbedLabel, SetTabCaptionGrowsTheList)
{
    TTabbedLabel strip;
    strip.SetTabCaption(-1, "none");
    EXPECT_EQ(strip.TabCount(), 0);
    strip.SetTabCaption(3, "Four");
    EXPECT_EQ(strip.Tabs(), (TStrArray{"", "", "", "Four"}));
    strip.SetTabCaption(1, "Two");
    EXPECT_EQ(strip.Tabs(), (TStrArray{"", "Two", "", "Four"}));
}

TEST(TabbedLabel, RectsLeaveTheSelectedTabOpenAtTheBottom)
{
    TTabbedLabel strip;
    strip.resize(200, 24);
    strip.SetFixedTabWidth(50);
    strip.SetDrawTabRects(true);
    strip.SetTabBorderColor(ColorFromRGB(255, 0, 0));
    strip.SetTabs({"A", "B", "C"});
    strip.SetTabIndex(1);
    const QImage image = strip.grab().toImage();
    const QColor red(255, 0, 0);
    // The bottom line runs under the unselected tabs and is left open under the selected one at x
    // = 75.
    EXPECT_EQ(image.pixelColor(25, 23), red);
    EXPECT_NE(image.pixelColor(75, 23), red);
    EXPECT_EQ(image.pixelColor(125, 23), red);
    EXPECT_EQ(image.pixelColor(175, 23), red) << "the line runs on to the right edge";
    EXPECT_EQ(image.pixelColor(75, 0), red);
}

TEST(TabbedLabel, KeysChooseTabs)
{
    TTabbedLabel strip;
    strip.SetTabs({"A", "B", "C"});
    std::vector<int32_t> clicks;
    strip.OnTabClick = [&](QObject *, int32_t ATab) { clicks.push_back(ATab); };
    QTest::keyClick(&strip, Qt::Key_Right);
    QTest::keyClick(&strip, Qt::Key_End);
    // Right on the last tab reports nothing, so only three clicks are recorded.
    QTest::keyClick(&strip, Qt::Key_Right);
    QTest::keyClick(&strip, Qt::Key_Home);
    EXPECT_EQ(clicks, (std::vector<int32_t>{1, 2, 0}));
    EXPECT_EQ(strip.TabIndex(), 0);
}
