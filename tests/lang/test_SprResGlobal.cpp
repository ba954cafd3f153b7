/*
 * Exercises the global text table: SetLanguage fills GlobalTexts with the library's 975 entries
 * for a language number, GlobalText reads one entry, and FillDerivedTexts rebuilds the entries
 * computed from other entries. recordingHook is installed as LanguageChangeCallback and stands for
 * the program, which appends its own entries after each switch. The TextTable fixture clears both
 * the hook and the call log, because both are globals that outlive a test. The parameterized
 * suites check the fixed texts, the texts built from a source entry plus a suffix, and the
 * language captions. Every test sets a language before it reads the shared table, so no test
 * depends on what an earlier test left behind.
 */
#include "lang/SprResGlobal.h"
#include "lang/SprTextTables.h"
#include "../common/RowPrinter.h"

#include <gtest/gtest.h>

#include <vector>

namespace zarnic {
namespace {

using zarnic::testing::PrintTo;

// Size of the table once the hook has run: the library's 975 entries followed by the program's
// entries, so the last program index is 1206.
constexpr size_t kProgramTextCount = 1207;

// What the hook saw at each call: the number it got and the table as it stood.
struct HookCall
{
    int32_t Language;
    // Size of GlobalTexts when the hook is entered, before the hook resizes it; the tests expect
    // only the library part here.
    size_t TableSize;
    // GlobalLanguage at the time of the call, which shows that the new number is already stored
    // before the hook runs.
    int32_t GlobalLanguageSeen;
};
// Hook calls in call order. The log is cleared in SetUp, and cleared again after the English
// baseline, so that only the switches under test are counted.
std::vector<HookCall> g_hookCalls;

// Stands in for the program's hook: records the call, then appends the program's entries.
void recordingHook(int32_t language)
{
    // The call is recorded before resizing, so TableSize shows the table as SetLanguage left it.
    g_hookCalls.push_back({language, GlobalTexts.size(), GlobalLanguage});
    // Grows the table to the full program size; the tests then expect entries 975 and 1206 to read
    // as they are set here.
    GlobalTexts.resize(kProgramTextCount);
    // Putting the language number into the text lets a test tell which switch produced this entry.
    GlobalTexts[975] = "program text of language " + std::to_string(language);
    GlobalTexts[1206] = "last program text";
}

class TextTable : public ::testing::Test
{
protected:
    void SetUp() override
    {
        g_hookCalls.clear();
        LanguageChangeCallback = nullptr;
    }
    // Removes the hook so that switches in other suites do not run recordingHook.
    void TearDown() override { LanguageChangeCallback = nullptr; }

