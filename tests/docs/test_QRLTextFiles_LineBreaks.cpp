/*
 * Checks the line-break helpers through their public functions. These cover detecting the first
 * break kind in a text, mapping numeric break IDs to byte strings, captions and keys, splitting
 * and counting, the parameter object that parses custom keys, and the manager that picks the break
 * for reading and then for writing. The DetectRow and KeyRow tables run through TEST_P, and each
 * case is named by its Tag. The tests share no state, but the manager checks depend on call order,
 * because GetLineBreak(true) moves a manager from its reading choice to its writing choice.
 */
#include "docs/QRLTextFiles.h"
#include "../common/RowPrinter.h"

#include <gtest/gtest.h>

namespace zarnic {
namespace {

using zarnic::testing::PrintTo;

using namespace std::string_literals;

// One detection case: Expected is the ID DetectLineBreak must return for Text, and 0 means no
// break.
struct DetectRow
{
    const char *Tag;
    std::string Text;
    int32_t Expected;
};

// The rows fix the priority order: CR LF beats an earlier lone LF (1310), a lone LF beats an
// earlier CR (10), and form feed beats an earlier vertical tab (12). Escapes are split into
// separate literals so that a following letter is not read as one more hex digit.
const DetectRow kDetectRows[] = {
    {"None", "one line", 0},
    {"Empty", "", 0},
    {"CrLfWinsOverLf", "a\nb\r\nc", 1310},
    {"LfOnly", "a\nb\n", 10},
    {"CrOnly", "a\rb", 13},
    {"LfBeforeCr", "a\rb\nc", 10},
    {"EbcdicNewLine",
     "a\x15"
     "b",
     21},
    {"FormFeed",
     "a\x0C"
     "b",
     12},
    {"NextLine",
     "a\xC2\x85"
     "b",
     85},
    {"LineSeparator",
     "a\xE2\x80\xA8"
     "b",
     2028},
    {"ParagraphSeparator",
     "a\xE2\x80\xA9"
     "b",
     2029},
    {"VerticalTab",
     "a\x0B"
     "b",
     11},
    {"FormFeedBeforeVerticalTab",
     "a\x0B\x0C"
     "b",
     12},
};

class DetectLineBreakTest : public ::testing::TestWithParam<DetectRow>
{
};

TEST_P(DetectLineBreakTest, FindsTheFirstKindInPriorityOrder)
{
    EXPECT_EQ(DetectLineBreak(GetParam().Text), GetParam().Expected);
}

// Each Tag becomes the test's name, so Tags must be unique and valid identifiers.
INSTANTIATE_TEST_SUITE_P(Cases, DetectLineBreakTest, ::testing::ValuesIn(kDetectRows),
                         [](const auto &info) { return std::string(info.param.Tag); });

TEST(LineBreaks, SequencesAndStrings)
{
    // A text with no break falls back to CR LF rather than to an empty string.
    EXPECT_EQ(DetectLineBreakString("no break"), "\r\n");
    EXPECT_EQ(DetectLineBreakString("a\nb"), "\n");
    // ID 85 gives two UTF-8 bytes, while 37 and 155 give one byte each.
    EXPECT_EQ(LineBreakIDToString(85), "\xC2\x85");
    EXPECT_EQ(LineBreakIDToString(37), "%");
    EXPECT_EQ(LineBreakIDToString(155), "\x9B");
    // IDs 7 and 130 give no bytes, but the unknown ID 999 gives CR LF.
    EXPECT_EQ(LineBreakIDToString(7), "");
    EXPECT_EQ(LineBreakIDToString(130), "");
    EXPECT_EQ(LineBreakIDToString(999), "\r\n");
    // Every ID in the full list must survive the trip to its string and back; the streamed id
    // names any failing one.
    for (int32_t id : GetLineBreakIDList(true))
        EXPECT_EQ(LineBreakIDFromString(LineBreakIDToString(id), -1), id) << id;
    EXPECT_EQ(LineBreakIDFromString("\t", -1), 9);
    // The empty string maps to 7, the no-break ID, and an unmatched string returns the caller's
    // default.
    EXPECT_EQ(LineBreakIDFromString("", -1), 7);
    EXPECT_EQ(LineBreakIDFromString("ab", -5), -5);
    // false lists only the three common kinds, and true lists all 15.
    EXPECT_EQ(GetLineBreakIDList(false), (TIntArray{1310, 10, 13}));
    EXPECT_EQ(GetLineBreakIDList(true).size(), 15u);
}

TEST(LineBreaks, DisplayNamesAndKeys)
{
    // true picks a display caption and false an upper-case label; unknown IDs get a fixed fallback
    // either way.
    EXPECT_EQ(LineBreakToText(1, true), "Auto Detect");
    EXPECT_EQ(LineBreakToText(1, false), "AUTO");
    EXPECT_EQ(LineBreakToText(7, false), "NO LINEBREAK");
    EXPECT_EQ(LineBreakToText(4, false), "BINARY");
    EXPECT_EQ(LineBreakToText(10, false),
              "LF - Unix, Linux, macOS, Mac OS X, Android, AmigaOS, BSD (U+000A)");
    EXPECT_EQ(LineBreakToText(12345, true), "Unknown");
    EXPECT_EQ(LineBreakToText(12345, false), "UNKOWN");

    // Keys are trimmed and matched without regard to case. Any key not recognised, including the
    // parameterised custom prefixes, yields 3.
    EXPECT_EQ(LineBreakIDFromKey("  CRLF \t"), 1310);
    EXPECT_EQ(LineBreakIDFromKey("autodetect"), 1);
    EXPECT_EQ(LineBreakIDFromKey("lf_ebcdic"), 37);
    EXPECT_EQ(LineBreakIDFromKey("nochar"), 3);
    EXPECT_EQ(LineBreakIDFromKey("customstr-;;"), 3);
    EXPECT_EQ(LineBreakIDFromKey("whatever"), 3);
}

TEST(LineBreaks, SplitAndCount)
{
    TStrArray lines;
    // A trailing break leaves a final empty line, so two breaks give three lines; even empty text
    // yields one empty line.
    EXPECT_EQ(SplitTextLines(lines, "a\r\nb\r\n"), 3);
    EXPECT_EQ(lines, (TStrArray{"a", "b", ""}));
    lines.clear();
    EXPECT_EQ(SplitTextLines(lines, ""), 1);
    EXPECT_EQ(lines, (TStrArray{""}));
    // A mixed text splits at CR LF only; the lone LF stays inside its line.
    lines = {"kept"};
    // Lines are appended after the existing "kept" entry, and the return value is the array's
    // total size, 3, not the two lines just split.
    EXPECT_EQ(SplitTextLines(lines, "a\nb\r\nc"), 3);
    EXPECT_EQ(lines, (TStrArray{"kept", "a\nb", "c"}));
    lines.clear();
    // U+2028 is detected and split on, though it takes three bytes.
    SplitTextLines(lines, "x\xE2\x80\xA8y");
    EXPECT_EQ(lines, (TStrArray{"x", "y"}));

    // The second argument is a break ID: counting by LF (10) or CR LF (1310) finds the same three
    // breaks, and counting CR (13) in "a\r\nb" finds one.
    EXPECT_EQ(CountLineBreaks("a\r\nb\r\nc\r\n", 10), 3);
    EXPECT_EQ(CountLineBreaks("a\r\nb\r\nc\r\n", 1310), 3);
    EXPECT_EQ(CountLineBreaks("a\r\nb", 13), 1);
    EXPECT_EQ(CountLineBreaks("abc", 7), 0);
}

// One key-parsing case: whether LineBreakParamFromKey accepts Key, and the ID, Param and Length it
// must set.
struct KeyRow
{
    const char *Tag;
    std::string Key;
    bool Accepted;
    int32_t ID;
    std::string Param;
    int32_t Length;
};

// Refused keys still reset the outputs to 0, "" and 0. Prefixes match without regard to case,
// while the text after the first minus is kept as written. A fixed-length key yields a Length only
// when that text is a number, as 80 versus "abc" shows.
const KeyRow kKeyRows[] = {
    {"SimpleTrimmedUpper", " CRLF ", true, 1310, "", 0},
    {"PercentTab", "%tab%", true, 9, "", 0},
    {"NoChar", "nochar", true, 7, "", 0},
    {"CustomString", "customstr-;;", true, 110, ";;", 0},
    {"CustomStringKeepsCase", "CustomStr-AbC", true, 110, "AbC", 0},
    {"CustomStrings", "customstrs-\"a,b\",c", true, 111, "\"a,b\",c", 0},
    {"CustomCodePoint", "customcp-U+000A", true, 120, "U+000A", 0},
    {"CustomCodePoints", "customcps-#0D,#0A", true, 121, "#0D,#0A", 0},
    {"FixedLengthMixedCase", "FixedLength-80", true, 130, "80", 80},
    {"FixedLengthLetters", "fixedlength-abc", true, 130, "abc", 0},
    {"NoMinusNoSimpleKey", "bogus", false, 0, "", 0},
    {"OtherPrefix", "custom-x", false, 0, "", 0},
    {"BinaryIsNoChooserKey", "binary", false, 0, "", 0},
};

class LineBreakParamKeys : public ::testing::TestWithParam<KeyRow>
{
};

TEST_P(LineBreakParamKeys, ParseAndWriteBack)
{
    const KeyRow &r = GetParam();
    // The outputs start at values no row expects, so every row proves that each output is
    // overwritten.
    int32_t id = -1;
    std::string param = "stale";
    int32_t length = -1;
    EXPECT_EQ(LineBreakParamFromKey(r.Key, id, param, length), r.Accepted);
    EXPECT_EQ(id, r.ID);
    EXPECT_EQ(param, r.Param);
    EXPECT_EQ(length, r.Length);
    // Fixed-length keys are rebuilt from Length, not from Param (see fixedlength-72 below), so
    // "abc" would not come back; refused keys have nothing to write.
    if (!r.Accepted || id == 130)
        return;
    std::string key;
    // The written key need not match the input's spelling; it only has to parse back to the same
    // ID and Param.
    ASSERT_TRUE(LineBreakParamToKey(id, param, length, key));
    int32_t id2 = -1;
    std::string param2;
    int32_t length2 = -1;
    EXPECT_TRUE(LineBreakParamFromKey(key, id2, param2, length2));
    EXPECT_EQ(id2, id);
    EXPECT_EQ(param2, param);
}

INSTANTIATE_TEST_SUITE_P(Cases, LineBreakParamKeys, ::testing::ValuesIn(kKeyRows),
                         [](const auto &info) { return std::string(info.param.Tag); });

TEST(LineBreaks, ParamToKeyForKeylessIds)
{
    std::string key = "x";
    // IDs with no chooser key return false and clear the output key.
    EXPECT_FALSE(LineBreakParamToKey(0, "", 0, key));
    EXPECT_EQ(key, "");
    EXPECT_FALSE(LineBreakParamToKey(4, "", 0, key));
    EXPECT_FALSE(LineBreakParamToKey(999, "", 0, key));
    EXPECT_TRUE(LineBreakParamToKey(130, "", 72, key));
    EXPECT_EQ(key, "fixedlength-72");
}

TEST(LineBreaks, ChooserItems)
{
    TLineBreakParamArray items;
    // With all twelve flags set, the chooser lists 25 items in this fixed order.
    GetLineBreakParamItems(true, true, true, true, true, true, true, true, true, true, true, true,
                           items);
    std::vector<int32_t> ids;
    for (const auto &i : items)
        ids.push_back(i.ID);
    EXPECT_EQ(ids,
              (std::vector<int32_t>{1,  2,  3,    1310, 10, 13, 21,  6,   37,  155, 29,  30, 31,
                                    12, 85, 2028, 2029, 11, 9,  110, 120, 111, 121, 130, 7}));
    // Plain kinds reuse their upper-case labels as captions, but some kinds have their own, such
    // as Tab and Code Point(s).
    EXPECT_EQ(items[3].Key, "crlf");
    EXPECT_EQ(items[3].Caption, LineBreakToText(1310, false));
    EXPECT_EQ(items[18].Caption, "Tab");
    EXPECT_EQ(items[20].Caption, "Code Point(s)");
    // Only the four custom kinds and fixed length take a parameter.
    for (const auto &i : items)
        EXPECT_EQ(i.TakesParameter,
                  i.ID == 110 || i.ID == 111 || i.ID == 120 || i.ID == 121 || i.ID == 130)
            << i.ID;

    // items is replaced, not appended to: with only the fourth and last flags set it holds four
    // items, and the last is keyed nochar.
    GetLineBreakParamItems(false, false, false, true, false, false, false, false, false, false,
                           false, true, items);
    ASSERT_EQ(items.size(), 4u);
    EXPECT_EQ(items[3].Key, "nochar");
}

TEST(LineBreakParamObj, ListsAndCodePoints)
{
    TLineBreakParamObj p(1310, "", 0);
    // Inside the list, a doubled quote within quotes stands for one quote, so the items are ;, a
    // lone quote and ab.
    p.SetFromKey("customstrs-\";\",\"\"\"\",ab");
    EXPECT_EQ(p.ID, 111);
    EXPECT_EQ(p.Strings, (TStrArray{";", "\"", "ab"}));
    EXPECT_FALSE(p.AllSingleChars);
    // For a list ID, the break string is the raw parameter text.
    EXPECT_EQ(p.GetLineBreakString(0), "\";\",\"\"\"\",ab");

    // Code points can be written as U+hex, #hex or plain decimal, with spaces trimmed. All three
    // decode to single bytes, so CharSet holds exactly those three bits.
    p.SetFromKey("customcps-U+000A,#0D, 9");
    EXPECT_EQ(p.ID, 121);
    EXPECT_EQ(p.Strings, (TStrArray{"\n", "\r", "\t"}));
    EXPECT_TRUE(p.AllSingleChars);
    EXPECT_TRUE(p.CharSet.test('\n') && p.CharSet.test('\r') && p.CharSet.test('\t'));
    EXPECT_EQ(p.CharSet.count(), 3u);

    // The code points of one key join into one UTF-8 string, A then é, and GetKey returns the key
    // as it was written.
    p.SetFromKey("customcp-U+0041 U+00E9");
    EXPECT_EQ(p.GetLineBreakString(0), "A\xC3\xA9");
    EXPECT_EQ(p.GetKey(), "customcp-U+0041 U+00E9");

    // A key that cannot be parsed keeps the ID of the previous key.
    p.SetFromKey("not a key");
    EXPECT_EQ(p.ID, 120);

    TLineBreakParamObj autoParam(1, "", 0);
    EXPECT_TRUE(autoParam.IsAuto());
    // An auto parameter adopts whatever detected ID it is given.
    EXPECT_EQ(autoParam.ResolveID(10), 10);
    EXPECT_EQ(autoParam.GetLineBreakString(10), "\n");
    EXPECT_EQ(TLineBreakParamObj(130, "", 12).GetLineBreakString(10), "");
}

TEST(LineBreakManager, ReadsDetectedAndWritesChoice)
{
    TLineBreakManagerObj keep(1, 2);
    keep.DetectedID = 10;
    // GetLineBreak(true) returns the reading break and then moves the manager to writing; with the
    // write choice 2, writing repeats the detected LF.
    EXPECT_EQ(keep.GetLineBreak(true), "\n");
    EXPECT_TRUE(keep.Switched);
    EXPECT_EQ(keep.GetLineBreak(false), "\n");
    EXPECT_EQ(keep.GetWriteID(), 10);

    TLineBreakManagerObj crlf(1, 1310);
    crlf.DetectedID = 10;
    EXPECT_EQ(crlf.GetCurrentID(), 10);
    // The first call still returns the detected LF. After the switch the same call returns the CR
    // LF write choice, and GetCurrentID follows it.
    EXPECT_EQ(crlf.GetLineBreak(true), "\n");
    EXPECT_EQ(crlf.GetLineBreak(true), "\r\n");
    EXPECT_EQ(crlf.GetCurrentID(), 1310);

    // "Keep" for writing repeats a fixed reading choice.
    TLineBreakManagerObj fixed(13, 2);
    fixed.DetectedID = 10;
    // The fixed read choice 13 wins over the detected 10.
    EXPECT_EQ(fixed.GetWriteLineBreak(), "\r");
    EXPECT_EQ(fixed.GetWriteID(), 13);

    TLineBreakManagerObj several(1, 2);
    several.ReadParam.SetFromKey("customstrs-;,|");
    EXPECT_TRUE(several.HasSeveralLineBreaks());
    EXPECT_FALSE(several.IsSingleLineBreak());
    TStrArray list;
    several.GetLineBreaks(true, list);
    // The list comes from the read parameter, and the call switches the manager just as
    // GetLineBreak(true) does.
    EXPECT_EQ(list, (TStrArray{";", "|"}));
    EXPECT_TRUE(several.Switched);

    TLineBreakManagerObj fixedLength(130, 1310);
    EXPECT_FALSE(fixedLength.IsSingleLineBreak());
    // Without the switch, the fixed-length read side gives one empty string, and list is replaced
    // rather than appended to.
    fixedLength.GetLineBreaks(false, list);
    EXPECT_EQ(list, (TStrArray{""}));
}

} // namespace
} // namespace zarnic
