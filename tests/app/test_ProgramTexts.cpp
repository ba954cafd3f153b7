/*
 * Tests that a language switch fills the global text table with the library's texts followed by
 * the program's own texts, appended through the language change callback. The fixture installs the
 * hook in its constructor and clears it in its destructor, so no other test inherits it. The last
 * test shows that without the hook the table stops at the library's 975 entries.
 */
#include "app/ProgramTexts.h"

#include "lang/SprResGlobal.h"

#include <gtest/gtest.h>

using namespace zarnic;

namespace {

class ProgramTexts : public ::testing::Test
{
protected:
    ProgramTexts() { LanguageChangeCallback = AppendProgramTexts; }
    ~ProgramTexts() override { LanguageChangeCallback = nullptr; }
};

TEST_F(ProgramTexts, EnglishEntriesFollowTheLibrary)
{
    SetLanguage(0);
    // The size is one past kLastProgramText because indexes run from 0 through the last program
    // text.
    ASSERT_EQ(GlobalTexts.size(), size_t{kLastProgramText} + 1);
    EXPECT_EQ(GlobalTexts[8], "Error");
    EXPECT_EQ(GlobalTexts[975], "HotKey");
    EXPECT_EQ(GlobalTexts[976], "HotKeys");
    EXPECT_EQ(GlobalTexts[977], "Welcome to Zarnic");
    EXPECT_EQ(GlobalTexts[988], "Click on \"New Action List\" to add Actions to this HotKey.");
    EXPECT_EQ(GlobalTexts[1093], "URLs must start with \"http://\".");
    EXPECT_EQ(GlobalTexts[1182], "<X> actions have been changed.");
    EXPECT_EQ(GlobalTexts[1200], "Do you want to display the replacements and errors?");
    EXPECT_EQ(GlobalTexts[1201], "The HotKey or Action List \"<X>\" no longer exists.");
    // rfind at position 0 checks only that the text starts with this prefix.
    EXPECT_EQ(GlobalTexts[1202].rfind("The HotKey file \"<X>\" was changed outside", 0), 0u);
    EXPECT_EQ(GlobalTexts[1203], "The print system did not answer; printers were not checked.");
    EXPECT_EQ(GlobalTexts[1210], "it holds no section.");
    // The trailing blank is part of this entry and must survive the table build.
    EXPECT_EQ(GlobalTexts[1136].back(), ' ');
    EXPECT_NE(GlobalTexts[1206].find("<a="), std::string::npos);
    // There may be no gap in the program range: every number from first to last has a non-empty
    // text.
    for (int32_t n = kFirstProgramText; n <= kLastProgramText; ++n)
        EXPECT_FALSE(GlobalTexts[n].empty()) << n;
}

TEST_F(ProgramTexts, EverySwitchLeavesTheFullTable)
{
    // The list includes an unknown language (99) and repeated switches to 0. In every case the
    // table keeps its full size and the untranslated names HotKey and HotKeys.
    for (const int32_t language : {1, 8, 0, 7, 12, 14, 99, 0}) {
        SetLanguage(language);
        EXPECT_EQ(GlobalTexts.size(), size_t{kLastProgramText} + 1) << language;
        EXPECT_EQ(GlobalTexts[975], "HotKey") << language;
        EXPECT_EQ(GlobalTexts[976], "HotKeys") << language;
    }
    // A language without program texts of its own keeps English program entries.
    SetLanguage(8);
    EXPECT_EQ(GlobalTexts[1099], "Open File or Folder");
    // The global language still reads 8 even though the program entries stay English.
    EXPECT_EQ(GlobalLanguage, 8);
}

TEST_F(ProgramTexts, WithoutTheHookTheTableEndsAtTheLibrary)
{
    LanguageChangeCallback = nullptr;
    SetLanguage(0);
    // With no callback nothing is appended, so the table holds only indexes 0 to 974.
    EXPECT_EQ(GlobalTexts.size(), 975u);
}

} // namespace
