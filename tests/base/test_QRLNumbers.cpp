/*
 * Tests converting digit strings between bases 2 to 62, and the big-number type behind it. Table
 * rows cover digit symbols, case handling, blank and empty input, leading zeros and numbers beyond
 * 64 bits. Further tests check round trips, the digit helpers, and that arithmetic carries keep
 * each digit below the base.
 */
#include "base/QRLNumbers.h"
#include "../common/RowPrinter.h"

#include <gtest/gtest.h>

namespace zarnic {
namespace {

using zarnic::testing::PrintTo;

struct ConvertCase
{
    const char *tag;
    std::string text;
    int fromBase;
    int toBase;
    std::string expected;
};

class ConvertNumberBaseTest : public ::testing::TestWithParam<ConvertCase>
{
};

TEST_P(ConvertNumberBaseTest, WritesNumberInTargetBase)
{
    const ConvertCase &c = GetParam();
    EXPECT_EQ(
        ConvertNumberBase(c.text, static_cast<uint8_t>(c.fromBase), static_cast<uint8_t>(c.toBase)),
        c.expected);
}

// Digit values are 0-9, then A-Z, then a-z. For bases up to 36 lowercase is upper-cased: "zz" in
// base 36 gives 35*36+35=1295, while in base 62 it gives 61*62+61=3843. Empty or blank text gives
// "0". When both bases match, the text is returned as it is. "-" counts as 0, so "1-1" is 101. A
// digit above the base is still used: "19" in base 8 gives 8+9=17.
INSTANTIATE_TEST_SUITE_P(
    QRLNumbers, ConvertNumberBaseTest,
    ::testing::Values(ConvertCase{"hex_lower_to_dec", "1f", 16, 10, "31"},
                      ConvertCase{"dec_to_hex", "254", 10, 16, "FE"},
                      ConvertCase{"base36_to_62", "10", 36, 62, "a"},
                      ConvertCase{"small_letters_base62", "zz", 62, 10, "3843"},
                      ConvertCase{"capitals_base62", "ZZ", 62, 10, "2205"},
                      ConvertCase{"small_letters_base36_upcased", "zz", 36, 10, "1295"},
                      ConvertCase{"zero", "0", 16, 10, "0"}, ConvertCase{"empty", "", 16, 2, "0"},
                      ConvertCase{"blanks_only", " \t ", 10, 62, "0"},
                      ConvertCase{"empty_same_base", "", 16, 16, "0"},
                      ConvertCase{"trimmed_leading_zeros_gone", " 0042 ", 10, 16, "2A"},
                      ConvertCase{"same_base_keeps_zeros", "0042", 10, 10, "0042"},
                      ConvertCase{"minus_is_digit_zero", "1-1", 10, 10, "101"},
                      ConvertCase{"minus_is_digit_zero_hex", "1-1", 10, 16, "65"},
                      ConvertCase{"digit_above_base_counts", "19", 8, 10, "17"},
                      ConvertCase{"binary", "FF", 16, 2, "11111111"},
                      ConvertCase{"two_to_the_64", "10000000000000000", 16, 10,
                                  "18446744073709551616"},
                      ConvertCase{"long_decimal_to_hex", "340282366920938463463374607431768211455",
                                  10, 16, "FFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFF"},
                      ConvertCase{"base3_powers", "1000000000000", 3, 10, "531441"},
                      ConvertCase{"base13_long", "10000000000", 13, 10, "137858491849"}),
    [](const auto &info) { return std::string(info.param.tag); });

TEST(QRLNumbers, ThirtyDecimalDigitsSurviveRoundTripThroughBase62)
{
    const std::string decimal = "123456789012345678901234567890";
    // Base 62 needs fewer digits than decimal, and the conversion back gives the same value.
    const std::string base62 = ConvertNumberBase(decimal, 10, 62);
    EXPECT_LT(base62.size(), decimal.size());
    EXPECT_EQ(ConvertNumberBase(base62, 62, 10), decimal);
    // Leading zeros are dropped when the bases differ.
    EXPECT_EQ(ConvertNumberBase("000" + decimal, 10, 36), ConvertNumberBase(decimal, 10, 36));
}

TEST(QRLNumbers, HexDigestToBinaryHasNoLeadingZeros)
{
    const std::string digest = "0F1E2D3C4B5A69788796A5B4C3D2E1F0";
    const std::string bits = ConvertNumberBase(digest, 16, 2);
    ASSERT_FALSE(bits.empty());
    EXPECT_LE(bits.size(), 128u);
    EXPECT_EQ(bits.front(), '1');
    EXPECT_EQ(bits.size(), 124u); // the leading hex digit 0 and the three high bits of F drop
    // Converting back gives the digest without its leading zero digit.
    EXPECT_EQ(ConvertNumberBase(bits, 2, 16), digest.substr(1));
}

TEST(QRLNumbers, DigitSymbols)
{
    EXPECT_EQ(BigDigitValue('7'), 7);
    EXPECT_EQ(BigDigitValue('A'), 10);
    EXPECT_EQ(BigDigitValue('z'), 61);
    // An unknown symbol, including a byte above 0x7F, is read as value 0.
    EXPECT_EQ(BigDigitValue('-'), 0);
    EXPECT_EQ(BigDigitValue('\xC3'), 0);
    EXPECT_EQ(BigDigitChar(0), "0");
    EXPECT_EQ(BigDigitChar(35), "Z");
    EXPECT_EQ(BigDigitChar(61), "z");
    // A value outside the digit range gives an empty string.
    EXPECT_EQ(BigDigitChar(-1), "");
}

TEST(QRLNumbers, ArithmeticKeepsDigitsBelowBase)
{
    TBigNumber n(10);
    EXPECT_EQ(n.ToText(), "0");
    n.AddInt(999);
    // 999 is stored as three separate base-10 digits.
    EXPECT_EQ(n.GetDigits(), (TIntArray{9, 9, 9}));
    n.MultiplyBy(1000000);
    EXPECT_EQ(n.ToText(), "999000000");
    n.AddDigits({1});
    EXPECT_EQ(n.ToText(), "999000001");
    // After multiplying and adding, each carry keeps every digit in the range 0 to 9.
    for (int32_t d : n.GetDigits()) {
        EXPECT_GE(d, 0);
        EXPECT_LT(d, 10);
    }
}

} // namespace
} // namespace zarnic
