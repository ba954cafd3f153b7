/*
 * Tests how CSV separator and quote choices are named, written as keys, turned into characters and
 * used to split text into cells. Numeric ids map to keys such as "tab" or "fixedlength-12" and
 * back. They also map to texts, some of which follow the regional decimal separator;
 * DecimalSeparatorGuard sets that separator per test and restores it. TCSVParamObj holds one
 * choice with its parameter. TCSVParamSetObj pairs a read choice with a write choice and is marked
 * switched once the read text has been handed out. TStoredMixedCSVSeparatorsObj records which
 * delimiters a split met.
 */
#include "docs/QRLTextFiles.h"

#include "base/RegionalSettings.h"
#include "../common/GermanLocale.h"
#include "../common/RowPrinter.h"

#include <gtest/gtest.h>

namespace zarnic {
namespace {

using zarnic::testing::PrintTo;

// Sets the decimal separator for one test and puts the old one back.
class DecimalSeparatorGuard
{
public:
    explicit DecimalSeparatorGuard(const std::string &Separator)
        : m_old(RegionalSettings().DecimalSeparator)
    {
        RegionalSettings().DecimalSeparator = Separator;
    }
    ~DecimalSeparatorGuard() { RegionalSettings().DecimalSeparator = m_old; }

private:
    std::string m_old;
};

TEST(CSVParamIDToText, SystemSeparatorUnderAGermanLocale)
{
    // Skips rather than fails on machines without a German locale; while the GermanLocale object
    // lives, the system separator is expected to be a semicolon.
    SKIP_WITHOUT_GERMAN_LOCALE();
    zarnic::testing::GermanLocale german;
    EXPECT_EQ(SystemCSVSeparator(), ";");
}

TEST(CSVParamIDToText, SystemSeparatorFollowsTheDecimalSeparator)
{
    std::string text;
    {
        // Id 10 follows the decimal separator: a semicolon under a decimal comma, a comma under a
        // decimal point.
        DecimalSeparatorGuard comma(",");
        CSVParamIDToText(10, 0, text);
        EXPECT_EQ(text, ";");
    }
    {
        DecimalSeparatorGuard point(".");
        CSVParamIDToText(10, 0, text);
        EXPECT_EQ(text, ",");
        // The unknown id 99 falls back to the same system text.
        CSVParamIDToText(99, 0, text);
        EXPECT_EQ(text, ",");
    }
}

TEST(CSVParamIDToText, FixedCharactersAndFallbacks)
{
    std::string text;
    // Tab (16) and pipe (13) are fixed characters, and 17 gives an empty text. With second
    // argument 1, id 20 gives a single quote and the unknown 77 a double quote. With 5, the text
    // is left untouched, which is why it is set to "kept" first.
    CSVParamIDToText(16, 0, text);
    EXPECT_EQ(text, "\t");
    CSVParamIDToText(13, 0, text);
    EXPECT_EQ(text, "|");
    CSVParamIDToText(17, 0, text);
    EXPECT_EQ(text, "");
    CSVParamIDToText(20, 1, text);
    EXPECT_EQ(text, "'");
    CSVParamIDToText(77, 1, text);
    EXPECT_EQ(text, "\"");
    text = "kept";
    CSVParamIDToText(77, 5, text);
    EXPECT_EQ(text, "kept");
}

struct KeyRow
{
    const char *Tag;
    std::string Key;
    bool Accepted;
    int32_t ID;
    std::string Param;
    int32_t Length;
};

class CSVParamFromKeyTable : public ::testing::TestWithParam<KeyRow>
{
};

TEST_P(CSVParamFromKeyTable, ReadsTheKey)
{
    const KeyRow &row = GetParam();
    // Outputs start from values that no row expects, so every row shows they are reset: a rejected
    // key still leaves id 0, an empty parameter and length 0.
    int32_t id = -5;
    std::string param = "x";
    int32_t length = -5;
    EXPECT_EQ(CSVParamFromKey(row.Key, id, param, length), row.Accepted);
    EXPECT_EQ(id, row.ID);
    EXPECT_EQ(param, row.Param);
    EXPECT_EQ(length, row.Length);
}

// Keys match without regard to case and may be wrapped in percent signs, but a trailing blank
// makes "tab " fail. After a prefix such as "customstr-", the rest is kept as written. For
// "fixedlength-" it is also read as the length, and "ab" is still accepted with length 0.
INSTANTIATE_TEST_SUITE_P(
    Keys, CSVParamFromKeyTable,
    ::testing::Values(
        KeyRow{"TabUpper", "TAB", true, 16, "", 0}, KeyRow{"TabWithBlank", "tab ", false, 0, "", 0},
        KeyRow{"PercentTab", "%Tab%", true, 16, "", 0}, KeyRow{"Auto", "auto", true, 1, "", 0},
        KeyRow{"DQuote", "DQuote", true, 21, "", 0},
        KeyRow{"CodePoints", "customcps-U+0041", true, 33, "U+0041", 0},
        KeyRow{"CustomStrKeepsCase", "CustomStr-;;Ab", true, 30, ";;Ab", 0},
        KeyRow{"FixedLength", "FixedLength-12", true, 40, "12", 12},
        KeyRow{"FixedLengthNoNumber", "fixedlength-ab", true, 40, "ab", 0},
        KeyRow{"UnknownPrefix", "other-1", false, 0, "", 0}, KeyRow{"NoKey", "", false, 0, "", 0}),
    [](const auto &info) { return info.param.Tag; });

TEST(CSVParamToKey, WritesKeysBack)
{
    std::string key;
    // Id 40 builds its key from the length 7 and ignores the parameter text, while id 31 appends
    // its parameter. The unknown 99 returns false and clears the key.
    EXPECT_TRUE(CSVParamToKey(12, "", 0, key));
    EXPECT_EQ(key, "semicolon");
    EXPECT_TRUE(CSVParamToKey(40, "ignored", 7, key));
    EXPECT_EQ(key, "fixedlength-7");
    EXPECT_TRUE(CSVParamToKey(31, "a,b", 0, key));
    EXPECT_EQ(key, "customstrs-a,b");
    EXPECT_FALSE(CSVParamToKey(99, "", 0, key));
    EXPECT_EQ(key, "");
}

TEST(GetCSVParamItems, OrderAndCharacters)
{
    TCSVParamArray items;
    // With all eleven flags on, every item comes back in this fixed order. The system item has no
    // character of its own, fixedlength- takes a parameter and nochar does not.
    GetCSVParamItems(true, true, true, true, true, true, true, true, true, true, true, items);
    std::string keys;
    for (const TCSVParamItem &item : items)
        keys += item.Key + " ";
    EXPECT_EQ(keys, "auto keep system comma semicolon pipe hyphen space tab dquote squote "
                    "customstr- customcp- customstrs- customcps- fixedlength- nochar ");
    EXPECT_EQ(items[3].Character, ",");
    EXPECT_EQ(items[8].Character, "\t");
    EXPECT_EQ(items[9].Character, "\"");
    EXPECT_EQ(items[2].Character, "");
    EXPECT_EQ(items[9].Caption, "Double Quote");
    EXPECT_TRUE(items[15].TakesParameter);
    EXPECT_FALSE(items[16].TakesParameter);

    // With only the fifth flag set, just the two quote items remain, double quote (21) before
    // single quote (20).
    GetCSVParamItems(false, false, false, false, true, false, false, false, false, false, false,
                     items);
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0].ID, 21);
    EXPECT_EQ(items[1].ID, 20);
}

