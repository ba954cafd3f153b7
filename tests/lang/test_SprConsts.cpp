/*
 * Checks the language lookup functions against one table of 17 languages: codes, ISO codes, native
 * names and the right-to-left flag, mapped both from language numbers and from TLanguages members.
 * Numbers and enum ordinals follow different orders, so the tests go through
 * LanguageNumberFromEnum to map one onto the other. They also check the values returned outside
 * the table and the one-bit-per-ordinal layout of TLanguageSet.
 */
#include "lang/SprConsts.h"
#include "../common/RowPrinter.h"

#include <gtest/gtest.h>

#include <set>

namespace zarnic {
namespace {

using zarnic::testing::PrintTo;

// One row per language. Number is the language number; Member is the enum value, whose ordinal may
// differ from Number.
struct LanguageCase
{
    const char *Tag;
    int32_t Number;
    const char *Code;
    const char *IsoCode;
    // The upper-case form that LanguageIsoCodeFromNumber returns when its second argument is true.
    const char *IsoUpper;
    TLanguages Member;
    // UTF-8 text as stored in the source file; it is compared byte for byte.
    const char *NativeName;
};

// Numbers run 0 to 16 in row order. Two rows share the ISO code "pt" and a single-language code,
// so ISO codes are not unique per row in general.
const LanguageCase kLanguageCases[] = {
    {"English", 0, "EN", "en", "EN", langEN, "English"},
    {"German", 1, "DE", "de", "DE", langDE, "Deutsch"},
    {"Danish", 2, "DA", "da", "DA", langDA, "Dansk"},
    {"BrazilianPortuguese", 3, "PTBR", "pt", "PT", langPTBR, "Português do Brasil"},
    {"Spanish", 4, "ES", "es", "ES", langES, "Español"},
    {"SimplifiedChinese", 5, "ZHSIMP", "zh", "ZH", langZHSIMP, "简体中文"},
    {"French", 6, "FR", "fr", "FR", langFR, "Français"},
    {"Russian", 7, "RU", "ru", "RU", langRU, "Русский"},
    {"Dutch", 8, "NL", "nl", "NL", langNL, "Nederlands"},
    {"Italian", 9, "IT", "it", "IT", langIT, "Italiano"},
    {"Japanese", 10, "JA", "ja", "JA", langJA, "日本語"},
    {"Serbian", 11, "SR", "sr", "SR", langSR, "Српски"},
    {"Polish", 12, "PL", "pl", "PL", langPL, "Polski"},
    {"Arabic", 13, "AR", "ar", "AR", langAR, "اَلْعَرَبِيَّة"},
    {"Korean", 14, "KO", "ko", "KO", langKO, "한국어"},
    {"Bulgarian", 15, "BG", "bg", "BG", langBG, "Български"},
    {"Hungarian", 16, "HU", "hu", "HU", langHU, "Magyar"},
};

class LanguageTable : public ::testing::TestWithParam<LanguageCase>
{
};

TEST_P(LanguageTable, CodesNamesAndDirection)
{
    const LanguageCase &c = GetParam();
    EXPECT_EQ(LanguageCodeFromNumber(c.Number), c.Code);
    EXPECT_EQ(LanguageIsoCodeFromNumber(c.Number, false), c.IsoCode);
    EXPECT_EQ(LanguageIsoCodeFromNumber(c.Number, true), c.IsoUpper);
    EXPECT_EQ(LanguageNumberFromEnum(c.Member), c.Number);
    EXPECT_EQ(LanguageNativeNameFromEnum(c.Member), c.NativeName);
    // Number 13, Arabic, is the only right-to-left entry in the table.
    EXPECT_EQ(IsRightToLeftLanguage(c.Number), c.Number == 13);
}

INSTANTIATE_TEST_SUITE_P(Languages, LanguageTable, ::testing::ValuesIn(kLanguageCases),
                         [](const auto &info) { return std::string(info.param.Tag); });

TEST(LanguageNumbers, OutsideTheTableGiveTheNoneValues)
{
    // 17 is the first number past the table. INT_MIN is written as -2147483647 - 1 because
    // 2147483648 does not fit in int32_t.
    for (int32_t number : {-1, 17, -2147483647 - 1, 2147483647}) {
        EXPECT_EQ(LanguageCodeFromNumber(number), "") << number;
        EXPECT_EQ(LanguageIsoCodeFromNumber(number, false), "xx") << number;
        EXPECT_EQ(LanguageIsoCodeFromNumber(number, true), "XX") << number;
        EXPECT_FALSE(IsRightToLeftLanguage(number)) << number;
    }
    for (int32_t ordinal : {-1, 17, 100}) {
        // Casts ordinals outside the enumerators to reach the fallback path.
        const auto member = static_cast<TLanguages>(ordinal);
        EXPECT_EQ(LanguageNumberFromEnum(member), -1) << ordinal;
        EXPECT_EQ(LanguageNativeNameFromEnum(member), "") << ordinal;
    }
}

TEST(LanguageNumbers, MenuOrderMapsOntoEveryNumberOnce)
{
    std::set<int32_t> numbers;
    // Walks every ordinal in menu order and collects the language numbers it maps to.
    for (int32_t ordinal = 0; ordinal < kLanguageCount; ++ordinal)
        numbers.insert(LanguageNumberFromEnum(static_cast<TLanguages>(ordinal)));
    // 17 distinct numbers from 0 to 16 mean no number is missed or repeated.
    EXPECT_EQ(numbers.size(), 17u);
    EXPECT_EQ(*numbers.begin(), 0);
    EXPECT_EQ(*numbers.rbegin(), 16);
    EXPECT_EQ(LanguageNumberFromEnum(langHU), 16);
    // Ordinal 16 is langZHSIMP while number 16 is langHU, which shows the two orders differ.
    EXPECT_EQ(static_cast<int32_t>(langZHSIMP), 16);
}

TEST(LanguageNumbers, ArabicNativeNameKeepsItsVowelMarks)
{
    const std::string name = LanguageNativeNameFromEnum(langAR);
    // 14 code points, each between U+0600 and U+06FF, take 2 UTF-8 bytes apiece: 28 bytes.
    EXPECT_EQ(name.size(), 28u);
    EXPECT_EQ(name, "\u0627\u064E\u0644\u0652\u0639\u064E\u0631\u064E\u0628\u0650\u064A\u064E"
                    "\u0651\u0629");
}

TEST(LanguageSet, OneBitPerOrdinal)
{
    TLanguageSet set{langEN, langAR, langZHSIMP};
    // The bits come from the ordinals: langAR is ordinal 13 and langZHSIMP is ordinal 16, not
    // their language numbers.
    EXPECT_EQ(set.Bits, (1u << 0) | (1u << 13) | (1u << 16));
    EXPECT_TRUE(set.Contains(langAR));
    EXPECT_FALSE(set.Contains(langDE));
    set.Exclude(langAR);
    set.Include(langDE);
    EXPECT_EQ(set, (TLanguageSet{langEN, langDE, langZHSIMP}));
    // Ordinal 31 is past every member; the test expects Include to leave Bits unchanged and
    // Contains to report false.
    set.Include(static_cast<TLanguages>(31));
    EXPECT_FALSE(set.Contains(static_cast<TLanguages>(31)));
    EXPECT_EQ(set.Bits, (1u << 0) | (1u << 1) | (1u << 16));
}

} // namespace
} // namespace zarnic
