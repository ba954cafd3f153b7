/*
 * Builds the global text table for one language. SetLanguage sizes GlobalTexts to the library's
 * entry count and writes the invariant texts first. It then writes all English texts and overlays
 * the chosen language's own entries, so that any entry the language lacks stays English. Next it
 * builds the derived texts from whatever the table now holds. Last, it calls the hook, which may
 * append program entries. The derived step must come after the overlay so that it picks up the
 * translated words.
 */
#include "lang/SprResGlobal.h"

#include "lang/SprTextTables.h"

#include <array>
#include <string_view>

namespace zarnic {

TStrArray GlobalTexts;
int32_t GlobalLanguage = 0;
TLanguageChangeCallback LanguageChangeCallback = nullptr;

std::string GlobalText(int32_t ATextNumber)
{
    return ATextNumber >= 0 && static_cast<size_t>(ATextNumber) < GlobalTexts.size()
               ? GlobalTexts[static_cast<size_t>(ATextNumber)]
               : std::string();
}

namespace {

using SprTextTables::TTextEntry;

// Numbers beyond the table are skipped; a negative number wraps to a huge size_t and is skipped
// too.
void writeTexts(std::span<const TTextEntry> texts)
{
    for (const TTextEntry &e : texts)
        if (static_cast<size_t>(e.Number) < GlobalTexts.size())
            GlobalTexts[static_cast<size_t>(e.Number)].assign(e.Text);
}

// A code with no table yields an empty span and changes nothing.
void fillLanguage(std::string_view code)
{
    writeTexts(SprTextTables::TextsOfLanguage(code));
}

struct SuffixRow
{
    int32_t Target;
    int32_t Source;
    std::string_view Suffix;
};

// Each Target gets its Source text plus the suffix; for example, kTxtDigitsWithSample becomes the
// kTxtDigits text followed by " (0-9)".
constexpr std::array<SuffixRow, 17> kSuffixed = {{
    {kTxtCapitalizeWordsWithSample, kTxtCapitalizeWords, " (Abc)"},
    {kTxtFirstLetterUppercaseWithSample, kTxtFirstLetterUppercase, " (Abc)"},
    {kTxtAllLettersUppercaseWithSample, kTxtAllLettersUppercase, " (ABC)"},
    {kTxtAllLettersLowercaseWithSample, kTxtAllLettersLowercase, " (abc)"},
    {kTxtAllUppercaseWithSample, kTxtAllUppercase, " (ABC)"},
    {kTxtAllLowercaseWithSample, kTxtAllLowercase, " (abc)"},
    {kTxtRandomlyMixedWithSample, kTxtRandomlyMixed, " (aBc)"},
    {kTxtDigitsWithSample, kTxtDigits, " (0-9)"},
    {kTxtUppercaseLatinLettersWithSample, kTxtUppercaseLatinLetters, " (A-Z)"},
    {kTxtLowercaseLatinLettersWithSample, kTxtLowercaseLatinLetters, " (a-z)"},
    {kTxtUppercaseLatinDiacriticsWithSample, kTxtUppercaseLatinDiacritics,
     " (\u00C4\u00C1\u00C5...)"},
    {kTxtLowercaseLatinDiacriticsWithSample, kTxtLowercaseLatinDiacritics,
     " (\u00E4\u00E1\u00E5...)"},
    {kTxtUppercaseCyrillicLettersWithSample, kTxtUppercaseCyrillicLetters, " (\u0410-\u042F)"},
    {kTxtLowercaseCyrillicLettersWithSample, kTxtLowercaseCyrillicLetters, " (\u0430-\u044F)"},
    {kTxtUppercaseGreekLettersWithSample, kTxtUppercaseGreekLetters, " (\u0391-\u03A9)"},
    {kTxtLowercaseGreekLettersWithSample, kTxtLowercaseGreekLetters, " (\u03B1-\u03C9)"},
    {kTxtConfigureColumnsEllipsis, kTxtConfigureColumns, "..."},
}};

struct CaptionRow
{
    int32_t Target;
    int32_t NativeName;
    int32_t LocalizedName;
};

// Each caption is the native name alone when it equals the localized name, and "native
// (localized)" otherwise.
constexpr std::array<CaptionRow, 6> kLanguageCaptions = {{
    {kTxtLanguageCaptionGerman, kTxtNativeNameGerman, kTxtGerman},
    {kTxtLanguageCaptionGreek, kTxtNativeNameGreek, kTxtGreek},
    {kTxtLanguageCaptionEnglish, kTxtNativeNameEnglish, kTxtEnglish},
    {kTxtLanguageCaptionSpanish, kTxtNativeNameSpanish, kTxtSpanish},
    {kTxtLanguageCaptionFrench, kTxtNativeNameFrench, kTxtFrench},
    {kTxtLanguageCaptionRussian, kTxtNativeNameRussian, kTxtRussian},
}};

// The index is not checked, so number must be below GlobalTexts.size().
std::string &entry(int32_t number)
{
    return GlobalTexts[static_cast<size_t>(number)];
}

// Indexed by language number; English is the base and has no filler.
constexpr std::array<void (*)(), kLanguageCount> kFillers = {
    nullptr,     FillTextsDE, FillTextsDA, FillTextsPTBR, FillTextsES, FillTextsZHSIMP,
    FillTextsFR, FillTextsRU, FillTextsNL, FillTextsIT,   FillTextsJA, FillTextsSR,
    FillTextsPL, FillTextsAR, FillTextsKO, FillTextsBG,   FillTextsHU};

} // namespace

void SetLanguage(int32_t ALanguage)
{
    // Cuts the table back to 975 entries, dropping any the hook appended on an earlier switch, or
    // grows it with empty strings.
    GlobalTexts.resize(kLibraryTextCount);
    GlobalLanguage = ALanguage;
    FillInvariantTexts();
    FillTextsEN();
    // Number 0 is English and has no filler, so only 1 to 16 run one; any other number leaves the
    // English texts.
    if (ALanguage >= 1 && ALanguage < kLanguageCount)
        kFillers[static_cast<size_t>(ALanguage)]();
    // Derived texts use the overlaid language's words.
    FillDerivedTexts();
    // Runs only after the library's part of the table is complete.
    if (LanguageChangeCallback)
        LanguageChangeCallback(GlobalLanguage);
}

void FillInvariantTexts()
{
    // The generator accepts numbers only from 1 up, so no table writes entry 0; it is cleared here
    // instead.
    entry(0).clear();
    writeTexts(SprTextTables::InvariantTexts());
}

void FillTextsEN()
{
    fillLanguage("EN");
}

void FillDerivedTexts()
{
    for (const SuffixRow &row : kSuffixed) {
        // The text is copied before the suffix is appended, so the Source entry stays unchanged.
        std::string text = entry(row.Source);
        text += row.Suffix;
        entry(row.Target) = std::move(text);
    }
    for (const CaptionRow &row : kLanguageCaptions) {
        const std::string &native = entry(row.NativeName);
        const std::string &localized = entry(row.LocalizedName);
        // With a native name "Deutsch" and a localized name "German", the caption is "Deutsch
        // (German)"; when both read "Deutsch", it is just "Deutsch".
        entry(row.Target) = localized == native ? native : native + " (" + localized + ")";
    }
}

// Each language writes only the entries it has a text for; the rest stay English.
// clang-format off
void FillTextsDE() { fillLanguage("DE"); }
void FillTextsDA() { fillLanguage("DA"); }
void FillTextsPTBR() { fillLanguage("PTBR"); }
void FillTextsES() { fillLanguage("ES"); }
void FillTextsZHSIMP() { fillLanguage("ZHSIMP"); }
void FillTextsFR() { fillLanguage("FR"); }
void FillTextsRU() { fillLanguage("RU"); }
void FillTextsNL() { fillLanguage("NL"); }
void FillTextsIT() { fillLanguage("IT"); }
void FillTextsJA() { fillLanguage("JA"); }
void FillTextsSR() { fillLanguage("SR"); }
void FillTextsPL() { fillLanguage("PL"); }
void FillTextsAR() { fillLanguage("AR"); }
void FillTextsKO() { fillLanguage("KO"); }
void FillTextsBG() { fillLanguage("BG"); }
void FillTextsHU() { fillLanguage("HU"); }
// clang-format on

bool IsVisualOrderText(int32_t ALanguage, int32_t ATextNumber)
{
    // The same row number as the AR entry in the language table.
    constexpr int32_t kArabic = 13;
    // Only these two Arabic entries count; every other language returns false.
    return ALanguage == kArabic &&
           (ATextNumber == kTxtTheFileExtensionEXTHas || ATextNumber == kTxtCharactersFromXTo);
}

} // namespace zarnic
