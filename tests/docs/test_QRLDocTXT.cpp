/*
 * Tests how TDocTXT lays rows out as padded text columns with two spaces between them. It covers
 * alignment per column, separator lines before chosen rows, the line-break and separator texts,
 * and widths counted in characters, not bytes.
 */
#include "docs/QRLDocTXT.h"

#include <gtest/gtest.h>

namespace zarnic {
namespace {

TEST(TDocTXT, RightAlignedColumnUnderASeparatorLine)
{
    TDocTXT doc;
    doc.SetColumnAlignment(1, 1);
    doc.SetSeparatorRows({1});
    doc.BuildText({{"Name", "Size"}, {"a", "12345"}});
    // Widths 4 and 5 plus the two-space gap give a separator line of 11 '=' characters, put before
    // data row 1.
    EXPECT_EQ(doc.Text, "Name   Size\r\n===========\r\na     12345\r\n");
}

TEST(TDocTXT, CentredCellsPutTheSmallerHalfFirst)
{
    TDocTXT doc;
    doc.LineBreak = "\n";
    doc.SetColumnAlignment(0, 2);
    doc.SetColumnAlignment(0, 7); // ignored
    doc.BuildText({{"abcdef", "x"}, {"ab", "yy"}, {"abc"}});
    // Centred cells put the smaller half of their padding first, so "abc" in width 6 gets one
    // space before and two after. The one-cell last row ends after that cell.
    EXPECT_EQ(doc.Text, "abcdef  x \n  ab    yy\n abc  \n");
    EXPECT_EQ(doc.GetColumnAlignment(0), 2);
    EXPECT_EQ(doc.GetColumnAlignment(9), 0);
}

TEST(TDocTXT, SeparatorRowsOutOfRangeOrOrder)
{
    TDocTXT doc;
    doc.LineBreak = "\n";
    doc.SeparatorChar = "-+";
    doc.SetSeparatorRows({0, 2, 1, 3});
    doc.BuildText({{"ab", "c"}, {"d", "e"}, {"f", "g"}});
    // Separator lines come before rows 0 and 2 only. The 1 is dropped because it follows 2, and 3
    // equals the row count. The text "-+" repeats and is cut to width 5.
    EXPECT_EQ(doc.Text, "-+-+-\nab  c\nd   e\n-+-+-\nf   g\n");

    TDocTXT atEnd;
    atEnd.LineBreak = "\n";
    atEnd.SetSeparatorRows({1});
    atEnd.BuildText({{"x"}});
    EXPECT_EQ(atEnd.Text, "x\n");
}

TEST(TDocTXT, CombiningMarksAddNoWidth)
{
    TDocTXT doc;
    doc.LineBreak = "\n";
    doc.SeparatorChar = "\xE2\x94\x80"; // box-drawing line, three bytes
    doc.SetSeparatorRows({1});
    doc.BuildText({{"e\xCC\x81", "z"}, {"ab", "z"}});
    // The combining mark adds no width, so column 0 is 2 wide from "ab". The separator repeats its
    // three-byte character five times.
    EXPECT_EQ(doc.ColumnWidths.Items, (TIntArray{2, 1}));
    EXPECT_EQ(doc.Text,
              "e\xCC\x81   z\n\xE2\x94\x80\xE2\x94\x80\xE2\x94\x80\xE2\x94\x80\xE2\x94\x80"
              "\nab  z\n");
}

} // namespace
} // namespace zarnic