TEST(TCSVParamObj, TextsOfParameterKinds)
{
    TCSVParamObj list(0, 0, "", 0);
    // The list is split on commas outside double quotes, and a doubled quote inside a quoted item
    // stands for one quote. GetText and GetKey still return the parameter exactly as given.
    list.SetFromKey("customstrs-\";\",|,\"a\"\"b\"");
    EXPECT_EQ(list.ID, 31);
    EXPECT_EQ(list.GetText(), "\";\",|,\"a\"\"b\"");
    EXPECT_EQ(list.Strings, (TStrArray{";", "|", "a\"b"}));
    EXPECT_EQ(list.GetKey(), "customstrs-\";\",|,\"a\"\"b\"");

    TCSVParamObj codePoints(0, 0, "", 0);
    codePoints.SetFromKey("customcps-U+003B,#7C");
    EXPECT_EQ(codePoints.Strings, (TStrArray{";", "|"}));

    TCSVParamObj codePoint(0, 0, "", 0);
    codePoint.SetFromKey("customcp-U+0009");
    EXPECT_EQ(codePoint.GetText(), "\t");

    TCSVParamObj unchanged(12, 0, "", 0);
    // An unrecognised key leaves the object as it was, so id 12 still gives a semicolon.
    unchanged.SetFromKey("no such key");
    EXPECT_EQ(unchanged.ID, 12);
    EXPECT_EQ(unchanged.GetText(), ";");

    TCSVParamObj fixed(0, 0, "", 0);
    fixed.SetFromKey("fixedlength-4");
    EXPECT_EQ(fixed.GetText(), "");
    EXPECT_EQ(fixed.Length, 4);
}

TEST(TCSVParamObj, AutoStandsForTheDefaultUntilDetected)
{
    DecimalSeparatorGuard comma(",");
    // Before anything is detected, auto (id 1) gives the default: a semicolon as separator under a
    // decimal comma, and a double quote when the second argument is 1.
    EXPECT_EQ(TCSVParamObj(1, 0, "", 0).GetText(), ";");
    EXPECT_EQ(TCSVParamObj(1, 1, "", 0).GetText(), "\"");
}

