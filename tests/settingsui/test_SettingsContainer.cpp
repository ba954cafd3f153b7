/*
 * Checks the localized captions for code pages, line breaks and CSV separators, the
 * language-dependent order in which a noun and its qualifier are joined, and whether the save
 * dialog and the two chooser boxes show those names once the display functions are handed over.
 * Each case first sets the global language with SetLanguage and then calls the function under
 * test. The tests set the language back to 0 at the end, so later tests start from language 0. The
 * install test clears the word combiner with SetWordCombiner(nullptr) before and after, so the
 * results before and after InstallDisplayNameFunctions can be told apart.
 */
#include "settingsui/SettingsContainer.h"

#include "controls/CodePageComboBox.h"
#include "controls/LineBreakComboBox.h"
#include "docs/QRLTextFiles.h"
#include "framework/SaveDialog.h"
#include "lang/SprResGlobal.h"

#include "../common/RowPrinter.h"

#include <gtest/gtest.h>

namespace zarnic {
namespace {

using zarnic::testing::PrintTo;

// Selects which of the three display-name functions displayName calls for a table row.
enum class Kind { CodePage, LineBreak, Separator };

// One table row: tag becomes the test name, language goes to SetLanguage, id is the code-page,
// line-break or separator number, and longForm picks the long or short caption.
struct DisplayNameCase
{
    const char *tag;
    int32_t language;
    Kind kind;
    int32_t id;
    bool longForm;
    std::string expected;
};

// Separator captions take no long/short flag, so longForm is ignored for them; the final empty
// return is reached only by a value outside the three enumerators.
std::string displayName(const DisplayNameCase &Case)
{
    switch (Case.kind) {
    case Kind::CodePage:
        return CodePageDisplayName(Case.id, Case.longForm);
    case Kind::LineBreak:
        return LineBreakDisplayName(Case.id, Case.longForm);
    case Kind::Separator:
        return CSVSeparatorDisplayName(Case.id);
    }
    return {};
}

class DisplayNames : public ::testing::TestWithParam<DisplayNameCase>
{
protected:
    // Runs after every case, failing or not, so a German case cannot leave language 1 set for the
    // next test.
    void TearDown() override { SetLanguage(0); }
};

TEST_P(DisplayNames, GiveTheCaptionOfTheLanguage)
{
    SetLanguage(GetParam().language);
    EXPECT_EQ(displayName(GetParam()), GetParam().expected);
}

// Worked pairs: code page 2 gives "Auto Detect" in language 0, "Automatisch erkennen" long in
// language 1 and "AUTO" short. Line break 999 gives "UNKOWN" short and "Unknown" long, and
// separator 18 gives an empty string. The LF case expects its long caption even with longForm
// false.
const DisplayNameCase kDisplayNameCases[] = {
    {"cpAsciiEN", 0, Kind::CodePage, 0, true, "ASCII (7 BIT)"},
    {"cpAutoEN", 0, Kind::CodePage, 2, true, "Auto Detect"},
    {"cpAutoDE", 1, Kind::CodePage, 2, true, "Automatisch erkennen"},
    {"cpAutoShortDE", 1, Kind::CodePage, 2, false, "AUTO"},
    {"cpKeepDE", 1, Kind::CodePage, 3, true, "Beibehalten"},
    {"cpKeepShort", 0, Kind::CodePage, 3, false, "KEEP"},
    {"cp1252EN", 0, Kind::CodePage, 1252, true, "WINDOWS-1252 (Western European)"},
    {"cp1252DE", 1, Kind::CodePage, 1252, true, "WINDOWS-1252 (Westeuropäisch)"},
    {"cpUtf8Bom", 1, Kind::CodePage, 65002, true, "UTF-8 BOM"},
    {"cpLatin2", 0, Kind::CodePage, 88592, true, "LATIN-2 (ISO 8859-2)"},
    {"cpUtf16BE", 0, Kind::CodePage, 1201, true, "UTF-16 Big Endian"},
    {"lbAutoDE", 1, Kind::LineBreak, 1, true, "Automatisch erkennen"},
    {"lbKeepShortDE", 1, Kind::LineBreak, 2, false, "KEEP"},
    {"lbSystemShort", 0, Kind::LineBreak, 3, false, "SYSTEM"},
    {"lbBinary", 1, Kind::LineBreak, 4, true, "BINARY"},
    {"lbNoShort", 0, Kind::LineBreak, 7, false, "NO"},
    {"lbNoEN", 0, Kind::LineBreak, 7, true, "No Character"},
    {"lbLfBothForms", 1, Kind::LineBreak, 10, false,
     "LF - Unix, Linux, macOS, Mac OS X, Android, AmigaOS, BSD (U+000A)"},
    {"lbCrlf", 0, Kind::LineBreak, 1310, true,
     "CRLF - Windows, DOS, OS/2, CP/M, Symbian, Palm, Atari (0D 0A)"},
    {"lbCustomStrsShort", 0, Kind::LineBreak, 111, false, "CUSTOM_STRS"},
    {"lbCustomCharsDE", 1, Kind::LineBreak, 111, true,
     "Zeilenumbruch bei jedem dieser Zeichen (durch Komma getrennt)"},
    {"lbFixedEN", 0, Kind::LineBreak, 130, true,
     "Line Break after this Number of Characters (Fixed Line Length)"},
    {"lbFixedDE", 1, Kind::LineBreak, 130, true,
     "Zeilenumbruch nach dieser Anzahl von Zeichen (Feste Zeilenlänge)"},
    {"lbFixedShort", 1, Kind::LineBreak, 130, false, "FIXED"},
    {"lbUnknownShort", 0, Kind::LineBreak, 999, false, "UNKOWN"},
    {"lbUnknownLong", 1, Kind::LineBreak, 999, true, "Unknown"},
    {"sepAutoEN", 0, Kind::Separator, 1, true, "Auto Detect"},
    {"sepSemicolonEN", 0, Kind::Separator, 12, true, "Semicolon"},
    {"sepSemicolonDE", 1, Kind::Separator, 12, true, "Semikolon"},
    {"sepTabEN", 0, Kind::Separator, 16, true, "Tab"},
    {"sepDoubleQuoteEN", 0, Kind::Separator, 21, true, "Double Quote"},
    {"sepFixedEN", 0, Kind::Separator, 40, true,
     "New Field after this Number of Characters (Fixed Field Length)"},
    {"sepFixedDE", 1, Kind::Separator, 40, true,
     "Neues Feld nach dieser Anzahl von Zeichen (Feste Feldlänge)"},
    {"sepUnknown", 0, Kind::Separator, 18, true, ""},
};

// The name generator turns each tag into the test name, so a failure reads as
// Tables/DisplayNames.cpAutoDE instead of a numeric index.
INSTANTIATE_TEST_SUITE_P(Tables, DisplayNames, ::testing::ValuesIn(kDisplayNameCases),
                         [](const auto &Info) { return std::string(Info.param.tag); });

// Apart from 1252, 2 and 3, which the table gives translated captions, every listed code page must
// fall back to CodePageToText. The 1252 short form in language 0 and 437 long form must fall back
// as well.
TEST(DisplayNamesFallback, OtherCodePagesUseTheTextFileNames)
{
    SetLanguage(0);
    for (int32_t codePage : GetCodePageIDList()) {
        if (codePage == 1252 || codePage == 2 || codePage == 3)
            continue;
        // Streaming the code page lets a failing iteration report which id broke.
        EXPECT_EQ(CodePageDisplayName(codePage, false), CodePageToText(codePage, false))
            << codePage;
    }
    EXPECT_EQ(CodePageDisplayName(1252, false), CodePageToText(1252, false));
    EXPECT_EQ(CodePageDisplayName(437, true), CodePageToText(437, true));
}

// One word-order row: the noun and qualifier are combined for the given language number and must
// equal expected.
struct WordOrderCase
{
    const char *tag;
    int32_t language;
    std::string noun;
    std::string qualifier;
    std::string expected;
};

class WordOrder : public ::testing::TestWithParam<WordOrderCase>
{
};

TEST_P(WordOrder, FollowsTheLanguage)
{
    EXPECT_EQ(CombineWordsByLanguage(GetParam().noun, GetParam().qualifier, GetParam().language),
              GetParam().expected);
}

// Qualifier first with a blank for English, Arabic, Korean, Bulgarian and Hungarian; hyphen joined
// for German, Danish, Russian, Dutch and Serbian; no separator for Chinese and Japanese; noun
// first for Portuguese, Spanish, French, Italian and Polish. German falls back to a blank when
// either word holds a blank, and -1 acts like English.
const WordOrderCase kWordOrderCases[] = {
    {"en", 0, "File", "CSV", "CSV File"},
    {"de", 1, "Datei", "CSV", "CSV-Datei"},
    {"deBlankInQualifier", 1, "Textdatei", "Unicode Text", "Unicode Text Textdatei"},
    {"deBlankInNoun", 1, "Text Datei", "CSV", "CSV Text Datei"},
    {"da", 2, "Fil", "CSV", "CSV-Fil"},
    {"ptbr", 3, "Arquivo", "CSV", "Arquivo CSV"},
    {"es", 4, "Archivo", "CSV", "Archivo CSV"},
    {"zh", 5, "文件", "CSV", "CSV文件"},
    {"fr", 6, "Fichier", "CSV", "Fichier CSV"},
    {"ru", 7, "Файл", "CSV", "CSV-Файл"},
    {"nl", 8, "Bestand", "CSV", "CSV-Bestand"},
    {"it", 9, "File", "CSV", "File CSV"},
    {"ja", 10, "ファイル", "CSV", "CSVファイル"},
    {"sr", 11, "Datoteka", "CSV", "CSV-Datoteka"},
    {"pl", 12, "Plik", "CSV", "Plik CSV"},
    {"ar", 13, "ملف", "CSV", "CSV ملف"},
    {"ko", 14, "파일", "CSV", "CSV 파일"},
    {"bg", 15, "Файл", "CSV", "CSV Файл"},
    {"hu", 16, "Fájl", "CSV", "CSV Fájl"},
    {"unknownNegative", -1, "File", "CSV", "CSV File"},
};

INSTANTIATE_TEST_SUITE_P(Languages, WordOrder, ::testing::ValuesIn(kWordOrderCases),
                         [](const auto &Info) { return std::string(Info.param.tag); });

// With no combiner, German gives "CSV Datei" with a blank. After InstallDisplayNameFunctions it
// gives "CSV-Datei", and the dialog title is the save-as text plus that name. Language 4 then puts
// the file word first.
TEST(DisplayNameInstall, TheSaveDialogNamesFileTypesInTheLanguagesOrder)
{
    SetLanguage(1);
    SetWordCombiner(nullptr);
    EXPECT_EQ(GetFileTypeDisplayName("csv", false, 1), "CSV Datei");
    InstallDisplayNameFunctions();
    EXPECT_EQ(GetFileTypeDisplayName("csv", false, 1), "CSV-Datei");
    EXPECT_EQ(GetSaveDialogTitle("csv", 1), GlobalText(kTxtSaveAs) + " CSV-Datei");
    SetLanguage(4);
    EXPECT_EQ(GetFileTypeDisplayName("csv", false, 4), GlobalText(kTxtFile) + " CSV");
    SetWordCombiner(nullptr);
    SetLanguage(0);
}

} // namespace
} // namespace zarnic

