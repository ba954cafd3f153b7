/*
 * Tests the text-fitting helpers that shorten text at the end or in the middle, wrap it into lines
 * and measure it, plus TMultiLabel's three-caption layout and TPaddingButton's sizing. Expected
 * values are built from the same QFontMetrics the code under test receives, so the tests hold for
 * any default font.
 */
#include "controls/MultiLabel.h"
#include "controls/PaddingButton.h"
#include "controls/TextFitting.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFontMetrics>

namespace zarnic {
namespace {

class TextFitting : public ::testing::Test
{
protected:
    int width(const std::string &t) const
    {
        return m_canvas.horizontalAdvance(QString::fromStdString(t));
    }
    // Widths are measured with the application font, which is the same canvas passed to the
    // helpers.
    QFontMetrics m_canvas{QApplication::font()};
};

TEST_F(TextFitting, ShortenRightKeepsOnlyTextsNarrowerThanTheMaximum)
{
    const std::string text = "Settings and profiles";
    // Text is kept only when it is strictly narrower than the maximum, so a maximum equal to its
    // width already cuts it.
    EXPECT_EQ(ShortenTextRight(text, width(text) + 1, m_canvas, "..."), text);
    const std::string cut = ShortenTextRight(text, width(text), m_canvas, "...");
    EXPECT_NE(cut, text);
    EXPECT_EQ(cut.substr(cut.size() - 3), "...");
    EXPECT_LE(width(cut), width(text));
}

TEST_F(TextFitting, ShortenRightTakesTheLongestFittingStartAndTrimsIt)
{
    const std::string text = "alpha beta gamma";
    const int max = width("alpha...");
    const std::string cut = ShortenTextRight(text, max, m_canvas, "...");
    // The longest start that fits is "alpha ", and its trailing blank is trimmed before the
    // ellipsis is added.
    EXPECT_EQ(cut, "alpha...");
    // "alpha " trimmed gives the same; one more character would not fit.
    EXPECT_GT(width("alpha b..."), max);
}

TEST_F(TextFitting, ShortenRightGivesTheShortestTryWhenNothingFits)
{
    // When nothing fits, the result is the shortest try: one character plus the ellipsis.
    EXPECT_EQ(ShortenTextRight("abcdef", 1, m_canvas, "..."), "a...");
    // On UTF-8 input the shortest try still keeps a whole first character before the ellipsis.
    EXPECT_EQ(ShortenTextRight("\xC3\xA4\xC3\xB6\xC3\xBC", 1, m_canvas, "~"), "\xC3\xA4~");
}

TEST_F(TextFitting, ShortenMiddleKeepsStartAndEnd)
{
    const std::string path = "/home/user/Documents/Reports/2026/summary.txt";
    const int max = width(path) / 2;
    const std::string cut = ShortenTextMiddle(path, max, m_canvas, "...");
    EXPECT_LE(width(cut), max);
    const size_t dots = cut.find("...");
    ASSERT_NE(dots, std::string::npos);
    EXPECT_EQ(path.compare(0, dots, cut, 0, dots), 0);
    const std::string tail = cut.substr(dots + 3);
    EXPECT_EQ(path.substr(path.size() - tail.size()), tail);
    // Start and end keep the same number of bytes, and at 1 pixel the shortest middle cut keeps
    // one character at each end.
    EXPECT_EQ(dots, tail.size());
    EXPECT_EQ(ShortenTextMiddle("abcdefgh", 1, m_canvas, "..."), "a...h");
}

TEST_F(TextFitting, WrapFillsLinesGreedily)
{
    const int max = width("one two");
    EXPECT_EQ(WrapTextToWidth("one two three four", max, m_canvas),
              (TStrArray{"one two", "three", "four"}));
    // Empty input gives no lines at all.
    EXPECT_EQ(WrapTextToWidth("", max, m_canvas), TStrArray{});
    // A word wider than the line gets a line of its own and is not split.
    EXPECT_EQ(WrapTextToWidth("extraordinarily a", width("extra"), m_canvas),
              (TStrArray{"extraordinarily", "a"}));
    // Two blanks make an empty word, which adds one blank.
    EXPECT_EQ(WrapTextToWidth("a  b", width("a  b"), m_canvas), TStrArray{"a  b"});
    // The extra blank stays at the end of the first line instead of starting the next one.
    EXPECT_EQ(WrapTextToWidth("a  b", width("a "), m_canvas), (TStrArray{"a ", "b"}));
}

TEST_F(TextFitting, WidthInFontFollowsTheFont)
{
    QFont big = QApplication::font();
    big.setPointSize(40);
    EXPECT_GT(GetTextWidthInFont(big, "Wide"), width("Wide"));
    // Measuring in the application font matches the fixture's metrics exactly.
    EXPECT_EQ(GetTextWidthInFont(QApplication::font(), "Wide"), width("Wide"));
}

class MultiLabelLayout : public TextFitting
{
protected:
    void SetUp() override
    {
        m_label.setFont(QApplication::font());
        m_label.resize(100, 25);
    }
    TMultiLabel m_label;
};

TEST_F(MultiLabelLayout, NarrowSidesBesideAWideCentreShowDotsOnly)
{
    // A centre text about 60 pixels wide leaves 100 / 2 - 30 - 10 = 10 pixels per side.
    std::string center = "M";
    // The centre is grown from "M" with narrow letters until it reaches 60 pixels, and the assert
    // below bounds it at 66.
    while (width(center) < 60)
        center += "i";
    ASSERT_LE(width(center), 66);
    m_label.SetCaptionCenter(center);
    m_label.SetCaptionLeft("left side");
    m_label.SetCaptionRight("right side");
    m_label.SetWordWrapLeft(mwtDotsRight);
    m_label.SetWordWrapRight(mwtMinimizeFileName);
    const auto layout = m_label.ComputeLayout();
    EXPECT_EQ(layout.Start.Text, "...");
    EXPECT_EQ(layout.End.Text, "...");
    // Each side text, shortened to dots only, is pushed against its edge, so the right one starts
    // at 100 minus the width of "...".
    EXPECT_EQ(layout.End.X, 100 - width("..."));
    EXPECT_EQ(layout.Center.Text, center);
    EXPECT_EQ(layout.Center.X, (100 - width(center)) / 2);
}

TEST_F(MultiLabelLayout, HideOthersLeavesOnlyTheShortenedStartText)
{
    m_label.resize(150, 25);
    const std::string left = "a left text that is far too long for the label";
    m_label.SetCaptionLeft(left);
    m_label.SetCaptionRight("and a right one");
    m_label.SetWordWrapLeft(mwtDotsRightAndHideOthers);
    ASSERT_GT(width(left), 150);
    const auto layout = m_label.ComputeLayout();
    EXPECT_TRUE(layout.End.Text.empty());
    EXPECT_TRUE(layout.Center.Text.empty());
    EXPECT_EQ(layout.Start.X, 0);
    // The start text is shortened to fit within the width minus the 10 pixels of spacing, and the
    // other captions are emptied.
    EXPECT_LE(width(layout.Start.Text), 150 - 10);
    EXPECT_EQ(layout.Start.Text.substr(layout.Start.Text.size() - 3), "...");
}

TEST_F(MultiLabelLayout, RightToLeftDrawsTheLeftCaptionAtTheRightEdge)
{
    m_label.resize(300, 25);
    m_label.SetCaptionLeft("first");
    m_label.SetCaptionRight("second");
    m_label.SetCaptionCenter("");
    m_label.setLayoutDirection(Qt::RightToLeft);
    const auto layout = m_label.ComputeLayout();
    // In right-to-left direction the right caption becomes the start text at x = 0, and the left
    // caption is placed at the right edge.
    EXPECT_EQ(layout.Start.Text, "second");
    EXPECT_EQ(layout.Start.X, 0);
    EXPECT_EQ(layout.End.Text, "first");
    EXPECT_EQ(layout.End.X, 300 - width("first"));
}

TEST_F(MultiLabelLayout, MinimizedFileNameDropsFoldersFirst)
{
    m_label.resize(400, 25);
    m_label.SetCaptionCenter("");
    m_label.SetCaptionRight("");
    const std::string path = "/home/someone/a/rather/deep/folder/tree/file.txt";
    m_label.SetCaptionLeft(path);
    m_label.SetWordWrapLeft(mwtMinimizeFileName);
    // The width allows the shortened path plus the 10 pixels of spacing and one more pixel, just
    // enough for this form, in which the middle folders are replaced by "...".
    m_label.resize(width("/.../tree/file.txt") + 10 + 1, 25);
    EXPECT_EQ(m_label.ComputeLayout().Start.Text, "/.../tree/file.txt");
}

TEST(PaddingButton, SizesToCaptionPlusPadding)
{
    TPaddingButton button("Apply");
    const QFontMetrics canvas(button.font());
    const int captionWidth = canvas.horizontalAdvance("Apply");
    // The default padding adds 24 pixels across and 6 pixels down. Vertical padding 10 adds 20, so
    // the value applies to each side, and horizontal padding 0 still holds after the caption
    // changes.
    EXPECT_EQ(button.width(), captionWidth + 24);
    EXPECT_EQ(button.height(), canvas.height() + 6);
    button.SetPaddingHorizontal(0);
    EXPECT_EQ(button.width(), captionWidth);
    button.SetPaddingVertical(10);
    EXPECT_EQ(button.height(), canvas.height() + 20);
    button.SetCaption("Apply all");
    EXPECT_EQ(button.width(), canvas.horizontalAdvance("Apply all"));
}

} // namespace
} // namespace zarnic
