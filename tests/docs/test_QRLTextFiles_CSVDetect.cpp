/*
 * Tests the guessing of a CSV text's line break, field separator and quote character, and the
 * check for fully quoted text. DetectCSVParams fills its three outputs even when it returns false.
 * Ties are settled by the regional decimal separator, which the table fixture restores after each
 * row. When detection is off, a single given candidate becomes the value and an output left to the
 * quote flag stays empty. The last test replays stored fuzz inputs through the CSV harness and
 * passes as long as no run crashes.
 */
#include "docs/QRLTextFiles.h"

#include "../common/FuzzCsvInput.h"
#include "../common/FuzzReplay.h"

#include "base/RegionalSettings.h"
#include "../common/RowPrinter.h"

#include <gtest/gtest.h>

namespace zarnic {
namespace {

using zarnic::testing::PrintTo;

struct DetectRow
{
    const char *Tag;
    std::string Text;
    std::string DecimalSeparator;
    bool DetectLineBreak, DetectSeparator, DetectQuote;
    TStrArray LineBreaks, Separators;
    bool Result;
    std::string LineBreak, Separator, Quote;
};

class DetectCSVParamsTable : public ::testing::TestWithParam<DetectRow>
{
protected:
    // Each row writes the global decimal separator, so the fixture saves it before and restores it
    // after every row; otherwise rows would depend on the order they run in.
    void SetUp() override { m_decimal = RegionalSettings().DecimalSeparator; }
    void TearDown() override { RegionalSettings().DecimalSeparator = m_decimal; }

private:
    std::string m_decimal;
};

TEST_P(DetectCSVParamsTable, Detects)
{
    const DetectRow &row = GetParam();
    RegionalSettings().DecimalSeparator = row.DecimalSeparator;
    std::string lineBreak, separator, quote;
    EXPECT_EQ(DetectCSVParams(row.Text, row.DetectLineBreak, row.DetectSeparator, row.DetectQuote,
                              lineBreak, separator, quote, row.LineBreaks, row.Separators),
              row.Result);
    EXPECT_EQ(lineBreak, row.LineBreak);
    EXPECT_EQ(separator, row.Separator);
    EXPECT_EQ(quote, row.Quote);
}

// Every field is wrapped in single quotes with commas between them, so the row expects a comma and
// a single quote even under a decimal comma.
const std::string kSingleQuoted = "'a','b','c'\r\n'd','e','f'\r\n'g','h','i'\r\n'j','k','l'";

// Many lone LF outside quotes, one CR LF: CR LF still wins.
const std::string kMostlyLf = "a;b\nc;d\ne;f\ng;h\r\ni;j\nk;l\n";

// Empty text still yields the defaults, with result false. With no separator in the text, a
// decimal comma gives a semicolon and a decimal point a comma; one tab against one bar per line
// gives the tab. Apostrophes inside words keep the double quote, but quotes at field edges select
// the single quote. Line breaks inside quotes are not counted. With line-break detection off, two
// candidates split the lines yet leave the output empty. A lone "#" becomes the line break, which
// makes the text one line where four commas outnumber three semicolons.
INSTANTIATE_TEST_SUITE_P(
    Texts, DetectCSVParamsTable,
    ::testing::Values(
        DetectRow{
            "EmptyKeepsOnlyDefaults", "", ",", true, true, true, {}, {}, false, "\r\n", ";", "\""},
        DetectRow{"SemicolonPresentRegularHighest",
                  "1;2;3\r\n4;5,5;6\r\n7;8;9,1\r\n10;11;12",
                  ".",
                  true,
                  true,
                  true,
                  {},
                  {},
                  true,
                  "\r\n",
                  ";",
                  "\""},
        DetectRow{"FullySingleQuotedWithCommas",
                  kSingleQuoted,
                  ",",
                  true,
                  true,
                  true,
                  {},
                  {},
                  true,
                  "\r\n",
                  ",",
                  "'"},
        DetectRow{"SingleQuotesAtFieldEdges",
                  "'a b',x\r\n'c d',y\r\n'e f',z\r\n",
                  ".",
                  true,
                  true,
                  true,
                  {},
                  {},
                  true,
                  "\r\n",
                  ",",
                  "'"},
        DetectRow{"ApostrophesInWordsKeepDoubleQuote",
                  "it's;fine\r\nwe're;ok\r\n",
                  ".",
                  true,
                  true,
                  true,
                  {},
                  {},
                  true,
                  "\r\n",
                  ";",
                  "\""},
        DetectRow{"NoSeparatorTieDecimalComma",
                  "abc\r\ndef",
                  ",",
                  true,
                  true,
                  true,
                  {},
                  {},
                  true,
                  "\r\n",
                  ";",
                  "\""},
        DetectRow{"NoSeparatorTieDecimalPoint",
                  "abc\r\ndef",
                  ".",
                  true,
                  true,
                  true,
                  {},
                  {},
                  true,
                  "\r\n",
                  ",",
                  "\""},
        DetectRow{"TabOnTieWithBar",
                  "a\tb|c\r\nd|e\tf",
                  ".",
                  true,
                  true,
                  true,
                  {},
                  {},
                  true,
                  "\r\n",
                  "\t",
                  "\""},
        DetectRow{
            "CrLfOnceAmongLf", kMostlyLf, ".", true, true, false, {}, {}, true, "\r\n", ";", ""},
        DetectRow{"LineBreaksInsideQuotesIgnored",
                  "a;\"b\r\nc\"\nd;e\nf;\"g\r\n\"\n",
                  ".",
                  true,
                  true,
                  true,
                  {},
                  {},
                  true,
                  "\n",
                  ";",
                  "\""},
        DetectRow{"LoneCr", "a|b\rc|d\re|f", ".", true, true, true, {}, {}, true, "\r", "|", "\""},
        DetectRow{"TwoLineBreakCandidatesEndLines",
                  "a;b\nc;d\ne;f,g,h,i,j",
                  ".",
                  false,
                  true,
                  false,
                  {"#", "\n"},
                  {},
                  true,
                  "",
                  ";",
                  ""},
        DetectRow{"OneCandidateIsTheLineBreak",
                  "a;b\nc;d\ne;f,g,h,i,j",
                  ".",
                  false,
                  true,
                  false,
                  {"#"},
                  {},
                  true,
                  "#",
                  ",",
                  ""},
        DetectRow{"GivenSeparatorUntouched",
                  "a;b\r\nc;d",
                  ".",
                  true,
                  false,
                  true,
                  {},
                  {"|"},
                  true,
                  "\r\n",
                  "|",
                  "\""}),
    [](const auto &info) { return info.param.Tag; });

TEST(DetectCSVParams, QuotedFieldsDoNotSplitSeparatorStatistics)
{
    // Outside the quotes each line holds exactly one semicolon; the commas sit inside.
    std::string text;
    for (int i = 0; i < 10; ++i)
        text += "\"x,y,z\";" + std::to_string(i) + "\r\n";
    std::string lineBreak, separator, quote;
    // Only the semicolon stays regular when quoted content is skipped; counting the commas inside
    // the quotes would give three per line.
    ASSERT_TRUE(DetectCSVParams(text, true, true, true, lineBreak, separator, quote, {}, {}));
    EXPECT_EQ(separator, ";");
}

TEST(DetectCSVParams, LooksOnlyAtTheFirstLines)
{
    // Thirty lines of semicolons, then thousands of comma lines that must not be read.
    std::string text;
    for (int i = 0; i < 30; ++i)
        text += "a;b\n";
    for (int i = 0; i < 5000; ++i)
        text += "c,d,e,f\n";
    std::string lineBreak, separator, quote;
    // Counted, the 5000 four-field comma lines would swamp the thirty semicolon lines, so a
    // semicolon result shows that only the opening lines are read.
    ASSERT_TRUE(DetectCSVParams(text, true, true, true, lineBreak, separator, quote, {}, {}));
    EXPECT_EQ(lineBreak, "\n");
    EXPECT_EQ(separator, ";");
}

struct FullyQuotedRow
{
    const char *Tag;
    std::string Text;
    char Quote;
    std::string Separator;
    bool Expected;
};

class IsFullyQuotedTable : public ::testing::TestWithParam<FullyQuotedRow>
{
};

TEST_P(IsFullyQuotedTable, Decides)
{
    const FullyQuotedRow &row = GetParam();
    EXPECT_EQ(IsFullyQuotedCSVText(row.Text, row.Quote, row.Separator), row.Expected);
}

// Seven quoted fields count as fully quoted whichever of comma, semicolon, tab or bar joins them
// when no separator is given, but naming ";" makes the other joins fail. Two or five fields are
// too few, and a different quote character or an unclosed last field also fails.
INSTANTIATE_TEST_SUITE_P(
    Texts, IsFullyQuotedTable,
    ::testing::Values(FullyQuotedRow{"TooShort", "\"a\",\"b\"", '"', "", false},
                      FullyQuotedRow{"FewFields", "\"a\",\"b\",\"c\",\"d\",\"e\"", '"', "", false},
                      FullyQuotedRow{"ManyFields", "\"a\",\"b\";\"c\"\t\"d\"|\"e\",\"f\",\"g\"",
                                     '"', "", true},
                      FullyQuotedRow{"OnlyGivenSeparator",
                                     "\"a\",\"b\";\"c\"\t\"d\"|\"e\",\"f\",\"g\"", '"', ";", false},
                      FullyQuotedRow{"OtherQuote", "'a','b','c','d','e','f','g'", '"', "", false},
                      FullyQuotedRow{"NotEnclosed", "'a','b','c','d','e','f','g", '\'', "", false}),
    [](const auto &info) { return info.param.Tag; });

} // namespace
} // namespace zarnic

namespace zarnic {
namespace {

TEST(CsvFuzzInputs, ReplayWithoutFault)
{
    // The list must not be empty, so the test cannot pass by reading nothing.
    const std::vector<std::string> files = testing::fuzzInputs("csv");
    EXPECT_FALSE(files.empty());
    for (const std::string &file : files) {
        // Each run carries its file name in any failure message, and the test has no other
        // expectation: it passes when no input crashes the harness.
        SCOPED_TRACE(file);
        const std::string bytes = testing::readBytes(file);
        fuzzing::RunCsvInput(reinterpret_cast<const uint8_t *>(bytes.data()), bytes.size());
    }
}

} // namespace
} // namespace zarnic