namespace zarnic {
namespace {

// Returns the first item whose text starts with AStart, or an empty string, so a missing item
// shows as a mismatch rather than a crash.
std::string itemOf(const QComboBox &ACombo, const std::string &AStart)
{
    for (int i = 0; i < ACombo.count(); ++i)
        if (ACombo.itemText(i).startsWith(QString::fromStdString(AStart)))
            return ACombo.itemText(i).toStdString();
    return {};
}

TEST(DisplayNameChoosers, CodePageAndLineBreakBoxesShowTheNamesOnceHandedOver)
{
    SetLanguage(1);
    TCodePageComboBox codePages;
    codePages.SetShowItems(true, true);
    // The first caption before any CaptionFunction is set is the baseline that must differ from
    // the German one.
    const std::string fallback = codePages.itemText(0).toStdString();
    // Assigning CaptionFunction alone leaves the items as they are; RefillItems rebuilds them
    // through it.
    codePages.CaptionFunction = CodePageDisplayName;
    codePages.RefillItems();
    EXPECT_EQ(codePages.itemText(0).toStdString(), "Automatisch erkennen");
    EXPECT_NE(fallback, "Automatisch erkennen");
    // The box shortens "WINDOWS" itself.
    EXPECT_EQ(itemOf(codePages, "WIN-1252"), "WIN-1252 (Westeuropäisch)");

    TLineBreakComboBox lineBreaks;
    lineBreaks.CaptionFunction = LineBreakDisplayName;
    lineBreaks.RefillItems();
    EXPECT_EQ(itemOf(lineBreaks, "CRLF"),
              "CRLF - Windows, DOS, OS/2, CP/M, Symbian, Palm, Atari (0D 0A)");
    SetLanguage(0);
}

} // namespace
} // namespace zarnic
