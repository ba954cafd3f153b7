/*
 * Tests the quote-aware splitters and joiners. ExplodeQuoted and its Str, Char and Multi forms cut
 * text at a delimiter except inside quotes, turning a doubled quote into one; the 2D forms cut at
 * row delimiters, then at column delimiters. The table suites run every form on the same row so
 * they must agree. The Implode functions are checked by splitting their output back into the
 * original cells. The Ex forms keep fields raw and report which delimiter ended each field.
 */
#include "base/QRLBasic.h"
#include "../common/RowPrinter.h"

#include <gtest/gtest.h>

#include <string>

namespace zarnic {
namespace {

using zarnic::testing::PrintTo;

const std::string CRLF = "\r\n";

// Input text, delimiter and quote, plus the fields every splitter must produce.
struct SplitRow
{
    const char *Tag;
    std::string Text;
    std::string Delimiter;
    std::string Quote;
    TStrArray Expected;
};

class ExplodeQuotedTable : public ::testing::TestWithParam<SplitRow>
{
};

// Every worker must give the same fields; the dispatcher and the string worker are run on
// each row, the byte worker where the row allows it.
TEST_P(ExplodeQuotedTable, SplitsFields)
{
    const SplitRow &r = GetParam();
    // The array starts with "keep" to show ExplodeQuoted appends. It returns the index of the last
    // field, which equals the row's field count here because "keep" sits at index 0.
    TStrArray arr{"keep"};
    EXPECT_EQ(ExplodeQuoted(arr, r.Text, r.Delimiter, r.Quote),
              static_cast<int32_t>(r.Expected.size()));
    TStrArray expected{"keep"};
    expected.insert(expected.end(), r.Expected.begin(), r.Expected.end());
    EXPECT_EQ(arr, expected);

    TStrArray viaStr;
    ExplodeQuotedStr(viaStr, r.Text, r.Delimiter, r.Quote);
    EXPECT_EQ(viaStr, r.Expected);
    TStrArray viaMulti;
    // Multi takes the quote before the delimiter list, unlike the other forms.
    ExplodeQuotedMulti(viaMulti, r.Text, r.Quote, TStrArray{r.Delimiter});
    EXPECT_EQ(viaMulti, r.Expected);
    // The char worker only takes single-byte delimiters and quotes, so it is skipped for the long
    // rows.
    if (r.Delimiter.size() == 1 && r.Quote.size() == 1) {
        TStrArray viaChar;
        ExplodeQuotedChar(viaChar, r.Text, r.Delimiter[0], r.Quote[0]);
        EXPECT_EQ(viaChar, r.Expected);
    }
}

// A quote opens only at the very start of a field, so " \"x,y\"" keeps its blank and quotes. A
// quote later in a field still shields delimiters ("ab'c,d'e" stays whole) but stays as text. A
// doubled quote outside quotes still becomes one. An opening quote that is never closed protects
// everything to the end. After a closing quote mid-field, the rest of the field is appended
// ("'a'b" gives "a'b"). An empty delimiter yields one field and an empty quote a plain split. A
// delimiter longer than the text that remains is never matched.
INSTANTIATE_TEST_SUITE_P(
    Quoted, ExplodeQuotedTable,
    ::testing::Values(
        SplitRow{"quoted_delimiter", "a,'b,c',d", ",", "'", {"a", "b,c", "d"}},
        SplitRow{"doubled_quote", "'a''b'", ",", "'", {"a'b"}},
        SplitRow{"two_quotes_only", "''", ",", "'", {""}},
        SplitRow{"trailing_delimiter", "a,", ",", "'", {"a", ""}},
        SplitRow{"empty_text", "", ",", "'", {""}},
        SplitRow{"unbalanced_opening", "'abc", ",", "'", {"abc"}},
        SplitRow{"unbalanced_protects_to_end", "a,'b,c,d", ",", "'", {"a", "b,c,d"}},
        SplitRow{"quotes_inside_field", "ab'c,d'e", ",", "'", {"ab'c,d'e"}},
        SplitRow{"closing_quote_mid_field", "'a'b,c", ",", "'", {"a'b", "c"}},
        SplitRow{"blank_before_opening_quote", "1, \"x,y\"", ",", "\"", {"1", " \"x,y\""}},
        SplitRow{"quotes_kept_when_field_did_not_open_with_one", "ab'c'", ",", "'", {"ab'c'"}},
        SplitRow{"csv_doubled_quotes",
                 "1,\"say \"\"hi\"\"\",\"\"\"\"",
                 ",",
                 "\"",
                 {"1", "say \"hi\"", "\""}},
        SplitRow{"csv_empty_fields", ",,\"\",", ",", "\"", {"", "", "", ""}},
        SplitRow{"unquoted_doubled_quote", "a''b,c", ",", "'", {"a'b", "c"}},
        SplitRow{"empty_delimiter_one_field", "a,b", "", "'", {"a,b"}},
        SplitRow{"empty_quote_plain_split", "'a,b'", ",", "", {"'a", "b'"}},
        SplitRow{"long_delimiter", "a::'x::y'::b", "::", "'", {"a", "x::y", "b"}},
        SplitRow{"long_quote", "<<a;b<<;c;<<d<<<<e<<", ";", "<<", {"a;b", "c", "d<<e"}},
        SplitRow{
            "utf8_bytes", "\xC3\xA4,'\xE2\x82\xAC,x'", ",", "'", {"\xC3\xA4", "\xE2\x82\xAC,x"}},
        SplitRow{"delimiter_at_text_end_only_whole", "a;;", ";;;", "'", {"a;;"}}),
    [](const auto &info) { return std::string(info.param.Tag); });

// A field is quoted when it holds the delimiter or the quote, and inner quotes are doubled. An
// empty field gets "''" only when the flag is true, yet both forms split back to the same cells.
// CRLF triggers no quoting in the 1D form.
TEST(Quoted, ImplodeQuotesWhatNeedsIt)
{
    const TStrArray arr{"a,b", "x'y", ""};
    const std::string plain = ImplodeQuoted(',', '\'', false, arr);
    const std::string quotedEmpty = ImplodeQuoted(',', '\'', true, arr);
    EXPECT_EQ(plain, "'a,b','x''y',");
    EXPECT_EQ(quotedEmpty, "'a,b','x''y',''");
    for (const std::string &text : {plain, quotedEmpty}) {
        TStrArray back;
        ExplodeQuoted(back, text, ",", "'");
        EXPECT_EQ(back, arr) << text;
    }
    EXPECT_EQ(ImplodeQuoted(',', '\'', false, {}), "");
    EXPECT_EQ(ImplodeQuoted(',', '\'', false, {"a\r\nb"}), "a\r\nb");
}

TEST(Quoted, LoneQuoteRoundTrips)
{
    // The opening quote, the doubled quote and the closing quote give four quote characters in
    // total.
    EXPECT_EQ(ImplodeQuoted(',', '\'', false, {"'"}), "''''");
    TStrArray back;
    ExplodeQuoted(back, "''''", ",", "'");
    EXPECT_EQ(back, TStrArray{"'"});
}

TEST(Quoted, CsvRoundTripOfAwkwardCells)
{
    // Each cell needs quoting for a different reason: a comma, inner quotes, an embedded CRLF, or
    // nothing but a lone quote; blanks at the ends must survive too.
    const TStrArray2D table{{"plain", "with,comma", "say \"hi\""},
                            {"", "line\r\nbreak", "\""},
                            {"\"\"", " lead", "trail "}};
    const std::string text = Implode2DQuoted(CRLF, ",", '"', table, false);
    TStrArray2D back;
    Explode2DQuoted(back, text, CRLF, ",", "\"");
    EXPECT_EQ(back, table) << text;
}

TEST(Quoted, MultiTakesFirstEntryInListOrder)
{
    TStrArray arr;
    // At each position the first list entry that matches wins, and empty entries are skipped. The
    // return value 2 is the index of the last field.
    EXPECT_EQ(ExplodeQuotedMulti(arr, "a;b,c", "'", {";", ","}), 2);
    EXPECT_EQ(arr, (TStrArray{"a", "b", "c"}));

    arr.clear();
    ExplodeQuotedMulti(arr, ";a", "'", {"", "", ";"});
    EXPECT_EQ(arr, (TStrArray{"", "a"}));

    // A comma listed before a double comma wins at the first of two commas.
    arr.clear();
    ExplodeQuotedMulti(arr, "a,,b", "'", {",", ",,"});
    EXPECT_EQ(arr, (TStrArray{"a", "", "b"}));
    arr.clear();
    ExplodeQuotedMulti(arr, "a,,b", "'", {",,", ","});
    EXPECT_EQ(arr, (TStrArray{"a", "b"}));

    arr.clear();
    ExplodeQuotedMulti(arr, "a,b", "'", {"", ""});
    EXPECT_EQ(arr, (TStrArray{"a,b"}));
}

TEST(Quoted, MultiExKeepsRawFieldsAndReportsDelimiters)
{
    TStrArray arr;
    // found starts with "stale" to show each call replaces it. It receives the delimiter that
    // ended each field, one fewer than there are fields, and an empty text leaves it empty. Quotes
    // and doubled quotes stay in the fields.
    TStrArray found{"stale"};
    EXPECT_EQ(ExplodeQuotedMultiEx(arr, "'x,y';z", "'", {",", ";"}, found), 1);
    EXPECT_EQ(arr, (TStrArray{"'x,y'", "z"}));
    EXPECT_EQ(found, TStrArray{";"});

    arr.clear();
    ExplodeQuotedMultiEx(arr, "a,b;c'd''e'", "'", {",", ";"}, found);
    EXPECT_EQ(arr, (TStrArray{"a", "b", "c'd''e'"}));
    EXPECT_EQ(found, (TStrArray{",", ";"}));

    arr.clear();
    found = {"stale"};
    ExplodeQuotedMultiEx(arr, "", "'", {","}, found);
    EXPECT_EQ(arr, TStrArray{""});
    EXPECT_TRUE(found.empty());
}

TEST(Quoted, MultiExDoesNotSkipLongQuotes)
{
    // The second byte of an opening "''" starts a new quote and ends the protection again.
    TStrArray arr;
    TStrArray found;
    ExplodeQuotedMultiEx(arr, "'''a,b", "''", {","}, found);
    EXPECT_EQ(arr, (TStrArray{"'''a", "b"}));
    arr.clear();
    // The plain Multi form reads the opening "''" as one quote, so the comma stays protected and
    // the third quote character is kept as text.
    ExplodeQuotedMulti(arr, "'''a,b", "''", {","});
    EXPECT_EQ(arr, TStrArray{"'a,b"});
}

// Input text, row and column delimiters and quote, plus the table every 2D splitter must produce.
struct TableRow
{
    const char *Tag;
    std::string Text;
    std::string RowDelimiter;
    std::string ColDelimiter;
    std::string Quote;
    TStrArray2D Expected;
};

class Explode2DQuotedTable : public ::testing::TestWithParam<TableRow>
{
};

TEST_P(Explode2DQuotedTable, BuildsRows)
{
    const TableRow &r = GetParam();
    TStrArray2D arr;
    // Explode2DQuoted returns the index of the last row, one less than the row count.
    EXPECT_EQ(Explode2DQuoted(arr, r.Text, r.RowDelimiter, r.ColDelimiter, r.Quote),
              static_cast<int32_t>(r.Expected.size()) - 1);
    EXPECT_EQ(arr, r.Expected);

    TStrArray2D viaStr;
    Explode2DQuotedStr(viaStr, r.Text, r.RowDelimiter, r.ColDelimiter, r.Quote);
    EXPECT_EQ(viaStr, r.Expected);
    TStrArray2D viaMulti;
    Explode2DQuotedMulti(viaMulti, r.Text, r.Quote, {r.RowDelimiter}, {r.ColDelimiter});
    EXPECT_EQ(viaMulti, r.Expected);
    if (r.Quote.size() == 1) {
        TStrArray2D viaCharQuote;
        Explode2DQuotedCharQuote(viaCharQuote, r.Text, r.RowDelimiter, r.ColDelimiter, r.Quote[0]);
        EXPECT_EQ(viaCharQuote, r.Expected);
    }
}

// A trailing row delimiter adds a row with one empty cell, and an empty text yields one such row.
// An unclosed quote swallows later row delimiters. When the row and column delimiters are the
// same, the column split wins ("a;b" is one row of two cells).
INSTANTIATE_TEST_SUITE_P(
    Quoted, Explode2DQuotedTable,
    ::testing::Values(
        TableRow{
            "line_break_in_quotes", "a,'b\r\nc'\r\nd", CRLF, ",", "'", {{"a", "b\r\nc"}, {"d"}}},
        TableRow{"trailing_row_delimiter", "a,b\r\n", CRLF, ",", "'", {{"a", "b"}, {""}}},
        TableRow{"empty_text", "", CRLF, ",", "'", {{""}}},
        TableRow{"no_row_delimiter", "a,b,c", CRLF, ",", "'", {{"a", "b", "c"}}},
        TableRow{
            "ragged_rows", "a\r\nb,c,d\r\n,", CRLF, ",", "\"", {{"a"}, {"b", "c", "d"}, {"", ""}}},
        TableRow{"unbalanced_swallows_rest", "a,\"b\r\nc,d", CRLF, ",", "\"", {{"a", "b\r\nc,d"}}},
        TableRow{"column_before_row", "a;b", ";", ";", "'", {{"a", "b"}}},
        TableRow{"tab_columns", "x\ty\n'1\t2'\tz", "\n", "\t", "'", {{"x", "y"}, {"1\t2", "z"}}},
        TableRow{"text_columns", "a||'b||c'\nd", "\n", "||", "'", {{"a", "b||c"}, {"d"}}}),
    [](const auto &info) { return std::string(info.param.Tag); });

// rows lists the delimiters that ended rows. cols holds one list per row, and a row with a single
// cell gets an empty list. Both are replaced on every call, and a single-row text leaves them
// empty. Column delimiters are listed in the order they were found.
TEST(Quoted, MultiExReportsRowAndColumnDelimiters)
{
    TStrArray2D arr;
    TStrArray rows{"stale"};
    TStrArray2D cols{{"stale"}};
    EXPECT_EQ(Explode2DQuotedMultiEx(arr, "a\r\nb,c", "'", {CRLF}, {","}, rows, cols), 1);
    EXPECT_EQ(arr, (TStrArray2D{{"a"}, {"b", "c"}}));
    EXPECT_EQ(rows, TStrArray{CRLF});
    EXPECT_EQ(cols, (TStrArray2D{{}, {","}}));

    arr.clear();
    Explode2DQuotedMultiEx(arr, "'x''y'", "'", {CRLF}, {","}, rows, cols);
    EXPECT_EQ(arr, (TStrArray2D{{"x'y"}}));
    EXPECT_TRUE(rows.empty());
    EXPECT_TRUE(cols.empty());

    arr.clear();
    Explode2DQuotedMultiEx(arr, "a;b,c\nd", "'", {"\n"}, {",", ";"}, rows, cols);
    EXPECT_EQ(arr, (TStrArray2D{{"a", "b", "c"}, {"d"}}));
    EXPECT_EQ(cols, (TStrArray2D{{";", ","}, {}}));
}

TEST(Quoted, Implode2DSkipsRowsWithoutCells)
{
    // Rows without cells add no text of their own. Cells that hold the row delimiter are quoted,
    // which the 1D form does not do. With empty delimiters the cells are simply joined.
    EXPECT_EQ(Implode2DQuoted(CRLF, ",", '\'', {{"a", "b"}, {}, {"c"}}, false), "a,b\r\nc");
    EXPECT_EQ(Implode2DQuoted(CRLF, ",", '\'', {{"a"}, {}}, false), "a\r\n");
    EXPECT_EQ(Implode2DQuoted(CRLF, ",", '\'', {{"a\r\nb", "c,d", ""}}, false), "'a\r\nb','c,d',");
    EXPECT_EQ(Implode2DQuoted(CRLF, ",", '\'', {{"", "x"}}, true), "'',x");
    EXPECT_EQ(Implode2DQuoted("", "", '\'', {{"a", "b"}}, false), "ab");
}

} // namespace
} // namespace zarnic