TEST(TCSVParamSetObj, DetectedTextIsReadAndKeptForWriting)
{
    DecimalSeparatorGuard point(".");
    // With read choice auto and write choice 2, the first read returns the detected semicolon and
    // marks the set switched. The text is then kept as the write text, while the write id stays 2.
    TCSVParamSetObj set(1, 2, 0);
    set.SetDetected(";");
    EXPECT_EQ(set.GetText(true), ";");
    EXPECT_TRUE(set.Switched);
    EXPECT_EQ(set.GetText(false), ";");
    EXPECT_EQ(set.GetWriteID(), 2);
    EXPECT_EQ(set.WriteParam.CurrentText, ";");
}

TEST(TCSVParamSetObj, WriteChoiceWinsOverWhatWasRead)
{
    // The first read gives the detected tab. After that the set has switched, so write choice 11
    // gives a comma and becomes the current id.
    TCSVParamSetObj set(1, 11, 0);
    set.SetDetected("\t");
    EXPECT_EQ(set.GetText(true), "\t");
    EXPECT_EQ(set.GetText(true), ",");
    EXPECT_EQ(set.GetCurrentID(), 11);
}

TEST(TCSVParamSetObj, KeepRepeatsTheReadChoice)
{
    // With a fixed read choice, write id 2 takes over the read choice, so the write id becomes 13
    // and the text a pipe.
    TCSVParamSetObj set(13, 2, 0);
    EXPECT_EQ(set.GetWriteID(), 13);
    EXPECT_EQ(set.GetWriteText(), "|");
}

TEST(TCSVParamSetObj, ListsGiveTheirItems)
{
    TCSVParamSetObj set(31, 2, 0);
    set.ReadParam.SetFromKey("customstrs-;,|");
    EXPECT_TRUE(set.HasSeveral());
    EXPECT_FALSE(set.IsSingle());
    EXPECT_EQ(set.ReadParam.GetText(), ";,|");
    TStrArray list;
    set.GetTexts(true, list);
    EXPECT_EQ(list, (TStrArray{";", "|"}));
    EXPECT_TRUE(set.Switched);
    // Writing keeps the list kind of reading.
    EXPECT_EQ(set.GetCurrentID(), 31);

    // A single choice gives a one-item list, and asking for the write side (false) leaves the set
    // unswitched.
    TCSVParamSetObj single(12, 2, 0);
    single.GetTexts(false, list);
    EXPECT_EQ(list, TStrArray{";"});
    EXPECT_FALSE(single.Switched);
}

TEST(TStoredMixedCSVSeparatorsObj, KeepsTheDelimitersMet)
{
    TStoredMixedCSVSeparatorsObj stored;
    TStrArray2D cells;
    // Rows end at either line break and cells at either separator. FieldDelimiters receives the
    // line breaks met, in order. RowDelimiters gets one list per row of the separators met in it;
    // the last row "f" has none.
    EXPECT_EQ(stored.Explode2D(cells, "a;b|c\r\nd|e\nf", "\"", {";", "|"}, {"\r\n", "\n"}), 3);
    EXPECT_EQ(cells, (TStrArray2D{{"a", "b", "c"}, {"d", "e"}, {"f"}}));
    EXPECT_EQ(stored.FieldDelimiters, (TStrArray{"\r\n", "\n"}));
    ASSERT_GE(stored.RowDelimiters.size(), 2u);
    EXPECT_EQ(stored.RowDelimiters[0], (TStrArray{";", "|"}));
    EXPECT_EQ(stored.RowDelimiters[1], TStrArray{"|"});
    EXPECT_TRUE(stored.HasData());

    TStrArray fields;
    // Splitting a single line puts the separators met, in order, into FieldDelimiters and empties
    // RowDelimiters.
    stored.ExplodeLine(fields, "x|y;z", "\"", {";", "|"});
    EXPECT_EQ(fields, (TStrArray{"x", "y", "z"}));
    EXPECT_EQ(stored.FieldDelimiters, (TStrArray{"|", ";"}));
    EXPECT_TRUE(stored.RowDelimiters.empty());

    stored.Clear();
    EXPECT_FALSE(stored.HasData());
}

TEST(TStoredMixedCSVSeparatorsObj, ChunksAreRowsOfTheirOwn)
{
    TStoredMixedCSVSeparatorsObj stored;
    TStrArray2D cells;
    // A chunk size of 3 cuts the text into "a;b" and "c|d", and each chunk becomes its own row
    // with its separator recorded.
    EXPECT_EQ(stored.ExplodeChunks(cells, "a;bc|d", "\"", {";", "|"}, 3), 2);
    EXPECT_EQ(cells, (TStrArray2D{{"a", "b"}, {"c", "d"}}));
    EXPECT_EQ(stored.RowDelimiters, (TStrArray2D{{";"}, {"|"}}));
}

} // namespace
} // namespace zarnic
