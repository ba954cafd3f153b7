/*
 * Checks the utf8 helpers. Decode reads the first character, taking bad bytes one at a time as
 * their own value and overlong forms as 0. CutLength and CutLengthChars find a cut that splits
 * neither a character nor a sequence that belongs together. Also checks Encode, conversion to and
 * from UTF-16, and simple case mapping.
 */
#include "base/Utf8.h"
#include "../common/RowPrinter.h"

#include <gtest/gtest.h>

namespace zarnic::utf8 {
namespace {

using zarnic::testing::PrintTo;

struct DecodeCase
{
    const char *tag;
    std::string text;
    uint32_t codePoint;
    int length;
};

class DecodeTest : public ::testing::TestWithParam<DecodeCase>
{};

TEST_P(DecodeTest, ReadsFirstCharacter)
{
    const DecodeCase &c = GetParam();
    // Decode reads the character at byte offset 0 and returns its code point and byte length.
    const DecodedChar d = Decode(c.text, 0);
    EXPECT_EQ(d.CodePoint, c.codePoint);
    EXPECT_EQ(d.Length, c.length);
}

INSTANTIATE_TEST_SUITE_P(
    Utf8, DecodeTest,
    ::testing::Values(DecodeCase{"ascii", "A", 0x41, 1},
                      DecodeCase{"two_bytes", "\xC3\xA9", 0xE9, 2},
                      DecodeCase{"three_bytes", "\xE2\x82\xAC", 0x20AC, 3},
                      DecodeCase{"four_bytes", "\xF0\x9F\x98\x80", 0x1F600, 4},
                      // The smallest code point of each length is no overlong form.
                      DecodeCase{"smallest_two", "\xC2\x80", 0x80, 2},
                      DecodeCase{"smallest_three", "\xE0\xA0\x80", 0x800, 3},
                      DecodeCase{"smallest_four", "\xF0\x90\x80\x80", 0x10000, 4},
                      DecodeCase{"largest_overlong_two", "\xC1\xBF", 0, 2},
                      DecodeCase{"largest_overlong_four", "\xF0\x8F\xBF\xBF", 0, 4},
                      DecodeCase{"stray_continuation", "\x80x", 0x80, 1},
                      DecodeCase{"lead_without_continuation", "\xC3x", 0xC3, 1},
                      DecodeCase{"truncated_at_end", "\xE2\x82", 0xE2, 1},
                      DecodeCase{"overlong_slash", "\xC0\xAF", 0, 2},
                      DecodeCase{"overlong_three", "\xE0\x80\xAF", 0, 3},
                      DecodeCase{"byte_ff", "\xFF", 0xFF, 1},
                      DecodeCase{"nul", std::string(1, '\0'), 0, 1}),
    [](const auto &info) { return std::string(info.param.tag); });

struct CutCase
{
    const char *tag;
    std::string text;
    size_t maxBytes;
    size_t length;
};

std::string marks(int count)
{
    std::string out;
    for (int i = 0; i < count; ++i)
        out += "\xCC\x81"; // U+0301
    return out;
}

class CutLengthTest : public ::testing::TestWithParam<CutCase>
{};

TEST_P(CutLengthTest, EndsBetweenCharacters)
{
    const CutCase &c = GetParam();
    EXPECT_EQ(CutLength(c.text, c.maxBytes), c.length);
}

INSTANTIATE_TEST_SUITE_P(
    Utf8, CutLengthTest,
    ::testing::Values(CutCase{"fits", "abc", 3, 3}, CutCase{"ascii", "abcdef", 4, 4},
                      CutCase{"accented", "a\xC3\xA9", 2, 1}, CutCase{"korean", "가나", 4, 3},
                      CutCase{"korean_after_the_first", "가나다", 7, 6},
                      CutCase{"before_mark", "ae" + marks(1) + "x", 3, 1},
                      CutCase{"zwj_sequence", "a👨‍👩‍👧", 10, 1},
                      CutCase{"flag_pairs", "🇰🇷🇩🇪", 12, 8},
                      CutCase{"jamo_syllable", "\u1112\u1161\u11AB\u1112\u1161\u11AB", 12, 9},
                      CutCase{"crlf", "a\r\nb", 2, 1}, CutCase{"first_wider", "한글", 1, 3},
                      CutCase{"first_sequence_wider", "👨‍👩‍👧x", 10, 18},
                      // A pile of marks is no letter: the room bounds it.
                      CutCase{"pile_of_marks", "a" + marks(40), 40, 39},
                      CutCase{"stray_byte",
                              "a\xFF"
                              "b",
                              2, 2}),
    [](const auto &info) { return std::string(info.param.tag); });

TEST(Utf8, CutLengthCharsCountsCodePoints)
{
    // A limit of 2 code points keeps the first letter. The "e" with its mark would make 3 code
    // points, so it goes as a whole.
    EXPECT_EQ(CutLengthChars("\xC3\xA9"
                             "e" +
                                 marks(1) + "x",
                             2),
              2u);
    EXPECT_EQ(CutLengthChars("가나다", 2), 6u);
    // A limit larger than the text keeps all 6 bytes.
    EXPECT_EQ(CutLengthChars("가나", 5), 6u);
}

TEST(Utf8, EncodeDropsNulAndOutOfRange)
{
    // NUL and code points above 0x10FFFF encode to an empty string.
    EXPECT_EQ(Encode(0), "");
    EXPECT_EQ(Encode(0x110000), "");
    EXPECT_EQ(Encode(0x80), "\xC2\x80"); // a stray byte re-encodes as its two-byte form
    EXPECT_EQ(Encode(0x10FFFF), "\xF4\x8F\xBF\xBF");
}

TEST(Utf8, Utf16RoundTrip)
{
    const std::string text = "a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80";
    const std::u16string wide = ToUtf16(text);
    EXPECT_EQ(wide, u"a\u00E9\u20AC\U0001F600");
    EXPECT_EQ(FromUtf16(wide), text);
    // A lone surrogate becomes the replacement character, and the rest of the text is kept.
    EXPECT_EQ(FromUtf16(u"\xD800x"), "\xEF\xBF\xBDx");
}

TEST(Utf8, CaseMappingIsSimpleAndKeepsBadBytes)
{
    // The sharp s stays as it is, since a simple mapping gives it no single uppercase character.
    // The umlauts map to their capitals.
    EXPECT_EQ(UpperCase("stra\xC3\x9F" "e \xC3\xA4\xC3\xB6"), "STRA\xC3\x9F" "E \xC3\x84\xC3\x96");
    EXPECT_EQ(LowerCase("\xC3\x84" "BC"), "\xC3\xA4" "bc");
    // Bytes that are not valid UTF-8 pass through unchanged.
    EXPECT_EQ(UpperCase("a\xFF" "b"), "A\xFF" "B");
}

} // namespace
} // namespace zarnic::utf8
