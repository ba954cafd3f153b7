/*
 * Tests the helpers that read and format numbers: floats and fractions, spreadsheet column letters
 * and cell names, spotting binary control characters, byte sizes in a fixed or chosen unit,
 * ratios, greatest common divisors and fixed decimals. Functions that use decimal or thousand
 * separators take them from the process-wide RegionalSettings. The Regional fixture saves those
 * settings before each test, lets the test set both separators through use, and restores the saved
 * settings afterward. Each table row carries a tag that names its generated test.
 */
#include "../common/RowPrinter.h"
#include "base/QRLBasic.h"
#include "base/RegionalSettings.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>

namespace zarnic {
namespace {

using zarnic::testing::PrintTo;

// Default passed to the float readers and expected back whenever a text is rejected.
constexpr long double kDefault = -99;

// Sets the regional separators for one test and puts the old ones back.
class Regional : public ::testing::Test
{
protected:
    void SetUp() override { m_saved = RegionalSettings(); }
    void TearDown() override { RegionalSettings() = m_saved; }
    // Sets only the two separators; every other setting keeps the value saved in SetUp.
    static void use(const char *decimal, const char *thousand)
    {
        RegionalSettings().DecimalSeparator = decimal;
        RegionalSettings().ThousandSeparator = thousand;
    }

private:
    TRegionalSettings m_saved;
};

struct FloatRow
{
    const char *Tag;
    std::string Text;
    // Allows "a/b" to be read as a quotient.
    bool AllowFraction;
    long double Expected;
};

class FloatReading : public Regional, public ::testing::WithParamInterface<FloatRow>
{
};

// Either separator reads the same under a "." locale and a "," locale.
TEST_P(FloatReading, ReadsUnderBothLocales)
{
    const FloatRow &r = GetParam();
    for (const char *decimal : {".", ","}) {
        // The thousand separator is always the other mark, so "1,5" is read as 1.5 even while ','
        // is the thousand separator.
        use(decimal, decimal[0] == '.' ? "," : ".");
        EXPECT_EQ(StrToFloatDefEx(r.Text, r.AllowFraction, kDefault), r.Expected)
            << "decimal separator " << decimal;
    }
}

// Either '.' or ',' is accepted as the decimal mark under both settings, but a text may contain
// only one of them. A fraction needs AllowFraction, whole numbers on both sides, and a nonzero
// divisor. Exponents are accepted, while inf, nan, hex floats, a lone sign and an out-of-range
// exponent give the default.
INSTANTIATE_TEST_SUITE_P(Numbers, FloatReading,
                         ::testing::Values(FloatRow{"empty", "", true, kDefault},
                                           FloatRow{"blanks", " 7 ", false, 7},
                                           FloatRow{"comma", "1,5", false, 1.5L},
                                           FloatRow{"dot", "1.5", false, 1.5L},
                                           FloatRow{"fraction", "1/2", true, 0.5L},
                                           FloatRow{"fraction_not_allowed", "1/2", false, kDefault},
                                           FloatRow{"fraction_trimmed", " 3 / 4 ", true, 0.75L},
                                           FloatRow{"negative_fraction", "-1/4", true, -0.25L},
                                           FloatRow{"divide_by_zero", "1/0", true, kDefault},
                                           FloatRow{"decimal_fraction", "1.5/2", true, kDefault},
                                           FloatRow{"two_slashes", "1/2/3", true, kDefault},
                                           FloatRow{"word", "abc", true, kDefault},
                                           FloatRow{"exponent", "2.5e3", false, 2500},
                                           FloatRow{"sign", "-0,25", false, -0.25L},
                                           FloatRow{"two_separators", "1.2.3", false, kDefault},
                                           FloatRow{"leading_separator", ".5", false, 0.5L},
                                           FloatRow{"no_inf", "inf", false, kDefault},
                                           FloatRow{"no_nan", "nan", false, kDefault},
                                           FloatRow{"no_hex_float", "0x1p3", false, kDefault},
                                           FloatRow{"lone_sign", "-", false, kDefault},
                                           FloatRow{"huge_exponent", "1e99999", false, kDefault}),
                         [](const auto &info) { return std::string(info.param.Tag); });

// The Try variant never reads fractions, and on failure it sets the output to 0. On success it has
// trimmed the text and accepted ',' as the decimal mark, even under a '.' setting.
TEST_F(Regional, TryStrToFloatExReadsNoFractions)
{
    use(".", ",");
    long double v = 5;
    EXPECT_FALSE(TryStrToFloatEx("1/2", v));
    EXPECT_EQ(v, 0);
    EXPECT_TRUE(TryStrToFloatEx(" 2,25 ", v));
    EXPECT_EQ(v, 2.25L);
}

TEST(Numbers, ColumnLettersAndCellNames)
{
    // The letters follow bijective base 26 with A = 1. For 16384: (16384 - 1) % 26 = 3 gives D,
    // then (630 - 1) % 26 = 5 gives F, then (24 - 1) % 26 = 23 gives X, so the result is XFD. Zero
    // and negative columns give empty text.
    const std::pair<int32_t, const char *> cases[] = {
        {1, "A"},       {26, "Z"},       {27, "AA"},   {52, "AZ"},   {53, "BA"},
        {702, "ZZ"},    {703, "AAA"},    {728, "AAZ"}, {729, "ABA"}, {16384, "XFD"},
        {18278, "ZZZ"}, {18279, "AAAA"}, {0, ""},      {-5, ""}};
    for (const auto &[col, letters] : cases)
        EXPECT_EQ(ColumnLetters(col), letters) << col;
    // CellName writes the row number after the column letters.
    EXPECT_EQ(CellName(28, 1), "AB1");
    EXPECT_EQ(CellName(3, 7), "C7");
    EXPECT_EQ(CellName(16384, 1048576), "XFD1048576");
}

TEST(Numbers, ContainsBinaryChars)
{
    // Tab, CR, LF, vertical tab, form feed, 0x15 and 0x1A are allowed. NUL and ESC are flagged.
    // Bytes at 0x80 and above are not flagged.
    EXPECT_FALSE(ContainsBinaryChars("a\tb\r\nc\x0B\x0C\x15\x1A"));
    EXPECT_TRUE(ContainsBinaryChars(std::string("a\0b", 3)));
    EXPECT_TRUE(ContainsBinaryChars("esc\x1B"));
    EXPECT_FALSE(ContainsBinaryChars("\xC3\xA4\xFF"));
    EXPECT_FALSE(ContainsBinaryChars(""));
}

struct SizeRow
{
    const char *Tag;
    int64_t Size;
    TSizeType Type;
    int32_t Decimals;
    // Adds the unit name after the number; without it only the number is returned.
    bool IncludeUnit;
    bool Thousands;
    std::string Expected;
};

class ByteSizes : public Regional, public ::testing::WithParamInterface<SizeRow>
{
};

TEST_P(ByteSizes, Formats)
{
    use(".", ",");
    const SizeRow &r = GetParam();
    EXPECT_EQ(FormatByteSize(r.Size, r.Type, r.Decimals, r.IncludeUnit, r.Thousands), r.Expected);
}

// Units step by 1024. The best unit stays in bytes below 1024 and for negative sizes. 1048575 B is
// still shown in KB, so 1023.999 rounds to "1024.00". Without grouping and with zero decimals the
// value is cut (1536 B, or 1.5 KB, gives "1"). With grouping it rounds half away from zero (2.5 to
// 3, -2.5 to -3). Decimals are ignored for bytes, and negative decimals act as zero. 5e12 / 1024^3
// = 4656.61 GB. INT64_MAX / 1024^4 is just under 8388608 and rounds up to it.
INSTANTIATE_TEST_SUITE_P(
    Numbers, ByteSizes,
    ::testing::Values(
        SizeRow{"best_byte", 1023, sizeTypeBestUnit, 0, true, false, "1023 Byte"},
        SizeRow{"best_kb", 1024, sizeTypeBestUnit, 0, true, false, "1 KB"},
        SizeRow{"best_kb_top", 1048575, sizeTypeBestUnit, 2, true, false, "1024.00 KB"},
        SizeRow{"best_mb", 1048576, sizeTypeBestUnit, 0, true, false, "1 MB"},
        SizeRow{"best_tb", 1099511627776, sizeTypeBestUnit, 0, true, false, "1 TB"},
        SizeRow{"best_negative_is_byte", -5000, sizeTypeBestUnit, 0, true, false, "-5000 Byte"},
        SizeRow{"mb_truncates", 1572864, sizeTypeMB, 0, false, false, "1"},
        SizeRow{"mb_with_unit", 1572864, sizeTypeMB, 0, true, false, "1 MB"},
        SizeRow{"whole_path_truncates", 1536, sizeTypeKB, 0, false, false, "1"},
        SizeRow{"grouped_path_rounds", 1536, sizeTypeKB, 0, false, true, "2"},
        SizeRow{"two_decimals", 1536, sizeTypeKB, 2, false, false, "1.50"},
        SizeRow{"half_rounds_up", 2560, sizeTypeKB, 0, false, true, "3"},
        SizeRow{"negative_half_away", -2560, sizeTypeKB, 0, false, true, "-3"},
        SizeRow{"bytes_grouped", 1234567, sizeTypeByte, 0, true, true, "1,234,567 Byte"},
        SizeRow{"bytes_ignore_decimals", 1234567, sizeTypeByte, 3, false, false, "1234567"},
        SizeRow{"gb_grouped_decimals", 5000000000000, sizeTypeGB, 1, true, true, "4,656.6 GB"},
        SizeRow{"negative_decimals", 2048, sizeTypeKB, -3, false, true, "2"},
        SizeRow{"largest", INT64_MAX, sizeTypeTB, 0, true, true, "8,388,608 TB"}),
    [](const auto &info) { return std::string(info.param.Tag); });

// Both marks come from the settings. An empty thousand separator means no grouping, and a
// multi-byte separator is inserted whole.
TEST_F(Regional, ByteSizesUseRegionalSeparators)
{
    use(",", ".");
    EXPECT_EQ(FormatByteSize(1234567, sizeTypeByte, 0, false, true), "1.234.567");
    EXPECT_EQ(FormatByteSize(1536, sizeTypeKB, 2, true, false), "1,50 KB");
    EXPECT_EQ(FormatByteSizeAuto(1000000), "0,954 MB");
    use(",", "");
    EXPECT_EQ(FormatByteSize(1234567, sizeTypeByte, 0, false, true), "1234567");
    use(".", "\xC2\xA0"); // a no-break space as group separator
    EXPECT_EQ(FormatByteSize(1234567, sizeTypeByte, 0, false, true), "1\xC2\xA0"
                                                                     "234\xC2\xA0"
                                                                     "567");
}

// The unit is chosen by the number of characters in the number: up to three stays in bytes, four
// to six gives KB, seven to nine MB, ten to twelve GB, and more TB. From KB up the value has three
// decimals, so 999999 / 1024 = 976.5615 gives "976.562".
TEST_F(Regional, ByteSizeAutoFollowsDigitCount)
{
    use(".", ",");
    EXPECT_EQ(FormatByteSizeAuto(0), "0 Byte");
    EXPECT_EQ(FormatByteSizeAuto(999), "999 Byte");
    EXPECT_EQ(FormatByteSizeAuto(1000), "0.977 KB");
    EXPECT_EQ(FormatByteSizeAuto(1024), "1.000 KB");
    EXPECT_EQ(FormatByteSizeAuto(999999), "976.562 KB");
    EXPECT_EQ(FormatByteSizeAuto(1000000), "0.954 MB");
    EXPECT_EQ(FormatByteSizeAuto(1000000000), "0.931 GB");
    EXPECT_EQ(FormatByteSizeAuto(1000000000000), "0.909 TB");
    EXPECT_EQ(FormatByteSizeAuto(-100), "-0.098 KB"); // the minus sign counts as a digit
}

// One FormatRatio case. Mode 2 divides both terms by their greatest common divisor, mode 1 writes
// a/b with two decimals, and mode 0 reduces while the terms stay small and otherwise writes the
// quotient. LargerFirst puts the larger term first.
struct RatioRow
{
    const char *Tag;
    int32_t A;
    int32_t B;
    int32_t Mode;
    bool LargerFirst;
    std::string Expected;
};

class Ratios : public Regional, public ::testing::WithParamInterface<RatioRow>
{
};

TEST_P(Ratios, Formats)
{
    use(".", ",");
    const RatioRow &r = GetParam();
    EXPECT_EQ(FormatRatio(r.A, r.B, r.Mode, r.LargerFirst, ":"), r.Expected);
}

// 1920 and 1080 share 120, giving 16:9. 1366:1010 reduces only to 683:505, so mode 0 writes 1366 /
// 1010 = 1.3525 as "1.35". 9 / 8 = 1.125 rounds half away from zero to "1.13". A zero term gives
// empty text. The extremes row expects a term above the int32 range.
INSTANTIATE_TEST_SUITE_P(
    Numbers, Ratios,
    ::testing::Values(RatioRow{"hd", 1920, 1080, 2, false, "16:9"},
                      RatioRow{"hd_swapped_larger_first", 1080, 1920, 2, true, "16:9"},
                      RatioRow{"hd_swapped", 1080, 1920, 2, false, "9:16"},
                      RatioRow{"auto_small_terms", 1920, 1080, 0, false, "16:9"},
                      RatioRow{"auto_large_terms", 1366, 1010, 0, false, "1.35"},
                      RatioRow{"auto_large_terms_larger_first", 1010, 1366, 3, true, "1.35"},
                      RatioRow{"mode2_keeps_large_terms", 1366, 1010, 2, false, "683:505"},
                      RatioRow{"quotient", 1920, 1080, 1, false, "1.78"},
                      RatioRow{"quotient_a_by_b", 1080, 1920, 1, false, "0.56"},
                      RatioRow{"quotient_larger_first", 1080, 1920, 1, true, "1.78"},
                      RatioRow{"quotient_half_away", 9, 8, 1, false, "1.13"},
                      RatioRow{"zero_a", 0, 5, 2, false, ""},
                      RatioRow{"zero_b", 5, 0, 1, false, ""},
                      RatioRow{"equal", 500, 500, 2, false, "1:1"},
                      RatioRow{"equal_quotient", 500, 500, 1, false, "1.00"},
                      RatioRow{"negative", -4, 6, 2, false, "-2:3"},
                      RatioRow{"extremes", -2147483647 - 1, -1, 2, false, "2147483648:1"}),
    [](const auto &info) { return std::string(info.param.Tag); });

TEST(Numbers, GreatestCommonDivisor)
{
    EXPECT_EQ(GreatestCommonDivisor(1920, 1080), 120);
    EXPECT_EQ(GreatestCommonDivisor(1080, 1920), 120);
    EXPECT_EQ(GreatestCommonDivisor(7, 13), 1);
    EXPECT_EQ(GreatestCommonDivisor(12, 12), 12);
    // The expected result for INT32_MIN and -1 is -1, so the sign follows the negative inputs.
    EXPECT_EQ(GreatestCommonDivisor(-2147483647 - 1, -1), -1);
}

// Rounds half away from zero (0.125 becomes 0,13 and -2.5 becomes -3) and pads to the requested
// number of decimals, using the regional decimal mark.
TEST_F(Regional, FixedDecimalsRoundAndUseTheRegionalSeparator)
{
    use(",", ".");
    EXPECT_EQ(FormatFixedDecimals(10, 2), "10,00");
    EXPECT_EQ(FormatFixedDecimals(0.125L, 2), "0,13");
    EXPECT_EQ(FormatFixedDecimals(-2.5L, 0), "-3");
    EXPECT_EQ(FormatFixedDecimals(123456.789L, 1), "123456,8");
}

} // namespace
} // namespace zarnic
