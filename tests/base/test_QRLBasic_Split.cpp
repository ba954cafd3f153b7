/*
 * Tests the unquoted splitters: Explode and its single-char, two-char and char-set workers, line
 * splitting, integer parsing, splitting into characters and chunks, 2D explode and line wrapping.
 * Every splitter appends after what the array already holds, so most cases start from kOld and are
 * compared with withOld. Return values differ between functions and between empty and non-empty
 * input, so each row pins the exact number expected.
 */
#include "base/QRLBasic.h"
#include "../common/RowPrinter.h"

#include <gtest/gtest.h>

namespace zarnic {
namespace {

using zarnic::testing::PrintTo;

using namespace std::string_literals;

// Names each parameterised case after its row's tag.
template <typename Row>
std::string tagOf(const ::testing::TestParamInfo<Row> &info)
{
    return info.param.tag;
}

// Every splitter appends behind what the array already holds.
const TStrArray kOld = {"old"};

// Builds the expected array: kOld followed by the given parts.
TStrArray withOld(TStrArray parts)
{
    TStrArray all = kOld;
    all.insert(all.end(), parts.begin(), parts.end());
    return all;
}

// One Explode case: delimiter, text, parts appended after kOld, and the expected return.
struct ExplodeCase
{
    const char *tag;
    std::string delimiter, text;
    TStrArray parts;
    int32_t result; // with one element already in the array
};

class ExplodeTest : public ::testing::TestWithParam<ExplodeCase>
{
};

TEST_P(ExplodeTest, AppendsParts)
{
    const ExplodeCase &c = GetParam();
    TStrArray arr = kOld;
    EXPECT_EQ(Explode(arr, c.delimiter, c.text), c.result);
    EXPECT_EQ(arr, withOld(c.parts));
}

// Explode returns the new length. For empty text or an empty delimiter it instead returns the
// index of the single element it appends. Matching runs left to right without overlap: "--" in
// "a---b" gives "a" and "-b". A partial delimiter at the end of the text never matches, and NUL
// bytes are ordinary bytes.
INSTANTIATE_TEST_SUITE_P(
    QRLBasicSplit, ExplodeTest,
    ::testing::Values(ExplodeCase{"empty_part_kept", ",", "a,b,,c", {"a", "b", "", "c"}, 5},
                      ExplodeCase{"delimiters_at_ends", ",", ",a,", {"", "a", ""}, 4},
                      ExplodeCase{"no_delimiter", ",", "abc", {"abc"}, 2},
                      ExplodeCase{"empty_text_gives_index", ",", "", {""}, 1},
                      ExplodeCase{"empty_delimiter_gives_index", "", "abc", {"abc"}, 1},
                      ExplodeCase{"two_bytes_no_overlap", "--", "a---b", {"a", "-b"}, 3},
                      ExplodeCase{"two_bytes_crlf", "\r\n", "a\r\n\r\nb\n", {"a", "", "b\n"}, 4},
                      ExplodeCase{"three_bytes_adjacent", "---", "a------b", {"a", "", "b"}, 4},
                      ExplodeCase{"end_never_joins", "aaa", "xa", {"xa"}, 2},
                      ExplodeCase{"text_shorter_than_delimiter", "--", "-", {"-"}, 2},
                      ExplodeCase{"multibyte_delimiter",
                                  "\xE2\x80\xA2",
                                  "a\xE2\x80\xA2"
                                  "b",
                                  {"a", "b"},
                                  3},
                      ExplodeCase{"nul_bytes_split_too", "|", "a\0|b"s, {"a\0"s, "b"}, 3}),
    tagOf<ExplodeCase>);

TEST(QRLBasicSplit, EmptyArrayGivesIndexZero)
{
    TStrArray arr;
    EXPECT_EQ(Explode(arr, ",", ""), 0);
    EXPECT_EQ(arr, (TStrArray{""}));
}

// Long texts take a character-walking path for delimiters of one or two characters; its
// parts must match those of a plain byte search even across NULs and broken sequences.
TEST(QRLBasicSplit, LongTextsSplitLikeShortOnes)
{
    const std::string bullet = "\xE2\x80\xA2"; // one character, three bytes
    const std::string pair = "\xC3\xA9"
                             "\xC3\xA9"; // two characters, four bytes
    for (const std::string &delim : {bullet, pair, "abc"s}) {
        std::string text;
        TStrArray expected;
        std::string part;
        for (int i = 0; text.size() < 25000; ++i) {
            // Every third part gets a NUL and 0xFF, every fifth a cut-off three-byte sequence, and
            // every seventh a lone continuation byte, so the long path meets broken input often.
            part = "p" + std::to_string(i) + (i % 3 == 0 ? "\0\xFF"s : "") +
                   (i % 5 == 0 ? "\xE2\x80"s : "") + (i % 7 == 0 ? "\x80"s : "");
            if (i > 0)
                text += delim;
            text += part;
            expected.push_back(part);
        }
        // The final delimiter adds an empty last part, and ASSERT_GE guarantees the text is long
        // enough to take the long-text path.
        text += delim;
        expected.push_back("");
        ASSERT_GE(text.size(), 20000u);
        TStrArray arr = kOld;
        // The expected value is the new length: kOld plus every part.
        EXPECT_EQ(Explode(arr, delim, text), static_cast<int32_t>(expected.size()) + 1);
        EXPECT_EQ(arr, withOld(expected)) << "delimiter of " << delim.size() << " bytes";
    }
}

// A stray continuation byte can start a delimiter inside another character.
TEST(QRLBasicSplit, LongTextMatchesInsideCharacters)
{
    const std::string delim = "\x80"
                              "\xC3\xA9"; // two characters
    // "\xC2" followed by the delimiter's first byte forms one character, yet the match starts
    // inside it, so "\xC2" ends the first part.
    const std::string text = std::string(20000, 'a') + "\xC2" + delim + "z";
    TStrArray arr;
    EXPECT_EQ(Explode(arr, delim, text), 2);
    EXPECT_EQ(arr, (TStrArray{std::string(20000, 'a') + "\xC2", "z"}));
}

TEST(QRLBasicSplit, WorkersAppendAndCount)
{
    TStrArray arr = kOld;
    // ExplodeByChar and ExplodeByCharSet return the new length, but for empty text they return the
    // index of the empty element they append. ExplodeByTwoChars returns the new length even then.
    // A text shorter than the delimiter becomes one part, and ExplodeByTwoChars also splits at a
    // three-byte delimiter.
    EXPECT_EQ(ExplodeByChar(arr, ';', "a;;b"), 4);
    EXPECT_EQ(ExplodeByChar(arr, ';', ""), 4);
    EXPECT_EQ(arr, withOld({"a", "", "b", ""}));

    arr = kOld;
    EXPECT_EQ(ExplodeByTwoChars(arr, "ab", ""), 2); // the new length, unlike Explode
    EXPECT_EQ(ExplodeByTwoChars(arr, "ab", "a"), 3);
    EXPECT_EQ(ExplodeByTwoChars(arr, "abc", "xabcy"), 5);
    EXPECT_EQ(arr, withOld({"", "a", "x", "y"}));

    arr = kOld;
    EXPECT_EQ(ExplodeByCharSet(arr, CharSetOf(",;"), "a,b;;c"), 5);
    EXPECT_EQ(ExplodeByCharSet(arr, CharSetOf(","), ""), 5);
    EXPECT_EQ(arr, withOld({"a", "b", "", "c", ""}));
}

struct LinesCase
{
    const char *tag;
    std::string text;
    TStrArray lines;
    int32_t result;
};

class ExplodeLinesTest : public ::testing::TestWithParam<LinesCase>
{
};

TEST_P(ExplodeLinesTest, ChoosesOneKindOfBreak)
{
    TStrArray arr = kOld;
    EXPECT_EQ(ExplodeLines(arr, GetParam().text), GetParam().result);
    EXPECT_EQ(arr, withOld(GetParam().lines));
}

// Only one kind of break is used: CRLF if any is present, otherwise LF, otherwise CR, and the
// other breaks stay in the text. The return is the new length, or the index of the appended
// element when there is no break.
INSTANTIATE_TEST_SUITE_P(QRLBasicSplit, ExplodeLinesTest,
                         ::testing::Values(LinesCase{"crlf_wins", "a\r\nb\nc", {"a", "b\nc"}, 3},
                                           LinesCase{"lf_before_cr", "a\nb\rc", {"a", "b\rc"}, 3},
                                           LinesCase{"cr_only", "a\rb", {"a", "b"}, 3},
                                           LinesCase{"final_break", "a\r\n", {"a", ""}, 3},
                                           LinesCase{"no_break_gives_index", "abc", {"abc"}, 1},
                                           LinesCase{"empty_gives_index", "", {""}, 1}),
                         tagOf<LinesCase>);

TEST(QRLBasicSplit, ExplodeToIntArraySkipsUnreadableParts)
{
    TIntArray ints = {9};
    // The return value is the number of integers appended. Blanks around a number are allowed,
    // while unreadable, empty and too-large parts are skipped. "$10" is read as hexadecimal and
    // gives 16.
    EXPECT_EQ(ExplodeToIntArray(ints, ",", "1, x ,3"), 2);
    EXPECT_EQ(ExplodeToIntArray(ints, ",", ""), 0);
    EXPECT_EQ(ExplodeToIntArray(ints, "|", " $10 |-2||99999999999"), 2);
    EXPECT_EQ(ints, (TIntArray{9, 1, 3, 16, -2}));
}

struct CharsCase
{
    const char *tag;
    std::string text;
    TStrArray chars;
    int32_t result;
};

class SplitIntoCharactersTest : public ::testing::TestWithParam<CharsCase>
{
};

TEST_P(SplitIntoCharactersTest, KeepsMarksWithTheirBase)
{
    TStrArray arr = kOld;
    EXPECT_EQ(SplitIntoCharacters(arr, GetParam().text), GetParam().result);
    EXPECT_EQ(arr, withOld(GetParam().chars));
}

// The return value is the index of the last element. A combining mark joins the character before
// it only within the same call, never the existing element. NUL is dropped, and a stray 0xFF is
// re-encoded as the two-byte sequence shown.
INSTANTIATE_TEST_SUITE_P(
    QRLBasicSplit, SplitIntoCharactersTest,
    ::testing::Values(CharsCase{"combining_joined",
                                "e\xCC\x81"
                                "a",
                                {"e\xCC\x81", "a"},
                                2},
                      CharsCase{"leading_mark_alone", "\xCC\x81", {"\xCC\x81"}, 1},
                      CharsCase{"mark_not_joined_to_old_element",
                                "\xCC\x81"
                                "b",
                                {"\xCC\x81", "b"},
                                2},
                      CharsCase{"nul_left_out", "a\0b"s, {"a", "b"}, 2},
                      CharsCase{"stray_byte_reencoded", "\xFF", {"\xC3\xBF"}, 1},
                      CharsCase{"four_bytes", "\xF0\x9F\x98\x80!", {"\xF0\x9F\x98\x80", "!"}, 2},
                      CharsCase{"empty_gives_index", "", {""}, 1}),
    tagOf<CharsCase>);

struct ChunksCase
{
    const char *tag;
    std::string text;
    int32_t chunkChars;
    TStrArray chunks;
};

class SplitIntoChunksTest : public ::testing::TestWithParam<ChunksCase>
{
};

TEST_P(SplitIntoChunksTest, CutsWholeCharacters)
{
    TStrArray arr = kOld;
    // The text comes first and the array second, unlike the Explode functions.
    SplitIntoChunks(GetParam().text, arr, GetParam().chunkChars);
    EXPECT_EQ(arr, withOld(GetParam().chunks));
}

// Counts are in characters, not bytes. A positive count cuts from the start and a negative one
// from the end, so the short chunk comes first. Zero, or a count at least as long as the text,
// gives one chunk; INT32_MIN must not break this.
INSTANTIATE_TEST_SUITE_P(
    QRLBasicSplit, SplitIntoChunksTest,
    ::testing::Values(
        ChunksCase{"from_start", "abcdefg", 3, {"abc", "def", "g"}},
        ChunksCase{"from_end", "abcdefg", -3, {"a", "bcd", "efg"}},
        ChunksCase{"from_end_even", "abcdef", -3, {"abc", "def"}},
        ChunksCase{"zero", "abcdefg", 0, {"abcdefg"}},
        ChunksCase{"exact_length", "abcdefg", 7, {"abcdefg"}},
        ChunksCase{"longer", "abcdefg", -9, {"abcdefg"}}, ChunksCase{"empty", "", 3, {""}},
        ChunksCase{
            "multibyte", "\xC3\xA9\xC3\xA9\xE2\x82\xAC", 2, {"\xC3\xA9\xC3\xA9", "\xE2\x82\xAC"}},
        ChunksCase{"min_int", "abc", INT32_MIN, {"abc"}}),
    tagOf<ChunksCase>);

TEST(QRLBasicSplit, SplitIntoChunks2DReplacesTable)
{
    TStrArray2D table = {{"x", "y"}, {"z"}, {"w"}, {"v"}};
    // The table is replaced rather than appended to. Here each row takes 4 characters and each
    // cell 2, so "abcdefg" becomes rows "abcd" and "efg", then cells of two.
    SplitIntoChunks2D("abcdefg", table, 4, 2);
    EXPECT_EQ(table, (TStrArray2D{{"ab", "cd"}, {"ef", "g"}}));
}

TEST(QRLBasicSplit, Explode2DAppendsRows)
{
    TStrArray2D table = {{"old"}};
    // Returns the index of the last row. An empty text still appends a row holding one empty cell,
    // so the second call returns 3.
    EXPECT_EQ(Explode2D(table, "a,b\r\nc", "\r\n", ","), 2);
    EXPECT_EQ(table, (TStrArray2D{{"old"}, {"a", "b"}, {"c"}}));
    EXPECT_EQ(Explode2D(table, "", "\r\n", ","), 3);
    EXPECT_EQ(table.back(), (TStrArray{""}));
}

TEST(QRLBasicSplit, WrapLinesWrapsLongAndMultiLineElements)
{
    const TCharSet space = CharSetOf(" ");
    const std::string eighty = std::string(40, 'a') + " " + std::string(39, 'b');
    const std::string eightyOne = eighty + "c";
    TStrArray result = {"stale"};
    // The result is replaced, so "stale" disappears. A line of exactly 80 characters is kept; one
    // more breaks at the space, which is dropped, and CRLF inside an element also splits it.
    WrapLines(80, space, result, {eighty, eightyOne, "x\r\ny", "short"});
    EXPECT_EQ(result, (TStrArray{eighty, std::string(40, 'a'), std::string(39, 'b') + "c", "x", "y",
                                 "short"}));

    // Wrapping an array into itself keeps its lines.
    TStrArray lines = {"aaa bbb", "c"};
    WrapLines(4, space, lines, lines);
    EXPECT_EQ(lines, (TStrArray{"aaa", "bbb", "c"}));
}

// A long path without spaces in the question box: every line holds whole characters.
TEST(QRLBasicSplit, WrapLinesCutsKoreanPathBetweenCharacters)
{
    TStrArray result;
    WrapLines(80, CharSetOf(" "), result,
              {"/home/사용자/문서/업무보고서_자동정리_단축키모음_2024년_하반기_최종본_수정본_"
               "검토완료_결재대기_보관용_사본/업무보고서_자동정리_단축키모음_2024년_하반기.znhk"});
    EXPECT_EQ(result, (TStrArray{"/home/사용자/문서/업무보고서_자동정리_단축키모음_2024년_하",
                                 "반기_최종본_수정본_검토완료_결재대기_보관용_사본/업무보",
                                 "고서_자동정리_단축키모음_2024년_하반기.znhk"}));
}

} // namespace
} // namespace zarnic
