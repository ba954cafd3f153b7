/*
 * Tests TQuoteObj, which joins rows of cells into delimited text. A cell is quoted when it holds a
 * separator, the quote text or any line-break character, and quote texts inside it are doubled.
 * The plain form uses the one line break and separator given to the constructor. The mixed forms
 * put back separators and line breaks stored per row, taken in turn, and CollectSpecialTexts
 * gathers the delimiters that force quoting.
 */
#include "docs/QRLQuoteObj.h"
#include "../common/RowPrinter.h"

#include <gtest/gtest.h>

namespace zarnic {
namespace {

using zarnic::testing::PrintTo;

// One plain build: Quote is the quote text, QuoteAll quotes every cell, and BlankRepeated turns on
// BlankRepeatedValues.
struct PlainRow
{
    const char *Tag;
    TStrArray2D Rows;
    std::string Quote;
    bool QuoteAll;
    bool BlankRepeated;
    std::string Expected;
};

class PlainText : public ::testing::TestWithParam<PlainRow>
{
};

TEST_P(PlainText, IsBuiltExactly)
{
    const PlainRow &row = GetParam();
    TQuoteObj quote("\r\n", ",", row.Quote, row.QuoteAll);
    quote.BlankRepeatedValues = row.BlankRepeated;
    // Starts non-empty to show that BuildText replaces the text rather than adding to it.
    std::string text = "old";
    quote.BuildText(row.Rows, text);
    EXPECT_EQ(text, row.Expected);
}

// In the BlankRepeated case a cell equal to the one above it in the same column is written empty:
// x in row 2 and 2 in row 3. No line break follows the last row in any case.
INSTANTIATE_TEST_SUITE_P(
    Cases, PlainText,
    ::testing::Values(
        PlainRow{"SeparatorAndQuoteInCells",
                 {{"a", "b"}, {"c,d", "e\"f"}},
                 "\"",
                 false,
                 false,
                 "a,b\r\n\"c,d\",\"e\"\"f\""},
        PlainRow{"EmptyTable", {}, "\"", false, false, ""},
        PlainRow{"LastRowWithoutCells", {{"a"}, {}}, "\"", false, false, "a\r\n\r\n"},
        PlainRow{"QuoteAllQuotesEmptyCells", {{"", "x"}}, "\"", true, false, "\"\",\"x\""},
        PlainRow{"BlankRepeated",
                 {{"x", "1"}, {"x", "2"}, {"y", "2"}},
                 "\"",
                 false,
                 true,
                 "x,1\r\n,2\r\ny,"},
        PlainRow{
            "BlankRepeatedStillQuotedWithQuoteAll", {{"x"}, {"x"}}, "'", true, true, "'x'\r\n''"},
        PlainRow{"NoQuoteLeavesQuoteCharacters", {{"a\"b", "c,d"}}, "", false, false, "a\"b,c,d"},
        PlainRow{"AnyLineBreakCharacterQuotes",
                 {{"a\nb", "c\r\nd", "e\rf"}},
                 "\"",
                 false,
                 false,
                 "\"a\nb\",\"c\r\nd\",\"e\rf\""},
        PlainRow{"LongerQuoteDoubled", {{"a<>b"}}, "<>", false, false, "<>a<><>b<>"}),
    [](const auto &info) { return info.param.Tag; });

TEST(TQuoteObjMixed, StoredLineBreaksInTurn)
{
    TQuoteObj quote("", "", "\"", false);
    std::string text;
    // Stored line breaks between rows are used in order, and none follows the last row.
    quote.BuildTextMixed({{"1"}, {"2"}, {"3"}}, text, {}, {"\n", "\r\n"});
    EXPECT_EQ(text, "1\n2\r\n3");
    // A lone CR or LF in a cell is quoted even though neither is a stored line break.
    quote.BuildTextMixed({{"a\rb"}, {"c\nd"}, {"e"}}, text, {}, {"\r\n", "\n\r"});
    EXPECT_EQ(text, "\"a\rb\"\r\n\"c\nd\"\n\re");
}

TEST(TQuoteObjMixed, SeparatorsAndLineBreaksPutBackRowByRow)
{
    TQuoteObj quote("", "", "\"", false);
    std::string text;
    // The empty third row contributes only its stored line break, a lone CR.
    quote.BuildTextMixed({{"a", "b", "c"}, {"d", "e", "f"}, {}, {"g", "h", "i"}}, text,
                         {{";", "|"}, {"|", ";"}, {}, {",", ","}}, {"\n", "\r\n", "\r"});
    EXPECT_EQ(text, "a;b|c\nd|e;f\r\n\rg,h,i");
}

TEST(TQuoteObjMixed, AnyStoredDelimiterInACellQuotesIt)
{
    TQuoteObj quote("", "", "\"", false);
    std::string text;
    quote.BuildTextMixed({{"a;x", "b|y"}, {"c", "d\re"}}, text, {{";"}, {";"}}, {"\n", "\r"});
    EXPECT_EQ(text, "\"a;x\";b|y\nc;\"d\re\"");
    // SpecialTexts holds each stored separator and line break once, separators first.
    EXPECT_EQ(quote.SpecialTexts, (TStrArray{";", "\n", "\r"}));
}

TEST(TQuoteObjMixed, SeparatorPositionCarriesAcrossRows)
{
    TQuoteObj quote("\n", "", "\"", false);
    std::string text;
    // The first row has one stored separator more than the second row has cells.
    quote.BuildTextMixedSeparators({{"a", "b", "c"}, {"d", "e"}, {"f", "g"}}, text, {{";", "|"}});
    // After a;b|c uses both stored separators, d;e takes ';' and f|g takes '|', so the sequence
    // carries on instead of restarting with each row.
    EXPECT_EQ(text, "a;b|c\nd;e\nf|g");
}

TEST(TQuoteObjMixed, SingleStoredLineBreakFallsBackToThePlainForm)
{
    TQuoteObj quote("", ";", "\"", false);
    std::string text;
    quote.BuildTextMixed({{"a", "b"}, {"c", "d"}}, text, {}, {"\n"});
    EXPECT_EQ(text, "ab\ncd") << "without stored separators the cells are joined directly";
    quote.BuildTextMixedLineBreaks({{"a", "b"}, {"c", "d"}}, text, {"\r"});
    EXPECT_EQ(text, "ab\rcd");
}

TEST(TQuoteObj, CollectSpecialTextsAddsTheFixedDelimitersWhenNoneStored)
{
    TQuoteObj quote("\r\n", ";", "\"", false);
    // With no stored line breaks the constructor's CR LF is added after the stored separators.
    // With no stored separators its ';' follows the stored line breaks. Duplicates appear once.
    quote.CollectSpecialTexts({{";", "|", ";"}}, {});
    EXPECT_EQ(quote.SpecialTexts, (TStrArray{";", "|", "\r\n"}));
    quote.CollectSpecialTexts({}, {"\n", "\n"});
    EXPECT_EQ(quote.SpecialTexts, (TStrArray{"\n", ";"}));
}

} // namespace
} // namespace zarnic
