/*
 * Checks the helpers of QRLByteArrays with GoogleTest: accent folding, singular and plural
 * merging, character-set filters, hex item parsing, byte-order-mark detection and decoding, and
 * reading a stream into bytes. Each case table is a static array fed through ValuesIn and named by
 * its Tag. A matching PrintTo overload makes a failing row print its tag instead of raw bytes.
 */
#include "base/QRLByteArrays.h"
#include "../common/RowPrinter.h"

#include <gtest/gtest.h>

#include <ostream>
#include <sstream>
#include <string>
#include <vector>

using namespace zarnic;

namespace {

using zarnic::testing::PrintTo;

struct TextCase
{
    const char *Tag;
    // Every function under test takes two views. fold adapts a one-argument helper by ignoring the
    // second view, so its rows leave B empty.
    std::string (*Function)(std::string_view, std::string_view);
    std::string A;
    std::string B;
    std::string Expected;
};

// GoogleTest picks this overload by argument-dependent lookup, since it shares the namespace of
// TextCase.
void PrintTo(const TextCase &c, std::ostream *os)
{
    *os << c.Tag;
}

std::string fold(std::string_view text, std::string_view)
{
    return FoldAccentedLetters(text);
}

// Fold rows map letters with diacritics to plain Latin letters, read a stray byte as Latin-1, and
// stop at a NUL or an overlong sequence. CombineSingularPlural writes a shared stem once: "Datei"
// and "Dateien" give "Datei(en)". Words differing only in the last character give "second(o/i)",
// and other pairs are joined with "/". AppendMissingChars adds each new character of B once.
// RemoveCharsOfSet works by character, not byte.
const TextCase kTextCases[] = {
    {"FoldMixed", fold, "Ærøskøbing Čeština ß", "", "Aroskobing Cestina ß"},
    {"FoldEveryGroupEnd", fold, "ĄčĚǦİĿŊƠȘȚƯŸŽąďȩǧħįľŋơșțưýž", "", "AcEGILNOSTUYZadeghilnostuyz"},
    {"FoldKeepsThornAndDotlessI", fold, "ÞþıÐð", "", "ÞþıEe"},
    {"FoldStrayByteAsLatin1", fold, "\xE9", "", "e"},
    {"FoldStrayByteKeptAsCharacter", fold, "x\xA9y", "", "x©y"},
    {"FoldStopsAtNul", fold, std::string("abc\0def", 7), "", "abc"},
    {"FoldStopsAtOverlong", fold,
     "ab\xC0\xAF"
     "cd",
     "", "ab"},
    {"PluralExtends", CombineSingularPlural, "Datei", "Dateien", "Datei(en)"},
    {"PluralSame", CombineSingularPlural, "word", "word", "word"},
    {"PluralNoSingular", CombineSingularPlural, "", "files", "files"},
    {"PluralNoPlural", CombineSingularPlural, "file", "", "file"},
    {"PluralLastChar", CombineSingularPlural, "secondo", "secondi", "second(o/i)"},
    {"PluralLastCharMultiByte", CombineSingularPlural, "sekundę", "sekundą", "sekund(ę/ą)"},
    {"PluralOneCharWords", CombineSingularPlural, "x", "y", "(x/y)"},
    {"PluralOther", CombineSingularPlural, "mouse", "mice", "mouse/mice"},
    {"AppendMissing", AppendMissingChars, "ab", "bcc", "abc"},
    {"AppendMissingMultiByte", AppendMissingChars, "ä", "äöä", "äö"},
    {"RemoveSet", RemoveCharsOfSet, "a-b_c", "-_", "abc"},
    {"RemoveMultiByte", RemoveCharsOfSet, "aäbö", "ö", "aäb"},
};

class TextFunctions : public ::testing::TestWithParam<TextCase>
{
};

TEST_P(TextFunctions, GiveTheExpectedText)
{
    const TextCase &c = GetParam();
    EXPECT_EQ(c.Function(c.A, c.B), c.Expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, TextFunctions, ::testing::ValuesIn(kTextCases),
                         [](const auto &info) { return std::string(info.param.Tag); });

TEST(ConsistsOfChars, ChecksEveryCharacter)
{
    // The first argument is the allowed set and the second the text. An empty text passes even
    // with an empty set.
    EXPECT_FALSE(ConsistsOfChars("0123456789", "12a"));
    EXPECT_TRUE(ConsistsOfChars("0123456789", "9031"));
    EXPECT_TRUE(ConsistsOfChars("xyz", ""));
    EXPECT_TRUE(ConsistsOfChars("", ""));
    EXPECT_TRUE(ConsistsOfChars("äöü", "üä"));
    // "ä" is C3 A4; the lone byte C3 reads as "Ã", which is not in the set.
    EXPECT_FALSE(ConsistsOfChars("ä", "\xC3"));
}

struct BytesCase
{
    const char *Tag;
    std::string Hex;
    std::string Separator;
    std::vector<uint8_t> Expected;
};

void PrintTo(const BytesCase &c, std::ostream *os)
{
    *os << c.Tag;
}

// Without a separator the text is read as pairs of characters, not bytes, and an odd last one is
// dropped. "4äb1" splits into "4ä", which reads as 0, and "b1". With a separator, each item keeps
// the low byte of its hex value of up to 32 bits. An empty, signed, blank-led, 0x-led, unreadable
// or wider item gives 0. An empty text with a separator is one empty item.
const BytesCase kHexCases[] = {
    {"PairsDropOddLast", "0a7f1", "", {0x0A, 0x7F}},
    {"SeparatedBadAndEmptyItems", "1,zz,,100", ",", {0x01, 0x00, 0x00, 0x00}},
    {"EmptyWithSeparator", "", ",", {0x00}},
    {"EmptyWithoutSeparator", "", "", {}},
    {"UpperAndLower", "FFaB", "", {0xFF, 0xAB}},
    {"NoBlankOrPrefix", " 1;0x1;-1;+1", ";", {0, 0, 0, 0}},
    {"LongestThirtyTwoBits", "FFFFFFFF|100000000|0000000042", "|", {0xFF, 0x00, 0x42}},
    {"MultiCharSeparator", "41::42", "::", {0x41, 0x42}},
    {"NonAsciiPairIsBad", "4äb1", "", {0x00, 0xB1}},
};

class HexToBytesCases : public ::testing::TestWithParam<BytesCase>
{
};

TEST_P(HexToBytesCases, ReadItems)
{
    const BytesCase &c = GetParam();
    EXPECT_EQ(HexToBytes(c.Hex, c.Separator), c.Expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, HexToBytesCases, ::testing::ValuesIn(kHexCases),
                         [](const auto &info) { return std::string(info.param.Tag); });

struct BomCase
{
    const char *Tag;
    TByteArr Bytes;
    int32_t CodePage;
    std::string Text;
};

void PrintTo(const BomCase &c, std::ostream *os)
{
    *os << c.Tag;
}

const std::string kMark = "\xEF\xBB\xBF";

// Detection gives 1200 for FF FE, 1201 for FE FF and 65001 for the full three-byte UTF-8 mark, and
// 0 otherwise. Decoding turns UTF-16 into UTF-8 led by kMark, keeps zero units as NUL bytes, joins
// a surrogate pair into one character and drops an odd last byte. Bytes without a mark pass
// through raw.
const BomCase kBomCases[] = {
    {"LittleEndian", {0xFF, 0xFE, 0x41, 0x00}, 1200, kMark + "A"},
    {"BigEndian", {0xFE, 0xFF, 0x00, 0x41}, 1201, kMark + "A"},
    {"LoneLittleMark", {0xFF, 0xFE}, 1200, ""},
    {"LoneBigMark", {0xFE, 0xFF}, 1201, ""},
    {"MarkAndOddByte", {0xFF, 0xFE, 0x41}, 1200, kMark},
    {"LittleWithZeroUnits", {0xFF, 0xFE, 0x00, 0x00}, 1200, kMark + std::string(1, '\0')},
    {"BigWithNulInside",
     {0xFE, 0xFF, 0x00, 0x41, 0x00, 0x00, 0x00, 0xE4, 0xD8, 0x3D, 0xDE, 0x00},
     1201,
     kMark + "A" + std::string(1, '\0') + "ä\xF0\x9F\x98\x80"},
    {"Utf8MarkKept", {0xEF, 0xBB, 0xBF, 0x41}, 65001, kMark + "A"},
    {"ShortUtf8Mark", {0xEF, 0xBB}, 0, "\xEF\xBB"},
    {"NoMarkRawBytes", {0x41, 0x42, 0x00, 0x43}, 0, std::string("AB\0C", 4)},
    {"Empty", {}, 0, ""},
};

class BomDecoding : public ::testing::TestWithParam<BomCase>
{
};

TEST_P(BomDecoding, DetectsAndDecodes)
{
    const BomCase &c = GetParam();
    EXPECT_EQ(DetectBOMCodePage(c.Bytes), c.CodePage);
    EXPECT_EQ(DecodeBOMBytesToText(c.Bytes), c.Text);
}

INSTANTIATE_TEST_SUITE_P(Cases, BomDecoding, ::testing::ValuesIn(kBomCases),
                         [](const auto &info) { return std::string(info.param.Tag); });

TEST(BytesToRawString, KeepsEveryByte)
{
    // Zero and 0xFF bytes must survive, so the expected string is built with an explicit length of
    // 4.
    EXPECT_EQ(BytesToRawString({0x00, 0xFF, 0x41, 0x00}), std::string("\0\xFF"
                                                                      "A\0",
                                                                      4));
}

TEST(StreamToBytes, ReadsFromTheStartAndRewinds)
{
    std::istringstream stream(std::string("ab\0c", 4));
    stream.seekg(0, std::ios::end);
    stream.get(); // leaves the stream at its end with eof set
    EXPECT_EQ(StreamToBytes(stream), (TByteArr{'a', 'b', 0, 'c'}));
    // A position of 0 after the call shows the stream was left rewound and usable, even though it
    // started at its end with eof set.
    EXPECT_EQ(stream.tellg(), 0);
    std::istringstream empty;
    EXPECT_TRUE(StreamToBytes(empty).empty());
}

} // namespace
