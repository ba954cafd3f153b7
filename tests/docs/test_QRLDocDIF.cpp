/*
 * Checks the DIF writer: the exact text for one row and for an empty table, row padding, and
 * saving in a chosen code page.
 */
#include "docs/QRLDocDIF.h"

#include "TempFolder.h"

#include <gtest/gtest.h>

namespace zarnic {
namespace {

TEST(TDocDIF, OneRowByteForByte)
{
    TDocDIF doc;
    doc.SetRows({{"a", "b\"c"}});
    std::string text;
    doc.BuildText(text);
    // VECTORS holds the column count and TUPLES the row count. Each row starts with BOT, each cell
    // is 1,0 plus its quoted text with quotes doubled, and EOD ends the text without a line break.
    EXPECT_EQ(text, "TABLE\r\n0,1\r\n\"Sheet\"\r\nVECTORS\r\n0,2\r\n\"\"\r\nTUPLES\r\n0,1\r\n"
                    "\"\"\r\nDATA\r\n0,0\r\n\"\"\r\n-1,0\r\nBOT\r\n1,0\r\n\"a\"\r\n1,0\r\n"
                    "\"b\"\"c\"\r\n-1,0\r\nEOD");
}

TEST(TDocDIF, EmptyTableHasNoDataRows)
{
    TDocDIF doc;
    doc.LineBreak = "\n";
    doc.Title = "T";
    std::string text;
    doc.BuildText(text);
    EXPECT_EQ(text, "TABLE\n0,1\n\"T\"\nVECTORS\n0,0\n\"\"\nTUPLES\n0,0\n\"\"\nDATA\n0,0\n\"\"\n"
                    "-1,0\nEOD");
}

TEST(TDocDIF, ShortRowsArePaddedAndSavedInTheCodePage)
{
    TDocDIF doc;
    doc.AddRows({{"\xC3\xA9"}, {"x", "y"}});
    EXPECT_EQ(doc.Rows[0], (TStrArray{"\xC3\xA9", ""}));
    doc.CodePage = 1252;
    testing::TempFolder dir;
    ASSERT_TRUE(doc.SaveToFile(dir.path("t.dif")));
    const std::string bytes = testing::readBytes(dir.path("t.dif"));
    // The two-byte cell is written as one byte in code page 1252, and the padded cell as an empty
    // string.
    EXPECT_NE(bytes.find("BOT\r\n1,0\r\n\"\xE9\"\r\n1,0\r\n\"\"\r\n-1,0\r\n"), std::string::npos);
    EXPECT_FALSE(doc.SaveToFile(dir.root())) << "a folder cannot be replaced by the file";
}

} // namespace
} // namespace zarnic
