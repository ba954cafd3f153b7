/*
 * Turns the numeric ids of code pages, line breaks and CSV separators into display text, and joins
 * two words in the order each interface language uses. Each namer searches small constant tables
 * from top to bottom. Literal texts serve names that need no translation, and text numbers passed
 * to GlobalText serve the rest. The code page and line break namers give a terse keyword form when
 * LongForm is false. InstallDisplayNameFunctions hands the word combiner and the code page namer
 * to SetWordCombiner and SetCodePageNamer.
 */
#include "settingsui/SettingsContainer.h"

#include "docs/QRLTextFiles.h"
#include "framework/QRLSettingsObject_Window.h"
#include "framework/SaveDialog.h"
#include "lang/SprResGlobal.h"

namespace zarnic {

namespace {

// Pairs an id with a literal text that is shown as it is, untranslated.
struct FixedName
{
    int32_t id;
    const char *text;
};

// Pairs an id with a text number that GlobalText turns into the text of the current language.
struct TextName
{
    int32_t id;
    int32_t textNumber;
};

// Returns the text of the first entry with a matching id. A null result lets callers go on to
// their next rule.
template <size_t N>
const char *findFixed(const FixedName (&Table)[N], int32_t Id)
{
    for (const FixedName &entry : Table)
        if (entry.id == Id)
            return entry.text;
    return nullptr;
}

// The -1 for a missing id is why callers test the result with ">= 0"; the text numbers in the
// tables must therefore not be negative.
template <size_t N>
int32_t findText(const TextName (&Table)[N], int32_t Id)
{
    for (const TextName &entry : Table)
        if (entry.id == Id)
            return entry.textNumber;
    return -1;
}

// Gives "main (qualifier)", both parts translated, as used for the fixed-length line break and the
// fixed-length CSV field.
std::string withQualifier(int32_t Main, int32_t Qualifier)
{
    return GlobalText(Main) + " (" + GlobalText(Qualifier) + ")";
}

// The character line breaks read the same in both forms.
constexpr FixedName kLineBreakCharacters[] = {
    {6, "RNL - EBCDIC Require New Line (U+0006)"},
    {9, "TAB - Horizontal Tab (U+0009)"},
    {10, "LF - Unix, Linux, macOS, Mac OS X, Android, AmigaOS, BSD (U+000A)"},
    {11, "VT - Vertical Tab (U+000B)"},
    {12, "FF - Unicode Form Feed (U+000C)"},
    {13, "CR - Classic Mac OS, Apple II, Commodore C64, OS-9 (U+000D)"},
    {21, "NL - EBCDIC New Line - IBM Mainframe Systems (U+0015)"},
    {29, "GS - Group Separator (U+001D)"},
    {30, "RS - Record Separator (U+001E)"},
    {31, "US - Unit Separator (U+001F)"},
    {37, "LF - EBCDIC Line Feed (U+0025)"},
    {85, "NEL - Unicode Next Line (U+0085)"},
    {155, "EOL - ATASCII End Of Line (U+009B)"},
    {1310, "CRLF - Windows, DOS, OS/2, CP/M, Symbian, Palm, Atari (0D 0A)"},
    {2028, "LS - Unicode Line Separator (U+2028)"},
    {2029, "PS - Unicode Paragraph Separator (U+2029)"},
};

} // namespace

// The short form maps 2 to "AUTO" and 3 to "KEEP" and leaves every other id to CodePageToText. The
// long form tries the literal table, then the translated auto and keep texts, then the region
// table, and only then CodePageToText. For example, 1251 gives "WINDOWS-1251 (" plus
// GlobalText(kTxtCyrillic) plus ")".
std::string CodePageDisplayName(int32_t CodePage, bool LongForm)
{
    if (!LongForm) {
        if (CodePage == 2)
            return "AUTO";
        if (CodePage == 3)
            return "KEEP";
        return CodePageToText(CodePage, false);
    }
    static constexpr FixedName kFixed[] = {
        {0, "ASCII (7 BIT)"},
        {1, "WINDOWS-ANSI"},
        {1200, "UTF-16 Little Endian"},
        {1201, "UTF-16 Big Endian"},
        {12000, "UTF-32 Little Endian"},
        {12001, "UTF-32 Big Endian"},
        {64999, "UTF-7 ANSI"},
        {65000, "UTF-7"},
        {65001, "UTF-8"},
        {65002, "UTF-8 BOM"},
        {88591, "LATIN-1 (ISO 8859-1)"},
        {88592, "LATIN-2 (ISO 8859-2)"},
    };
    static constexpr TextName kRegions[] = {
        {1250, kTxtCentralEuropean},
        {1251, kTxtCyrillic},
        {1252, kTxtWesternEuropean},
        {1253, kTxtGreek},
    };
    if (const char *text = findFixed(kFixed, CodePage))
        return text;
    if (CodePage == 2)
        return GlobalText(kTxtAutoDetect);
    if (CodePage == 3)
        return GlobalText(kTxtKeep);
    if (int32_t region = findText(kRegions, CodePage); region >= 0)
        return "WINDOWS-" + std::to_string(CodePage) + " (" + GlobalText(region) + ")";
    return CodePageToText(CodePage, true);
}

// The character line breaks are looked up before LongForm is tested, so ids such as 10 or 1310
// give the same text in both forms. Of the remaining ids, the short form uses kShort and gives
// "UNKOWN" for any id not in it. The long form gives "BINARY" for 4, a qualified text for 130, a
// translated text from kLong, or "Unknown".
std::string LineBreakDisplayName(int32_t LineBreak, bool LongForm)
{
    if (const char *text = findFixed(kLineBreakCharacters, LineBreak))
        return text;
    if (!LongForm) {
        static constexpr FixedName kShort[] = {
            {1, "AUTO"},         {2, "KEEP"},          {3, "SYSTEM"},    {4, "BINARY"},
            {7, "NO"},           {110, "CUSTOM_STR"},  {111, "CUSTOM_STRS"},
            {120, "CUSTOM_CP"},  {121, "CUSTOM_CPS"},  {130, "FIXED"},
        };
        const char *text = findFixed(kShort, LineBreak);
        return text ? text : "UNKOWN";
    }
    static constexpr TextName kLong[] = {
        {1, kTxtAutoDetect},
        {2, kTxtKeep},
        {3, kTxtSystemLineBreak},
        {7, kTxtNoCharacter},
        {110, kTxtCustomCharacter},
        {111, kTxtLineBreakAtEachOfTheseCharacters},
        {120, kTxtCustomCodePoint},
        {121, kTxtLineBreakAtEachOfTheseCode},
    };
    if (LineBreak == 4)
        return "BINARY";
    if (LineBreak == 130)
        return withQualifier(kTxtLineBreakAfterThis, kTxtFixedLineLength);
    if (int32_t textNumber = findText(kLong, LineBreak); textNumber >= 0)
        return GlobalText(textNumber);
    return "Unknown";
}

// Has no short form. Id 40 gets the qualified fixed-length text, the ids in kNames get their
// translated text, and any other id gives an empty string.
std::string CSVSeparatorDisplayName(int32_t Separator)
{
    static constexpr TextName kNames[] = {
        {1, kTxtAutoDetect},
        {2, kTxtKeep},
        {10, kTxtSystem},
        {11, kTxtComma},
        {12, kTxtSemicolon},
        {13, kTxtVerticalBar},
        {14, kTxtHyphen},
        {15, kTxtSpace},
        {16, kTxtTab},
        {17, kTxtNoCharacter},
        {20, kTxtSingleQuote},
        {21, kTxtDoubleQuote},
        {30, kTxtCustomCharacter},
        {31, kTxtNewFieldAfterEachOfTheseCharacters},
        {32, kTxtCustomCodePoint},
        {33, kTxtNewFieldAfterEachOfTheseCode},
    };
    if (Separator == 40)
        return withQualifier(kTxtNewFieldAfterThis, kTxtFixedFieldLength);
    if (int32_t textNumber = findText(kNames, Separator); textNumber >= 0)
        return GlobalText(textNumber);
    return {};
}

// Language 1, 2, 7, 8 and 11 put the qualifier first. The ones with 3, 4, 6, 9 and 12 put the noun
// first with a space. Languages 5 and 10 join the words with nothing between them. Every other
// language puts the qualifier first with a space.
std::string CombineWordsByLanguage(const std::string &Noun, const std::string &Qualifier,
                                   int32_t Language)
{
    switch (Language) {
    case 1: // DE
    case 2: // DA
    case 7: // RU
    case 8: // NL
    case 11: // SR
    {
        // A hyphen joins single words, and a space is used as soon as either part holds a space.
        // "Text" and "Datei" give "Text-Datei", while "Neue" and "Zeile lang" give "Neue Zeile
        // lang".
        const bool blank = (Qualifier + Noun).find(' ') != std::string::npos;
        return Qualifier + (blank ? " " : "-") + Noun;
    }
    case 3: // PTBR
    case 4: // ES
    case 6: // FR
    case 9: // IT
    case 12: // PL
        return Noun + " " + Qualifier;
    case 5: // ZHSIMP
    case 10: // JA
        return Qualifier + Noun;
    default:
        return Qualifier + " " + Noun;
    }
}

// Registers two of this file's namers with the framework setters; LineBreakDisplayName and
// CSVSeparatorDisplayName are not passed on here.
void InstallDisplayNameFunctions()
{
    SetWordCombiner(CombineWordsByLanguage);
    SetCodePageNamer(CodePageDisplayName);
}

} // namespace zarnic
