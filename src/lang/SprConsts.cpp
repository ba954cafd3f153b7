/*
 * Maps language numbers and TLanguages values to two-letter codes, ISO codes and native names
 * through one table whose row index is the language number. Lookups by number index the table
 * directly with a bounds check. Lookups by enum value scan it, because the enum's ordinals follow
 * a different order.
 */
#include "lang/SprConsts.h"

#include <array>
#include <string_view>

namespace zarnic {
namespace {

struct LanguageRow
{
    std::string_view Code;
    std::string_view IsoCode;
    TLanguages Member;
    std::string_view NativeName;
};

// Indexed by language number.
constexpr std::array<LanguageRow, kLanguageCount> kLanguages = {{
    {"EN", "en", langEN, "English"},
    {"DE", "de", langDE, "Deutsch"},
    {"DA", "da", langDA, "Dansk"},
    {"PTBR", "pt", langPTBR, "Português do Brasil"},
    {"ES", "es", langES, "Español"},
    {"ZHSIMP", "zh", langZHSIMP, "简体中文"},
    {"FR", "fr", langFR, "Français"},
    {"RU", "ru", langRU, "Русский"},
    {"NL", "nl", langNL, "Nederlands"},
    {"IT", "it", langIT, "Italiano"},
    {"JA", "ja", langJA, "日本語"},
    {"SR", "sr", langSR, "Српски"},
    {"PL", "pl", langPL, "Polski"},
    // With its vowel marks: U+0627 U+064E U+0644 U+0652 U+0639 U+064E U+0631 U+064E U+0628
    // U+0650 U+064A U+064E U+0651 U+0629.
    {"AR", "ar", langAR,
     "\u0627\u064E\u0644\u0652\u0639\u064E\u0631\u064E\u0628\u0650\u064A\u064E\u0651\u0629"},
    {"KO", "ko", langKO, "한국어"},
    {"BG", "bg", langBG, "Български"},
    {"HU", "hu", langHU, "Magyar"},
}};

// Row index of the AR entry in kLanguages.
constexpr int32_t kArabic = 13;

const LanguageRow *rowOfNumber(int32_t number)
{
    if (number < 0 || number >= kLanguageCount)
        return nullptr;
    return &kLanguages[static_cast<size_t>(number)];
}

// A linear scan is needed because ordinals differ from rows: langES has ordinal 3 but sits in row
// 4.
const LanguageRow *rowOfMember(TLanguages member)
{
    for (const LanguageRow &row : kLanguages)
        if (row.Member == member)
            return &row;
    return nullptr;
}

} // namespace

std::string LanguageCodeFromNumber(int32_t ALanguage)
{
    const LanguageRow *row = rowOfNumber(ALanguage);
    return row ? std::string(row->Code) : std::string();
}

std::string LanguageIsoCodeFromNumber(int32_t ALanguage, bool AUpperCase)
{
    const LanguageRow *row = rowOfNumber(ALanguage);
    // Unknown numbers fall back to "xx". Upper-casing touches only ASCII letters, so "pt" becomes
    // "PT".
    std::string code(row ? row->IsoCode : std::string_view("xx"));
    if (AUpperCase)
        for (char &c : code)
            if (c >= 'a' && c <= 'z')
                c = static_cast<char>(c - 'a' + 'A');
    return code;
}

int32_t LanguageNumberFromEnum(TLanguages ALanguage)
{
    const LanguageRow *row = rowOfMember(ALanguage);
    // The pointer difference is the row index, which is the language number: langES gives 4.
    return row ? static_cast<int32_t>(row - kLanguages.data()) : -1;
}

std::string LanguageNativeNameFromEnum(TLanguages ALanguage)
{
    const LanguageRow *row = rowOfMember(ALanguage);
    return row ? std::string(row->NativeName) : std::string();
}

// Arabic is the only right-to-left language here.
bool IsRightToLeftLanguage(int32_t ALanguage)
{
    return ALanguage == kArabic;
}

} // namespace zarnic
