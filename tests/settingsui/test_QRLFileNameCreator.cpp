/*
 * Checks TFileNameCreatorObj and TranslateKeepToken. The creator starts with one file and
 * name-cleaning settings on, splits an old path into folder, name and extension, and trims the new
 * parts at both ends. Its base folder always ends in one delimiter, and Reset clears the per-run
 * state while the name settings stay. TranslateKeepToken rewrites the keep token of any known
 * language into the form for a given language.
 */
#include "settingsui/QRLFileNameCreator.h"

#include "../common/RowPrinter.h"

#include <gtest/gtest.h>

namespace zarnic {
namespace {

using zarnic::testing::PrintTo;

TEST(FileNameCreator, StartsWithOneFileAndSafeNameSettings)
{
    TFileNameCreatorObj creator;
    EXPECT_EQ(creator.FileNumber, 1);
    EXPECT_EQ(creator.FileCount, 1);
    EXPECT_TRUE(creator.ExtensionAlwaysLowerCase);
    EXPECT_TRUE(creator.RemoveDisallowedChars);
    EXPECT_EQ(creator.DisallowedCharReplacement, "_");
    EXPECT_FALSE(creator.KeepSubDirs);
    EXPECT_EQ(creator.KeepSubDirsBaseDir(), "");
}

TEST(FileNameCreator, SplitsTheOldNameAlsoWhenTheSplitFails)
{
    TFileNameCreatorObj creator;
    // Only the last dot splits off the extension, so "beach.day.JPG" keeps "beach.day", and the
    // extension keeps its case.
    creator.SetFileNameOld("/home/ann/photos/beach.day.JPG");
    EXPECT_EQ(creator.FolderOld(), "/home/ann/photos");
    EXPECT_EQ(creator.NameOld(), "beach.day");
    EXPECT_EQ(creator.ExtensionOld(), "JPG");
    // Text with no folder and no dot still gives the whole text as the name, with an empty folder
    // and extension.
    creator.SetFileNameOld("notes");
    EXPECT_EQ(creator.FileNameOld(), "notes");
    EXPECT_EQ(creator.FolderOld(), "");
    EXPECT_EQ(creator.NameOld(), "notes");
    EXPECT_EQ(creator.ExtensionOld(), "");
}

TEST(FileNameCreator, NewPartsLoseBlanksAndControlCharactersAtTheEnds)
{
    TFileNameCreatorObj creator;
    // Blanks, tabs, CR and LF are cut at both ends only; the inner space in "out dir" stays.
    creator.SetFolderNew(" /tmp/out dir\t");
    creator.SetNameNew("\r\n%name%-1 ");
    creator.SetExtensionNew("  png");
    EXPECT_EQ(creator.FolderNew(), "/tmp/out dir");
    EXPECT_EQ(creator.NameNew(), "%name%-1");
    EXPECT_EQ(creator.ExtensionNew(), "png");
}

TEST(FileNameCreator, BaseFolderEndsInOneDelimiterAndResetClearsIt)
{
    TFileNameCreatorObj creator;
    // A missing trailing slash is added, and one already present is not doubled.
    creator.SetKeepSubDirsBaseDir("/home/ann");
    EXPECT_EQ(creator.KeepSubDirsBaseDir(), "/home/ann/");
    creator.SetKeepSubDirsBaseDir("/srv/");
    EXPECT_EQ(creator.KeepSubDirsBaseDir(), "/srv/");
    creator.FileNumber = 7;
    creator.KeepSubDirs = true;
    creator.DisallowedCharReplacement = "-";
    creator.Reset();
    EXPECT_EQ(creator.KeepSubDirsBaseDir(), "");
    EXPECT_EQ(creator.FileNumber, 1);
    EXPECT_FALSE(creator.KeepSubDirs);
    // The name settings are the owner's and survive a reset.
    EXPECT_EQ(creator.DisallowedCharReplacement, "-");
}

struct KeepTokenCase
{
    const char *tag;
    std::string text;
    int32_t language;
    std::string expected;
};

class KeepToken : public ::testing::TestWithParam<KeepTokenCase>
{
};

TEST_P(KeepToken, TakesTheFormOfTheLanguage)
{
    // Every keep token of any listed language is replaced, not only the first.
    EXPECT_EQ(TranslateKeepToken(GetParam().text, GetParam().language), GetParam().expected);
}

// By these cases, language 1 gives "<beibehalten>", 0 gives "<keep>", 4 gives "<preservar>" and 6
// gives "<conserver>", and language 10 falls back to "<keep>". Matching is case-sensitive, so
// "<KEEP>" stays.
const KeepTokenCase kKeepTokenCases[] = {
    {"frToDe", "<conserver>/new/x", 1, "<beibehalten>/new/x"},
    {"esToEn", "<preservar>", 0, "<keep>"},
    {"enToEs", "<keep>", 4, "<preservar>"},
    {"deToFr", "<beibehalten>", 6, "<conserver>"},
    {"everyOccurrence", "<keep>/<preservar>", 1, "<beibehalten>/<beibehalten>"},
    {"otherLanguageKeepsEnglish", "<conserver>", 10, "<keep>"},
    {"noTokenUnchanged", "%name%", 6, "%name%"},
    {"caseSensitive", "<KEEP>", 1, "<KEEP>"},
    {"empty", "", 1, ""},
};

INSTANTIATE_TEST_SUITE_P(Languages, KeepToken, ::testing::ValuesIn(kKeepTokenCases),
                         [](const auto &Info) { return std::string(Info.param.tag); });

} // namespace
} // namespace zarnic
