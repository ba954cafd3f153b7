#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>

namespace zarnic {

// The languages in the order in which they are offered to the user; the ordinals differ
// from the language numbers (LanguageNumberFromEnum converts).
enum TLanguages : int32_t {
    langEN,
    langDE,
    langDA,
    langES,
    langFR,
    langIT,
    langHU,
    langNL,
    langPL,
    langPTBR,
    langRU,
    langSR,
    langBG,
    langAR,
    langJA,
    langKO,
    langZHSIMP
};

inline constexpr int32_t kLanguageCount = 17;

// Set of TLanguages: bit i for ordinal i.
struct TLanguageSet
{
    uint32_t Bits = 0;

    constexpr TLanguageSet() = default;
    constexpr TLanguageSet(std::initializer_list<TLanguages> members)
    {
        for (TLanguages m : members)
            Include(m);
    }
    constexpr bool Contains(TLanguages m) const
    {
        return m >= 0 && m < kLanguageCount && (Bits >> m) & 1u;
    }
    constexpr void Include(TLanguages m)
    {
        if (m >= 0 && m < kLanguageCount)
            Bits |= 1u << m;
    }
    constexpr void Exclude(TLanguages m)
    {
        if (m >= 0 && m < kLanguageCount)
            Bits &= ~(1u << m);
    }
    friend constexpr bool operator==(TLanguageSet, TLanguageSet) = default;
};

using TLanguageChangeNotification = std::function<void(int32_t ANewLanguage)>;

// "EN", "DE", "DA", "PTBR", ...; empty for a number that is no language number.
std::string LanguageCodeFromNumber(int32_t ALanguage);
// "en", "de", ...; "xx" for a number that is no language number. AUpperCase upper-cases in ASCII.
std::string LanguageIsoCodeFromNumber(int32_t ALanguage, bool AUpperCase = false);
// -1 for a value outside the enumeration.
int32_t LanguageNumberFromEnum(TLanguages ALanguage);
// Empty for a value outside the enumeration.
std::string LanguageNativeNameFromEnum(TLanguages ALanguage);
bool IsRightToLeftLanguage(int32_t ALanguage);

} // namespace zarnic
