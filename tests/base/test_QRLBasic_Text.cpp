/*
 * Checks the text helpers of QRLBasic and Utf8 with GoogleTest: integer parsing with prefixes,
 * case-aware replacement, character counting that joins combining marks, whitespace and character
 * filters, small splitters, line wrapping, stream comparison and placeholder substitution. Most
 * groups put their rows in a struct with a tag, run a TestWithParam over them, and name each
 * instance through tagOf. The placeholder tests compare ReplacePlaceholdersInTurn against a
 * reference that calls ReplaceTextEx once per name. They do this on fixed rows and on 20000 texts
 * from a seeded generator, and a difference in either the text or the found flags fails.
 */
#include "../common/RowPrinter.h"
#include "base/QRLBasic.h"
#include "base/Utf8.h"

#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <sstream>
#include <utility>
#include <vector>

namespace zarnic {
namespace {

using zarnic::testing::PrintTo;

using namespace std::string_literals;

const char *const kE_ACUTE = "\xC3\xA9";   // é
const char *const kCOMBINING = "\xCC\x81"; // U+0301

// Gives each instance its row's tag as the test-name suffix, so tags must be unique within a suite
// and use only characters GoogleTest accepts in names.
template <typename Row>
std::string tagOf(const ::testing::TestParamInfo<Row> &info)
{
    return info.param.tag;
}

// ---- integer syntax ----

struct IntCase
{
    // The value field is compared only when valid is true, so the invalid rows carry 0 there.
    const char *tag;
    std::string text;
    bool valid;
    int32_t value;
};

class IntSyntaxTest : public ::testing::TestWithParam<IntCase>
{
};

TEST_P(IntSyntaxTest, ReadsOrFallsBack)
{
    const IntCase &c = GetParam();
    // Seeded with a non-zero value, but only the returned flag of TryStrToIntEx is checked, not
    // what it leaves in v.
    int32_t v = 12345;
    EXPECT_EQ(TryStrToIntEx(c.text, v), c.valid);
    // StrToIntDefEx must agree with TryStrToIntEx: the parsed value when valid, otherwise the
    // default -77, which differs from every row's value.
    EXPECT_EQ(StrToIntDefEx(c.text, -77), c.valid ? c.value : -77);
}

// The rows fix the accepted syntax. Leading blanks are allowed, but trailing or inner ones are
// not. $, X and 0x mark hex, % marks binary and & marks octal, and a sign may come before the
// prefix. Hex may use the full 32-bit pattern ($FFFFFFFF reads as -1), while decimal 2147483648
// fails. The last two rows set a length limit: 254 blanks plus a digit (255 bytes) parse, and 255
// blanks plus a digit (256 bytes) do not.
INSTANTIATE_TEST_SUITE_P(
    QRLBasicText, IntSyntaxTest,
    ::testing::Values(
        IntCase{"decimal", "42", true, 42}, IntCase{"signs", "-42", true, -42},
        IntCase{"plus", "+7", true, 7}, IntCase{"leading_blanks", " \t 5", true, 5},
        IntCase{"trailing_blank", "5 ", false, 0}, IntCase{"dollar_hex", "$ff", true, 255},
        IntCase{"x_hex", "X1A", true, 26}, IntCase{"0x_hex", "0x10", true, 16},
        IntCase{"neg_hex", "-$10", true, -16}, IntCase{"binary", "%101", true, 5},
        IntCase{"octal", "&17", true, 15}, IntCase{"bad_octal_digit", "&8", false, 0},
        IntCase{"max", "2147483647", true, 2147483647},
        IntCase{"min", "-2147483648", true, INT32_MIN}, IntCase{"over_max", "2147483648", false, 0},
        IntCase{"hex_full_pattern", "$FFFFFFFF", true, -1},
        IntCase{"hex_over_32_bits", "$100000000", false, 0}, IntCase{"empty", "", false, 0},
        IntCase{"sign_only", "-", false, 0}, IntCase{"prefix_only", "$", false, 0},
        IntCase{"blanks_only", "  ", false, 0}, IntCase{"inner_blank", "1 2", false, 0},
        IntCase{"long_text", std::string(255, ' ') + "1", false, 0},
        IntCase{"just_under_limit", std::string(254, ' ') + "1", true, 1}),
    tagOf<IntCase>);

// ---- replacement ----

struct ReplaceCase
{
    // The flags field is passed unchanged to ReplaceTextEx. By the rows, value 1 selects replacing
    // every match and value 2 ignores case, so 3 does both and 0 replaces only the first exact
    // match.
    const char *tag;
    std::string text, oldText, newText;
    int32_t flags; // -1: ReplaceAll
    std::string expected;
};

class ReplaceTest : public ::testing::TestWithParam<ReplaceCase>
{
};

TEST_P(ReplaceTest, Replaces)
{
    const ReplaceCase &c = GetParam();
    // A negative flags value routes to ReplaceAll, so one table covers both functions. In the
    // ignore-case rows, matching is case-insensitive but the text around a match keeps its case:
    // "aXbxc" becomes "a-b-c". The new text goes in as given: "%date%" with "%DATE%" becomes "d".
    const std::string result = c.flags < 0 ? ReplaceAll(c.text, c.oldText, c.newText)
                                           : ReplaceTextEx(c.text, c.oldText, c.newText, c.flags);
    EXPECT_EQ(result, c.expected);
}

// The ReplaceAll rows show a left-to-right scan that never looks at text it has just written. In
// "abb", replacing "ab" with "aa" gives "aab", although the new "ab" at index 1 would match again.
// In "aaa", "aa" becomes "a" once, giving "aa". An empty old text, or one longer than the text,
// leaves the input unchanged, and NUL bytes are matched like any other byte.
INSTANTIATE_TEST_SUITE_P(
    QRLBasicText, ReplaceTest,
    ::testing::Values(
        ReplaceCase{"all_longer_new", "abc", "b", "xyz", -1, "axyzc"},
        ReplaceCase{"all_old_longer_than_text", "abc", "abcd", "x", -1, "abc"},
        ReplaceCase{"all_empty_old", "abc", "", "x", -1, "abc"},
        ReplaceCase{"all_case_sensitive", "abc", "B", "x", -1, "abc"},
        ReplaceCase{"all_no_overlap_no_rescan", "aaa", "aa", "a", -1, "aa"},
        ReplaceCase{"all_equal_length", "abb", "ab", "aa", -1, "aab"},
        ReplaceCase{"all_equal_length_rescans_original", "aaaa", "aa", "ab", -1, "abab"},
        ReplaceCase{"all_delete_byte", "a-b-c", "-", "", -1, "abc"},
        ReplaceCase{"all_byte_to_byte", "a b c", " ", "_", -1, "a_b_c"},
        ReplaceCase{"all_longer_pair", "<X> and <X>", "<X>", "value", -1, "value and value"},
        ReplaceCase{"all_nul_bytes", "a\0b\0"s, "\0"s, "-", -1, "a-b-"},
        ReplaceCase{"ex_all_ignore_case", "Hello hello", "HELLO", "x", 3, "x x"},
        ReplaceCase{"ex_first_ignore_case", "Hello hello", "HELLO", "x", 2, "x hello"},
        ReplaceCase{"ex_all_case_sensitive", "Hello hello", "HELLO", "x", 1, "Hello hello"},
        ReplaceCase{"ex_first_case_sensitive", "Hello hello", "hello", "x", 0, "Hello x"},
        ReplaceCase{"ex_keeps_case_between", "aXbxc", "x", "-", 3, "a-b-c"},
        ReplaceCase{"ex_new_inserted_unchanged", "%date%", "%DATE%", "d", 3, "d"},
        ReplaceCase{"ex_non_ascii_ignore_case", "\xC3\xA9t\xC3\xA9", "\xC3\x89T", "x", 3,
                    "x\xC3\xA9"},
        // Dotless i upper-cases to one byte fewer; the cut must still land in the original.
        ReplaceCase{"ex_length_changing_upper",
                    "\xC4\xB1"
                    "ab",
                    "AB", "x", 3, "\xC4\xB1x"},
        ReplaceCase{"ex_empty_old", "abc", "", "x", 3, "abc"},
        ReplaceCase{"ex_empty_text", "", "a", "x", 3, ""}),
    tagOf<ReplaceCase>);

// ---- character counting ----

TEST(QRLBasicText, CharCountFollowsCombiningMarks)
{
    // Counts characters as a reader sees them: a combining mark joins the character before it, and
    // marks with nothing before them still count as one character.
    EXPECT_EQ(UTF8CharCount(""), 0);
    EXPECT_EQ(UTF8CharCount("e"s + kCOMBINING), 1);
    EXPECT_EQ(UTF8CharCount(kCOMBINING), 1);
    EXPECT_EQ(UTF8CharCount(kCOMBINING + std::string(kCOMBINING)), 1);
    // The count ends at the first NUL byte, so only the 'a' is counted.
    EXPECT_EQ(UTF8CharCount("a\0b"s), 1);
    EXPECT_EQ(UTF8CharCount("\x80\xFF"), 2); // stray bytes are characters of their own
    EXPECT_EQ(UTF8CharCount("a\xC0\xAF"
                            "b"),
              1); // an overlong NUL ends the walk
    // A three-byte and a four-byte sequence each count once, giving 2 for seven bytes.
    EXPECT_EQ(UTF8CharCount("\xE2\x82\xAC\xF0\x9F\x98\x80"), 2);
}

TEST(QRLBasicText, CombiningMarkRanges)
{
    // The true list holds the ends of the ranges treated as marks plus the single points 0x3099
    // and 0x309A. The false list holds the neighbours just outside them (0x02FF, 0x0370, 0x3098,
    // 0x309B, 0xFE30) and a plain 'A'.
    for (uint32_t cp :
         {0x0300u, 0x036Fu, 0x1AB0u, 0x1DFFu, 0x20D0u, 0x2DE0u, 0xFE2Fu, 0x3099u, 0x309Au})
        EXPECT_TRUE(IsCombiningMark(cp)) << std::hex << cp;
    for (uint32_t cp : {0x02FFu, 0x0370u, 0x309Bu, 0x3098u, 0x41u, 0xFE30u})
        EXPECT_FALSE(IsCombiningMark(cp)) << std::hex << cp;
}

// ---- one-argument transformations ----

struct TransformCase
{
    const char *tag;
    // A plain function pointer, so multi-argument helpers need the capture-free wrappers below to
    // fix their extra arguments.
    std::string (*fn)(std::string_view);
    std::string text;
    std::string expected;
};

class TransformTest : public ::testing::TestWithParam<TransformCase>
{
};

TEST_P(TransformTest, Transforms)
{
    EXPECT_EQ(GetParam().fn(GetParam().text), GetParam().expected);
}

std::string collapseSlash(std::string_view s)
{
    return CollapseRepeatedChar(s, '/');
}
// With these flags the rows show leading blanks dropped, space runs reduced to one space, and a
// run of line breaks with the blanks around it reduced to a single break. The kept break takes the
// style of the first break in the text: "a\rb\n\nc" gives "a\rb\rc".
std::string normalizeAll(std::string_view s)
{
    return NormalizeWhitespace(s, true, true, true);
}
// These flags reduce runs of spaces but keep the line breaks and the spaces beside them as single
// spaces: "a  \n  b" gives "a \n b".
std::string normalizeSpaces(std::string_view s)
{
    return NormalizeWhitespace(s, false, true, false);
}
// Each character above code 127 becomes one "?", whatever its byte length ("ab" plus a three-byte
// character plus "c" gives "ab?c"). When something is replaced, the output ends at the first NUL.
// Text with nothing to replace comes back whole, NUL included.
std::string aboveAscii(std::string_view s)
{
    return ReplaceCharsAbove(s, 127, "?");
}
// With these flags the rows keep only ASCII digits and lowercase letters, dropping uppercase,
// punctuation and non-ASCII bytes. The next wrapper differs only in its last flag, and its rows
// show the kept letters upper-cased.
std::string keepDigitsLower(std::string_view s)
{
    return FilterChars(s, true, false, true, false);
}
std::string keepDigitsLowerUp(std::string_view s)
{
    return FilterChars(s, true, false, true, true);
}
std::string keepNone(std::string_view s)
{
    return FilterChars(s, false, false, false, true);
}

// CollapseWhitespace turns runs of space, tab, CR and LF into one space and drops a leading run
// but keeps one trailing space. It leaves vertical tab and form feed alone. The ASCII case
// functions change only a-z or A-Z. ExtractFirstNumber returns digits without the sign. FirstChar
// returns a lone stray byte as is, but re-encodes one followed by more text. LastChar looks only
// before the first NUL. EscapeLineBreaks doubles a backslash only before 'n' or 'r'.
// CodePointsToText reads #hex, decimal and U+hex items, and drops zero, unreadable or out-of-range
// ones.
INSTANTIATE_TEST_SUITE_P(
    QRLBasicText, TransformTest,
    ::testing::Values(
        TransformCase{"collapse_ws", CollapseWhitespace, "  a \t\r\n b  ", "a b "},
        TransformCase{"collapse_ws_keeps_vt_ff", CollapseWhitespace, "a\v\fb", "a\v\fb"},
        TransformCase{"collapse_spaces", CollapseSpaces, "  a   b ", " a b "},
        TransformCase{"ascii_upper_only_a_to_z", AsciiUpperCase, "csv-\xC3\xA9z1", "CSV-\xC3\xA9Z1"},
        TransformCase{"ascii_lower_only_a_to_z", AsciiLowerCase, "CSV-\xC3\x89Z1", "csv-\xC3\x89z1"},
        TransformCase{"collapse_slash", collapseSlash, "a//b///c", "a/b/c"},
        TransformCase{"collapse_slash_ends", collapseSlash, "//a//", "/a/"},
        TransformCase{"normalize_all", normalizeAll, "  a  \r\n\r\n  b", "a \r\nb"},
        TransformCase{"normalize_lf_mix", normalizeAll, "a\n\n\t b\n", "a\nb\n"},
        TransformCase{"normalize_cr_style", normalizeAll, "a\rb\n\nc", "a\rb\rc"},
        TransformCase{"normalize_spaces_only", normalizeSpaces, "a  \n  b", "a \n b"},
        TransformCase{"above_ascii", aboveAscii, "a\xC3\xA9", "a?"},
        TransformCase{"above_ascii_untouched", aboveAscii, "abc\0\xC3\xA9"s, "abc\0\xC3\xA9"s},
        TransformCase{"above_ascii_stops_at_nul", aboveAscii,
                      "\xC3\xA9"
                      "a\0b"s,
                      "?a"},
        TransformCase{"above_ascii_keeps_prefix_bytes", aboveAscii,
                      "ab\xE2\x82\xAC"
                      "c",
                      "ab?c"},
        TransformCase{"remove_digits", RemoveDigits,
                      "a1\xC3\xA9"
                      "2",
                      "a\xC3\xA9"},
        TransformCase{"filter_digits_lower", keepDigitsLower, "a1B2-c\xC3\xA9", "a12c"},
        TransformCase{"filter_upper", keepDigitsLowerUp, "a1B2-c", "A12C"},
        TransformCase{"filter_none", keepNone, "aB1", ""},
        TransformCase{"first_number", ExtractFirstNumber, "ab12cd34", "12"},
        TransformCase{"first_number_sign", ExtractFirstNumber, "-5", "5"},
        TransformCase{"first_number_none", ExtractFirstNumber, "abc", ""},
        TransformCase{"first_char_multibyte", FirstChar,
                      "\xC3\xA9"
                      "a",
                      "\xC3\xA9"},
        TransformCase{"first_char_one_byte", FirstChar, "\xFF", "\xFF"},
        TransformCase{"first_char_stray_reencoded", FirstChar,
                      "\xFF"
                      "a",
                      "\xC3\xBF"},
        TransformCase{"first_char_empty", FirstChar, "", ""},
        TransformCase{"last_char_multibyte", LastChar, "a\xC3\xA9", "\xC3\xA9"},
        TransformCase{"last_char_before_nul", LastChar, "ab\0c"s, "b"},
        TransformCase{"last_char_nul_first", LastChar, "\0c"s, ""},
        TransformCase{"escape_crlf", EscapeLineBreaks, "a\r\nb", "a\\r\\nb"},
        TransformCase{"escape_path", EscapeLineBreaks, "C:\\new", "C:\\\\new"},
        TransformCase{"escape_both", EscapeLineBreaks, "C:\\r\nx", "C:\\\\r\\nx"},
        TransformCase{"escape_plain", EscapeLineBreaks, "C:\\temp", "C:\\temp"},
        TransformCase{"codepoints_hash", CodePointsToText, "#41#42", "AB"},
        TransformCase{"codepoints_decimal", CodePointsToText, "65 66", "AB"},
        TransformCase{"codepoints_u_plus", CodePointsToText, "U+0041 U+00E9", "A\xC3\xA9"},
        TransformCase{"codepoints_mixed_runs", CodePointsToText, "  65  #E9 #", "A\xC3\xA9"},
        TransformCase{"codepoints_zero", CodePointsToText, "0", ""},
        TransformCase{"codepoints_unreadable", CodePointsToText, "zz", ""},
        TransformCase{"codepoints_out_of_range", CodePointsToText, "#110000 -5 66", "B"}),
    tagOf<TransformCase>);

TEST(QRLBasicText, TrimControlAndSpaceKeepsInnerSpacesAndHighBytes)
{
    // Control bytes below the space are trimmed along with spaces at both ends. Inner spaces stay,
    // and a two-byte non-ASCII character at the start keeps its high bytes.
    EXPECT_EQ(TrimControlAndSpace(" \t\r\n a b \x01\x1F"), "a b");
    EXPECT_EQ(TrimControlAndSpace(" \t "), "");
    EXPECT_EQ(TrimControlAndSpace("\xC3\xBC "), "\xC3\xBC");
    EXPECT_EQ(TrimControlAndSpace(""), "");
    // The leading 0x7F survives the trim. The view must point into text, so text has to outlive
    // it.
    const std::string text = "\x7F x \x20";
    const std::string_view view = TrimmedView(text);
    EXPECT_EQ(view, "\x7F x");
    EXPECT_EQ(view.data(), text.data()) << "a view into the text itself";
}

TEST(QRLBasicText, HexDigitValueOfEveryByte)
{
    for (int c = 0; c < 256; ++c) {
        const char ch = static_cast<char>(c);
        // A reference computed apart from HexDigitValue. Casting every value 0 to 255 to char also
        // covers negative char values where char is signed.
        const int32_t expected = c >= '0' && c <= '9'   ? c - '0'
                                 : c >= 'a' && c <= 'f' ? c - 'a' + 10
                                 : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                                        : -1;
        EXPECT_EQ(HexDigitValue(ch), expected) << "byte " << c;
    }
}

TEST(QRLBasicText, TrimCharSets)
{
    // The set is built from the bytes of a string. Both trims keep the inner dash and reduce an
    // all-dash text to empty.
    const TCharSet dash = CharSetOf("-");
    EXPECT_EQ(TrimCharSet("--a-b--", dash), "a-b");
    EXPECT_EQ(TrimCharSet("----", dash), "");
    EXPECT_EQ(TrimRightCharSet("--a-b--", dash), "--a-b");
    EXPECT_EQ(TrimRightCharSet("", dash), "");
}

TEST(QRLBasicText, PadLeftCountsDisplayLength)
{
    // The width counts characters, not bytes. The two-byte kE_ACUTE gets two pads to reach 3, and
    // "e" plus a combining mark counts as one, so one '0' is added. Text already at the width or
    // over it, or a negative width, comes back unchanged.
    EXPECT_EQ(PadLeft("7", '0', 3), "007");
    EXPECT_EQ(PadLeft("1234", '0', 3), "1234");
    EXPECT_EQ(PadLeft(kE_ACUTE, ' ', 3), "  "s + kE_ACUTE);
    EXPECT_EQ(PadLeft("e"s + kCOMBINING, '0', 2), "0e"s + kCOMBINING);
    EXPECT_EQ(PadLeft("x", '0', -5), "x");
}

TEST(QRLBasicText, CountWords)
{
    // Words are split at spaces and line breaks only, so a tab or comma joins its neighbours into
    // one word: "a\tb" gives 1 and "a,b\r\nc?" gives 2. A run of punctuation alone is no word.
    EXPECT_EQ(CountWords(""), 0);
    EXPECT_EQ(CountWords("Hello world. Bye"), 3);
    EXPECT_EQ(CountWords("a\tb"), 1);
    EXPECT_EQ(CountWords("...!"), 0);
    EXPECT_EQ(CountWords("a,b\r\nc?"), 2);
}

// ---- small splitters ----

struct IntPairCase
{
    // Both numbers go through the integer syntax above, so leading blanks and a $ prefix are
    // allowed.
    const char *tag;
    std::string text, separator;
    bool ok;
    int32_t a, b;
};

class SplitIntPairTest : public ::testing::TestWithParam<IntPairCase>
{
};

TEST_P(SplitIntPairTest, Splits)
{
    const IntPairCase &c = GetParam();
    // Seeded with 99 so that the 0 expected in failing rows requires SplitIntPair to reset both
    // outputs.
    int32_t a = 99;
    int32_t b = 99;
    EXPECT_EQ(SplitIntPair(c.text, c.separator, a, b), c.ok);
    EXPECT_EQ(a, c.a);
    EXPECT_EQ(b, c.b);
}

// Exactly one separator is allowed. A second one fails, including one that could be read as a
// sign, as in "1--2". A missing side, an empty separator or an unreadable first number also fails.
INSTANTIATE_TEST_SUITE_P(QRLBasicText, SplitIntPairTest,
                         ::testing::Values(IntPairCase{"range", " 3 - 4", "-", true, 3, 4},
                                           IntPairCase{"fraction_hex", "$10/2", "/", true, 16, 2},
                                           IntPairCase{"missing_second", "3-", "-", false, 0, 0},
                                           IntPairCase{"two_separators", "1-2-3", "-", false, 0, 0},
                                           IntPairCase{"negative_second", "1--2", "-", false, 0, 0},
                                           IntPairCase{"no_separator", "12", "-", false, 0, 0},
                                           IntPairCase{"empty_separator", "1-2", "", false, 0, 0},
                                           IntPairCase{"first_invalid", "a-2", "-", false, 0, 0}),
                         tagOf<IntPairCase>);

// Row for SplitAtMarkers. When ok is false, all three parts must come back empty.
struct MarkersCase
{
    const char *tag;
    std::string text, open, close;
    bool trim;
    bool ok;
    std::string before, inside, after;
};

class SplitAtMarkersTest : public ::testing::TestWithParam<MarkersCase>
{
};

TEST_P(SplitAtMarkersTest, Splits)
{
    const MarkersCase &c = GetParam();
    // Seeded with "old" so that the failing rows catch outputs left untouched.
    std::string before = "old";
    std::string inside = "old";
    std::string after = "old";
    EXPECT_EQ(SplitAtMarkers(c.text, c.open, c.close, before, inside, after, c.trim), c.ok);
    EXPECT_EQ(before, c.before);
    EXPECT_EQ(inside, c.inside);
    EXPECT_EQ(after, c.after);
}

// A close marker before the first open fails the split, even though a bracketed pair follows
// later. With the same marker for both ends it must occur twice. The matches may overlap: the
// three percent signs of "a%%%b" serve as both "%%" markers, leaving inside empty. Trimming
// applies to all three parts.
INSTANTIATE_TEST_SUITE_P(
    QRLBasicText, SplitAtMarkersTest,
    ::testing::Values(
        MarkersCase{"brackets", "a[b]c", "[", "]", false, true, "a", "b", "c"},
        MarkersCase{"close_first", "a]b[c]", "[", "]", false, false, "", "", ""},
        MarkersCase{"same_marker", "x'y'z", "'", "'", false, true, "x", "y", "z"},
        MarkersCase{"same_marker_once", "x'y", "'", "'", false, false, "", "", ""},
        MarkersCase{"overlapping_same", "a%%%b", "%%", "%%", false, true, "a", "", "b"},
        MarkersCase{"trimmed", " a [ b ] c ", "[", "]", true, true, "a", "b", "c"},
        MarkersCase{"untrimmed", " a [ b ] c ", "[", "]", false, true, " a ", " b ", " c "},
        MarkersCase{"no_open", "abc", "[", "]", false, false, "", "", ""},
        MarkersCase{"empty_marker", "abc", "", "]", false, false, "", "", ""}),
    tagOf<MarkersCase>);

// ---- wrapping ----

TEST(QRLBasicText, WrapTextBreaksAtLastBreakChar)
{
    // The rows show a space at the break dropped, while a '-' stays at the end of its line.
    // Without a break character the text is cut at the width.
    const TCharSet space = CharSetOf(" ");
    EXPECT_EQ(WrapText("aaa bbb ccc", 5, space, "\r\n"), "aaa\r\nbbb\r\nccc");
    EXPECT_EQ(WrapText("abcdefg", 3, space, "|"), "abc|def|g");
    EXPECT_EQ(WrapText("ab-cd-ef", 4, CharSetOf("-"), "|"), "ab-|cd-|ef");
    EXPECT_EQ(WrapText("", 5, space, "|"), "");
    EXPECT_EQ(WrapText("short", 80, space, "|"), "short");
    EXPECT_EQ(WrapText("abc", 0, space, "|"), "a|b|c"); // a width below 1 still ends
}

// Builds count copies of kCOMBINING, two bytes each.
std::string marks(int count)
{
    std::string out;
    for (int i = 0; i < count; ++i)
        out += kCOMBINING;
    return out;
}

struct WrapCase
{
    const char *tag;
    std::string text;
    int32_t width;
    // The expected output written as one string, with "|" as the separator passed to WrapText.
    std::string lines; // joined with "|"
};

class WrapTextCharsTest : public ::testing::TestWithParam<WrapCase>
{};

// A line without a break character ends between two characters as a reader sees them.
TEST_P(WrapTextCharsTest, CutsBetweenCharacters)
{
    const WrapCase &c = GetParam();
    EXPECT_EQ(WrapText(c.text, c.width, CharSetOf(" "), "|"), c.lines);
}

// The traced rows fit byte widths. With width 5, Cyrillic lines hold two two-byte letters, and one
// four-byte emoji fills a line. With width 3, each two-byte é gets its own line. A character wider
// than the width gets a line to itself rather than being split, and this includes a joined emoji
// sequence longer than 10 bytes.
INSTANTIATE_TEST_SUITE_P(
    QRLBasicText, WrapTextCharsTest,
    ::testing::Values(
        WrapCase{"korean", "가나다라", 4, "가|나|다|라"}, WrapCase{"accented", "ééé", 3, "é|é|é"},
        WrapCase{"cyrillic", "привет", 5, "пр|ив|ет"},
        WrapCase{"combining_mark", "e"s + kCOMBINING + "e" + kCOMBINING, 4,
                 "e"s + kCOMBINING + "|e" + kCOMBINING},
        WrapCase{"emoji", "😀😀", 5, "😀|😀"},
        WrapCase{"zwj_sequence", "👨‍👩‍👧x", 10, "👨‍👩‍👧|x"},
        WrapCase{"first_wider_than_width", "한글", 1, "한|글"},
        WrapCase{"break_char_kept", "가나 다라", 7, "가나|다라"},
        // A pile of marks is no letter: it is cut between code points, a line stays bounded.
        WrapCase{"pile_of_marks", "a" + marks(40), 40, "a" + marks(19) + "|" + marks(21)}),
    tagOf<WrapCase>);

// ---- streams ----

TEST(QRLBasicText, StreamsEqualComparesSizeThenContent)
{
    std::istringstream emptyA, emptyB;
    EXPECT_TRUE(StreamsEqual(emptyA, emptyB));

    // The only difference in the next pair is at the last of these 10000 bytes, so a comparison
    // that stopped early would report equal.
    const std::string big(10000, 'x');
    std::istringstream a(big), b(big);
    a.seekg(17); // positions are reset
    EXPECT_TRUE(StreamsEqual(a, b));

    std::string other = big;
    other[9999] = 'y';
    std::istringstream c(big), d(other);
    EXPECT_FALSE(StreamsEqual(c, d));

    // Same leading bytes but different sizes must compare unequal.
    std::istringstream e("abc"), f("abcd");
    EXPECT_FALSE(StreamsEqual(e, f));
}

// ---- placeholders replaced in turn, in one pass ----

// What ReplacePlaceholdersInTurn stands for: one ReplaceTextEx per name, each on the text the
// names before it left, a name without a value only looked for.
struct InTurn
{
    std::string text;
    // One flag per name, in list order, so it can be compared with TPlaceholderStep::Found.
    std::vector<bool> found;
};

// Each name is searched in the upper-cased current text, so the names must be given upper-case. A
// name with a null value only records whether it was found. A present name with a value is
// replaced everywhere, ignoring case (flags 3).
InTurn replaceOneByOne(std::string text,
                       const std::vector<std::pair<std::string, const char *>> &names)
{
    InTurn r;
    for (const auto &[name, value] : names) {
        const bool present = utf8::UpperCase(text).find(name) != std::string::npos;
        r.found.push_back(present);
        if (present && value)
            text = ReplaceTextEx(text, name, value, 3);
    }
    r.text = text;
    return r;
}

// Builds one step per name, and a null value becomes a null callback, so that step only reports
// Found. Each callback appends its index to asked when a vector is given, which lets a test count
// how often each value is requested.
InTurn replaceInOnePass(const std::string &text,
                        const std::vector<std::pair<std::string, const char *>> &names,
                        std::vector<int> *asked = nullptr)
{
    std::vector<TPlaceholderStep> steps;
    for (size_t i = 0; i < names.size(); ++i) {
        const char *value = names[i].second;
        // Captures by value so each callback keeps its own i, value and asked. The value pointers
        // come from kInTurnNames string literals, which last for the whole program.
        steps.push_back({names[i].first, value ? std::function<std::string()>([=] {
                             if (asked)
                                 asked->push_back(static_cast<int>(i));
                             return std::string(value);
                         })
                                               : nullptr});
    }
    InTurn r;
    // Preset to the input so the false case can be checked: the function must leave its output
    // alone then.
    r.text = text;
    if (!ReplacePlaceholdersInTurn(text, steps, r.text)) {
        EXPECT_EQ(r.text, text) << "untouched when nothing changes";
    }
    for (const TPlaceholderStep &step : steps)
        r.found.push_back(step.Found);
    return r;
}

struct InTurnCase
{
    const char *tag;
    std::string text;
    std::string expected;
};

class InTurnTest : public ::testing::TestWithParam<InTurnCase>
{
};

// Names in the order they are handled; "%B%" only looked for.
const std::vector<std::pair<std::string, const char *>> kInTurnNames = {
    {"%AB%", "x"}, {"%A%", ""}, {"%B%", nullptr}, {"%SI%", "%B%"}, {"%BA%", "%AB%"}, {"%C%", "%"}};

TEST_P(InTurnTest, ReplacesAsOneByOne)
{
    const InTurnCase &c = GetParam();
    const InTurn ours = replaceInOnePass(c.text, kInTurnNames);
    EXPECT_EQ(ours.text, c.expected);
    const InTurn reference = replaceOneByOne(c.text, kInTurnNames);
    EXPECT_EQ(ours.text, reference.text);
    EXPECT_EQ(ours.found, reference.found);
}

// Traced against kInTurnNames. In "%A%AB%", the earlier name %AB% is handled first and takes the
// last four bytes, giving "%Ax" before %A% is looked for. In "%S%A%I%", removing %A% joins the
// rest into "%SI%", which the later step turns into "%B%". "%BA%" becomes "%AB%" and stays,
// because %AB% was handled before that text appeared.
INSTANTIATE_TEST_SUITE_P(
    QRLBasicText, InTurnTest,
    ::testing::Values(InTurnCase{"no_mark", "AB A B", "AB A B"},
                      InTurnCase{"any_case", "1%ab%2%Ab%3%AB%", "1x2x3x"},
                      InTurnCase{"empty_value", "<%a%>", "<>"},
                      InTurnCase{"unknown_left_alone", "%ABC% %X% 100% %", "%ABC% %X% 100% %"},
                      InTurnCase{"adjacent", "%AB%%AB%", "xx"},
                      InTurnCase{"shared_mark_leftmost_wins", "%AB%AB%", "xAB%"},
                      InTurnCase{"shared_mark_earlier_name_first", "%A%AB%", "%Ax"},
                      InTurnCase{"doubled_marks", "%%AB%%", "%x%"},
                      InTurnCase{"value_holds_later_name", "%SI%", "%B%"},
                      InTurnCase{"value_holds_earlier_name", "%BA%", "%AB%"},
                      InTurnCase{"removal_joins_a_later_name", "%S%A%I%", "%B%"},
                      InTurnCase{"value_is_a_mark", "100%C%%", "100%%"},
                      InTurnCase{"dotless_i_and_long_s", "%\xC5\xBF\xC4\xB1%|%s\xC4\xB1%",
                                 "%B%|%B%"},
                      InTurnCase{"dotted_capital_i_is_no_i", "%S\xC4\xB0%", "%S\xC4\xB0%"},
                      InTurnCase{"invalid_bytes_beside_marks", "\xC3%AB%\xA9%A", "\xC3x\xA9%A"},
                      InTurnCase{"mark_at_end", "%AB%%", "x%"}),
    tagOf<InTurnCase>);

TEST(InTurn, ManyMixedTextsAsOneByOne)
{
    // Three separate "%" pieces make marks frequent. The pool also holds the names, letters in
    // both cases and two non-ASCII pieces, so random texts often form or split names.
    const char *const pieces[] = {"%", "%",    "%",    "A",   "a",        "B",
                                  "b", "S",    "I",    "C",   "\xC4\xB1", "\xC5\xBF",
                                  "x", "%AB%", "%SI%", "%A%", "%C%",      "%BA%"};
    // The fixed seed makes any failure repeatable. Each text gets 0 to 11 pieces, and ASSERT stops
    // at the first mismatch with the text printed.
    std::mt19937 random(85);
    for (int n = 0; n < 20000; ++n) {
        std::string text;
        const int length = static_cast<int>(random() % 12);
        for (int k = 0; k < length; ++k)
            text += pieces[random() % std::size(pieces)];
        const InTurn ours = replaceInOnePass(text, kInTurnNames);
        const InTurn reference = replaceOneByOne(text, kInTurnNames);
        ASSERT_EQ(ours.text, reference.text) << text;
        ASSERT_EQ(ours.found, reference.found) << text;
    }
}

TEST(InTurn, AsksEachValueOnceAndOnlyWhenFound)
{
    std::vector<int> asked;
    // %AB% appears twice in two cases, yet index 0 is asked once. %SI% (index 3) is asked once.
    // Absent names are never asked, nor is %B%, which has no value.
    const InTurn r = replaceInOnePass("%ab% %AB% %si%", kInTurnNames, &asked);
    EXPECT_EQ(r.text, "x x %B%");
    EXPECT_EQ(asked, (std::vector<int>{0, 3}));
}

TEST(InTurn, HugeTextWithoutNamesIsNotCopied)
{
    // About two mebibytes on each side of "%ABC%", which holds no "%AB%", so the call must return
    // false and leave result as it was.
    const std::string text = std::string(1 << 20, 'a') + "%ABC%" + std::string(1 << 20, 'b');
    std::string result = "unchanged";
    std::vector<TPlaceholderStep> steps = {{"%AB%", [] { return std::string("x"); }}};
    EXPECT_FALSE(ReplacePlaceholdersInTurn(text, steps, result));
    EXPECT_EQ(result, "unchanged");
    EXPECT_FALSE(steps[0].Found);
    // The last bytes dropped without a copy of what stays before them.
    const std::string cut = text + "%AB%";
    std::vector<TPlaceholderStep> empty = {{"%AB%", [] { return std::string(); }}};
    // The name sits at the very end, so replacing it with an empty value yields exactly the
    // original text.
    EXPECT_TRUE(ReplacePlaceholdersInTurn(cut, empty, result));
    EXPECT_EQ(result, text);
}

} // namespace
} // namespace zarnic
