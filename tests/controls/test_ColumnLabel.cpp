/*
 * Checks the label that paints its caption as a table. Rows split on CR LF and cells on tab, and a
 * leading '#CLS#' marks a row whose cell spans the columns. Spanning cells do not widen a column,
 * and the preferred height counts rows. When formatting is on, codes such as bold and colour
 * change the painting. Screen readers get one text in which each row reads as its first cell, a
 * colon and the rest.
 */
#include "controls/ColumnLabel.h"

#include "platform/QtText.h"
#include "../common/RowPrinter.h"

#include <gtest/gtest.h>

#include <QAccessible>
#include <QImage>

using namespace zarnic;

namespace {

using zarnic::testing::PrintTo;

// Paints the label at 200 by 60 pixels onto a white image.
QImage rendered(TColumnLabel &ALabel)
{
    ALabel.resize(200, 60);
    QImage image(ALabel.size(), QImage::Format_RGB32);
    image.fill(Qt::white);
    ALabel.render(&image);
    return image;
}

// True if any pixel is strongly red with little green or blue.
bool hasDarkRed(const QImage &AImage)
{
    for (int y = 0; y < AImage.height(); ++y) {
        for (int x = 0; x < AImage.width(); ++x) {
            const QColor c = AImage.pixelColor(x, y);
            if (c.red() > 150 && c.green() < 40 && c.blue() < 40)
                return true;
        }
    }
    return false;
}

TEST(ColumnLabel, SpanningCellsDoNotWidenTheirColumn)
{
    TColumnLabel label;
    label.SetCaption("#CLS#Heading\r\na\tb");
    ASSERT_EQ(label.Cells().size(), 2u);
    EXPECT_EQ(label.Cells()[0], TStrArray{"Heading"});
    EXPECT_EQ(label.SpanMarks()[0], TBooleanArray{1});
    EXPECT_EQ(label.SpanMarks()[1], (TBooleanArray{0, 0}));
    const TIntArray lefts = label.ColumnLefts();
    ASSERT_EQ(lefts.size(), 2u);
    // The spanning heading is ignored, so the second column starts at the width of "a" plus a
    // 20-pixel gap.
    EXPECT_EQ(lefts[1], label.fontMetrics().horizontalAdvance("a") + 20);

    label.SetFixedColumnWidth(70);
    EXPECT_EQ(label.ColumnLefts(), (TIntArray{0, 70}));
}

TEST(ColumnLabel, PreferredHeightCountsRows)
{
    TColumnLabel label;
    EXPECT_TRUE(label.Cells().empty());
    // With no rows, the label still asks for a height of 21.
    EXPECT_EQ(label.sizeHint().height(), 21);
    EXPECT_EQ(label.height(), 21);
    // The trailing CR LF gives an empty third row, which still counts toward the height.
    label.SetCaption("x\r\ny\tz\r\n");
    EXPECT_EQ(label.Cells().size(), 3u);
    EXPECT_EQ(label.sizeHint().height(), 3 * label.fontMetrics().height());
    EXPECT_EQ(label.sizeHint().width(), 0);
}

TEST(ColumnLabel, FormattingCodesSetBoldAndColour)
{
    TColumnLabel formatted;
    formatted.SetFormattingEnabled(true);
    // Codes work only with formatting on. A backslash code ends at its blank, as with bold
    // followed by a colour given in hex.
    formatted.SetCaption("\\b\\cC00000 Total");
    EXPECT_TRUE(hasDarkRed(rendered(formatted)));

    TColumnLabel plain;
    plain.SetCaption("\\b\\cC00000 Total");
    EXPECT_FALSE(hasDarkRed(rendered(plain)));

    // A code without a blank is no code: it is drawn as it stands.
    TColumnLabel bare;
    bare.SetFormattingEnabled(true);
    bare.SetCaption("\\b");
    TColumnLabel bareUnformatted;
    bareUnformatted.SetCaption("\\b");
    EXPECT_EQ(rendered(bare), rendered(bareUnformatted));
}

struct ReadingRow
{
    const char *tag;
    bool formatted;
    std::string caption;
    std::string reading;
};

class ColumnLabelReading : public ::testing::TestWithParam<ReadingRow>
{
};

// A screen reader gets the painted table as one label, each row as "first: others".
TEST_P(ColumnLabelReading, IsTheLabelsAccessibleName)
{
    TColumnLabel label;
    label.SetFormattingEnabled(GetParam().formatted);
    label.SetCaption(GetParam().caption);
    EXPECT_EQ(label.ReadingText(), GetParam().reading);
    // The accessible interface reports static text, named with the reading text.
    QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(&label);
    ASSERT_NE(accessible, nullptr);
    EXPECT_EQ(accessible->role(), QAccessible::StaticText);
    EXPECT_EQ(fromQString(accessible->text(QAccessible::Name)), GetParam().reading);
}

// The rows cover empty cells and rows, which are dropped; codes, which are stripped only when
// formatting is on; and a caption ending in its own colon, which gets no second one.
INSTANTIATE_TEST_SUITE_P(
    Captions, ColumnLabelReading,
    ::testing::Values(
        ReadingRow{"pairs", false, "Keyboard Shortcut\tCTRL + F5\r\nStatus\tActive",
                   "Keyboard Shortcut: CTRL + F5\nStatus: Active"},
        ReadingRow{"empty", false, "", ""},
        ReadingRow{"oneCell", false, "Heading", "Heading"},
        ReadingRow{"spanMarkAndThreeCells", false, "#CLS#Sum\r\nA\tB\tC", "Sum\nA: B, C"},
        ReadingRow{"emptyCellsSkipped", false, "\tB\r\n\r\nA\t", "B\nA"},
        ReadingRow{"codesStripped", true, "\\b\\cC00000 Total\t\\b 12", "Total: 12"},
        ReadingRow{"codesKeptUnformatted", false, "\\b Total", "\\b Total"},
        ReadingRow{"captionWithItsOwnColon", true, "Status: \t\\b\\c007500 Active", "Status: Active"}),
    [](const ::testing::TestParamInfo<ReadingRow> &info) { return std::string(info.param.tag); });

} // namespace