    // Switches to language 0 and returns a copy of the table. If the hook is installed, the copy
    // holds 1207 entries, so callers compare only indices below 975.
    static TStrArray englishTable()
    {
        SetLanguage(0);
        return GlobalTexts;
    }
};

TEST_F(TextTable, FirstSwitchFillsTheLibrarysPart)
{
    // Clearing the table first shows that a switch builds the whole table rather than patching an
    // existing one.
    GlobalTexts.clear();
    SetLanguage(0);
    // No hook is set, so nothing grows the table past the library's 975 entries.
    ASSERT_EQ(GlobalTexts.size(), 975u);
    EXPECT_EQ(GlobalTexts[0], "");
    EXPECT_EQ(GlobalTexts[kTxtInformation], "Information");
    EXPECT_EQ(GlobalTexts[958], "English");
    EXPECT_EQ(GlobalTexts[956], "Deutsch (German)");
    EXPECT_EQ(GlobalTexts[550], "Configure Columns...");
    EXPECT_EQ(GlobalTexts[974], "Characters from <X> to <Y>");
    // Entries 1..884 and 950..974 must all be filled, while the gap 885..949 holds no text.
    for (int32_t n = 1; n <= 884; ++n)
        EXPECT_FALSE(GlobalTexts[static_cast<size_t>(n)].empty()) << n;
    for (int32_t n = 885; n <= 949; ++n)
        EXPECT_TRUE(GlobalTexts[static_cast<size_t>(n)].empty()) << n;
    for (int32_t n = 950; n <= 974; ++n)
        EXPECT_FALSE(GlobalTexts[static_cast<size_t>(n)].empty()) << n;
    // GlobalText gives an empty string for a negative index and for 975, one past the library
    // part, instead of failing.
    EXPECT_EQ(GlobalText(kTxtInformation), "Information");
    EXPECT_EQ(GlobalText(-1), "");
    EXPECT_EQ(GlobalText(975), "");
}

TEST_F(TextTable, HookRunsAfterEverySwitchWithTheNumberAndAShrunkTable)
{
    LanguageChangeCallback = recordingHook;
    // The baseline is taken with the hook set, so the copy already contains program entries; only
    // indices below 975 are compared with it.
    const TStrArray english = englishTable();
    // The sequence mixes a repeated number (16 twice), a return to 0, and ends with 17 and -1.
    // Every number is expected to reach both GlobalLanguage and the hook unchanged.
    const std::vector<int32_t> sequence = {1,  14, 13, 0, 16, 16, 3, 5, 7,  2,
                                           12, 11, 15, 9, 10, 8,  4, 6, 17, -1};
    // Drops the baseline switch's call, so that entry i of the log matches sequence[i].
    g_hookCalls.clear();
    for (int32_t language : sequence) {
        SetLanguage(language);
        EXPECT_EQ(GlobalLanguage, language);
        // The hook runs on every switch, so each switch ends with the table at the program's size.
        ASSERT_EQ(GlobalTexts.size(), kProgramTextCount);
        EXPECT_EQ(GlobalTexts[975], "program text of language " + std::to_string(language));
        // Languages without texts of their own, and numbers that name no language, read English.
        if (!SprTextTables::TextsOfLanguage(LanguageCodeFromNumber(language)).empty())
            continue;
        for (size_t n = 0; n < 975; ++n)
            if (GlobalTexts[n] != english[n])
                ADD_FAILURE() << "language " << language << " entry " << n;
    }
    // There must be exactly one hook call per switch, in order. A TableSize of 975 shows that
    // SetLanguage cuts the table back to the library part before it calls the hook, even though
    // the previous hook left 1207 entries.
    ASSERT_EQ(g_hookCalls.size(), sequence.size());
    for (size_t i = 0; i < sequence.size(); ++i) {
        EXPECT_EQ(g_hookCalls[i].Language, sequence[i]);
        EXPECT_EQ(g_hookCalls[i].GlobalLanguageSeen, sequence[i]);
        EXPECT_EQ(g_hookCalls[i].TableSize, 975u) << "call " << i;
    }
}

TEST_F(TextTable, SwitchWithoutHookLeavesTheLibrarysPartOnly)
{
    // The first switch grows the table through the hook. Removing the hook afterwards shows that
    // the next switch cuts the table back to 975 instead of keeping the old program entries.
    LanguageChangeCallback = recordingHook;
    SetLanguage(1);
    ASSERT_EQ(GlobalTexts.size(), kProgramTextCount);
    LanguageChangeCallback = nullptr;
    SetLanguage(0);
    EXPECT_EQ(GlobalTexts.size(), 975u);
}

TEST_F(TextTable, NoTextOfAnEarlierContentSurvivesASwitch)
{
    // Language 14 translates only some entries, so much of its table has to be refilled from
    // English on every switch.
    SetLanguage(14);
    const TStrArray korean = GlobalTexts;
    // Stand-in for a previous language's texts in every entry.
    for (size_t n = 0; n < GlobalTexts.size(); ++n)
        if (!GlobalTexts[n].empty())
            GlobalTexts[n] = "stale " + std::to_string(n);
    // Entry 0 is empty in a fresh table and is skipped by the loop above, so it is overwritten
    // here to show that it is reset as well.
    GlobalTexts[0] = "stale";
    // Switching to the language that is already active must still rewrite every entry.
    SetLanguage(14);
    EXPECT_EQ(GlobalTexts, korean);
    // Entry 4 has no text of its own in language 14, so it must show the English text and not the
    // stale one.
    EXPECT_EQ(GlobalTexts[4], "Show Warning");
}

TEST_F(TextTable, SameNumberTwiceGivesTheSameTable)
{
    // Repeating a switch yields an identical table, so nothing accumulates between calls.
    SetLanguage(6);
    const TStrArray first = GlobalTexts;
    SetLanguage(6);
    EXPECT_EQ(GlobalTexts, first);
}

// One fixed text: its index and the exact text that every language must show there.
struct InvariantCase
{
    const char *Tag;
    int32_t Number;
    const char *Text;
};

const InvariantCase kInvariantCases[] = {
    {"German", 950, "Deutsch"},
    {"Greek", 951, "Ελληνικά"},
    {"English", 952, "English"},
    {"Spanish", 953, "Español"},
    {"French", 954, "Français"},
    {"Russian", 955, "Русский"},
    {"UrlEncode", 962, "URL-Encode (ab cd \u2192 ab%20cd)"},
    {"UrlDecode", 963, "URL-Decode (ab%20cd \u2192 ab cd)"},
};

class InvariantTexts : public ::testing::TestWithParam<InvariantCase>
{
};

TEST_P(InvariantTexts, AreRestoredOnEverySwitch)
{
    const InvariantCase &c = GetParam();
    // For each number the entry is overwritten and the switch is repeated; the switch must restore
    // the fixed text whichever language is active.
    for (int32_t language : {0, 13, -1}) {
        SetLanguage(language);
        GlobalTexts[static_cast<size_t>(c.Number)] = "changed";
        SetLanguage(language);
        EXPECT_EQ(GlobalTexts[static_cast<size_t>(c.Number)], c.Text) << language;
    }
}

INSTANTIATE_TEST_SUITE_P(Entries, InvariantTexts, ::testing::ValuesIn(kInvariantCases),
                         [](const auto &info) { return std::string(info.param.Tag); });

// An entry built from another entry: Target holds Source's text followed by Suffix, and English is
// the expected result for language 0.
struct DerivedCase
{
    const char *Tag;
    int32_t Target;
    int32_t Source;
    const char *Suffix;
    const char *English;
};

const DerivedCase kDerivedCases[] = {
    {"CapitalizeWords", 439, 427, " (Abc)", "Capitalize Words (Abc)"},
    {"FirstLetterUppercase", 440, 428, " (Abc)", "First Letter Uppercase (Abc)"},
    {"AllLettersUppercase", 441, 429, " (ABC)", "All Letters Uppercase (ABC)"},
    {"AllLettersLowercase", 442, 430, " (abc)", "All Letters Lowercase (abc)"},
    {"AllUppercase", 443, 431, " (ABC)", "All Uppercase (ABC)"},
    {"AllLowercase", 444, 432, " (abc)", "All Lowercase (abc)"},
    {"RandomlyMixed", 445, 435, " (aBc)", "Randomly Mixed (aBc)"},
    {"Digits", 512, 414, " (0-9)", "Digits (0-9)"},
    {"UpperLatin", 513, 468, " (A-Z)", "Uppercase Latin Letters (A-Z)"},
    {"LowerLatin", 514, 469, " (a-z)", "Lowercase Latin Letters (a-z)"},
    {"UpperDiacritics", 515, 470, " (ÄÁÅ...)", "Uppercase Latin Diacritics (ÄÁÅ...)"},
    {"LowerDiacritics", 516, 471, " (äáå...)", "Lowercase Latin Diacritics (äáå...)"},
    {"UpperCyrillic", 517, 472, " (А-Я)", "Uppercase Cyrillic Letters (А-Я)"},
    {"LowerCyrillic", 518, 473, " (а-я)", "Lowercase Cyrillic Letters (а-я)"},
    {"UpperGreek", 519, 474, " (Α-Ω)", "Uppercase Greek Letters (Α-Ω)"},
    {"LowerGreek", 520, 475, " (α-ω)", "Lowercase Greek Letters (α-ω)"},
    {"ConfigureColumns", 550, 549, "...", "Configure Columns..."},
};

class DerivedTexts : public ::testing::TestWithParam<DerivedCase>
{
};

TEST_P(DerivedTexts, FollowTheirSourceEntry)
{
    const DerivedCase &c = GetParam();
    SetLanguage(0);
    EXPECT_EQ(GlobalTexts[static_cast<size_t>(c.Target)], c.English);
    // A language's filler runs before the derived entries are built; stand in for it.
    GlobalTexts[static_cast<size_t>(c.Source)] = "Übersetzt";
    // FillDerivedTexts is called directly, so it rebuilds the derived entries from the table as it
    // stands.
    FillDerivedTexts();
    // For example, in CapitalizeWords entry 427 is set to "Übersetzt", so entry 439 becomes
    // "Übersetzt (Abc)".
    EXPECT_EQ(GlobalTexts[static_cast<size_t>(c.Target)], std::string("Übersetzt") + c.Suffix);
}

INSTANTIATE_TEST_SUITE_P(Entries, DerivedTexts, ::testing::ValuesIn(kDerivedCases),
                         [](const auto &info) { return std::string(info.param.Tag); });

// A language caption at Target, built from the fixed native name and the translated name found at
// Localized.
struct CaptionCase
{
    const char *Tag;
    int32_t Target;
    int32_t Localized;
    const char *English;
    const char *Native;
};

const CaptionCase kCaptionCases[] = {
    {"German", 956, 487, "Deutsch (German)", "Deutsch"},
    {"Greek", 957, 479, "Ελληνικά (Greek)", "Ελληνικά"},
    {"English", 958, 486, "English", "English"},
    {"Spanish", 959, 489, "Español (Spanish)", "Español"},
    {"French", 960, 488, "Français (French)", "Français"},
    {"Russian", 961, 490, "Русский (Russian)", "Русский"},
};

class LanguageCaptions : public ::testing::TestWithParam<CaptionCase>
{
};

// When the translated name equals the native name, the caption is the native name alone. Otherwise
// the translation is added in parentheses: Deutsch with "x" gives "Deutsch (x)". English in
// language 0 therefore shows no parentheses.
TEST_P(LanguageCaptions, ShowTheLocalizedNameOnlyWhenItDiffers)
{
    const CaptionCase &c = GetParam();
    SetLanguage(0);
    EXPECT_EQ(GlobalTexts[static_cast<size_t>(c.Target)], c.English);
    GlobalTexts[static_cast<size_t>(c.Localized)] = c.Native;
    FillDerivedTexts();
    EXPECT_EQ(GlobalTexts[static_cast<size_t>(c.Target)], c.Native);
    GlobalTexts[static_cast<size_t>(c.Localized)] = "x";
    FillDerivedTexts();
    EXPECT_EQ(GlobalTexts[static_cast<size_t>(c.Target)], std::string(c.Native) + " (x)");
}

INSTANTIATE_TEST_SUITE_P(Entries, LanguageCaptions, ::testing::ValuesIn(kCaptionCases),
                         [](const auto &info) { return std::string(info.param.Tag); });

} // namespace
} // namespace zarnic
