/*
 * Tests how the file list's language step fills its texts, column captions, status texts and
 * column descriptions from the global text table. Each fixture test installs a category text
 * reader before the list is used. It resets the reader and the language afterwards, so later tests
 * start from the English table. A last plain test uses the base list, which has no language step.
 */
#include "FileListTestSupport.h"

#include "base/FileCategories.h"
#include "base/QRLFileFilterObjects.h"
#include "filelist/FileListViewSpr.h"
#include "lang/SprResGlobal.h"

#include <gtest/gtest.h>

namespace zarnic {
namespace {

// Adapter with the signature SetCategoryTextReader takes. It lets category names be looked up by
// number in the same global table that GlobalText reads.
std::string readGlobalText(int32_t ANumber)
{
    return GlobalText(ANumber);
}

class FileListViewSprTest : public ::testing::Test
{
protected:
    void SetUp() override { SetCategoryTextReader(readGlobalText); }
    // Clearing the reader and going back to language 0 keeps the German table switched on by one
    // test from reaching the tests that follow.
    void TearDown() override
    {
        SetCategoryTextReader(nullptr);
        SetLanguage(0);
    }
    // Reads the caption the model reports for a horizontal header section, so the checks see what
    // the view shows rather than the stored column info.
    std::string header(int ASection) const
    {
        return list.model()->headerData(ASection, Qt::Horizontal).toString().toStdString();
    }

    RecordingClipboard clipboard;
    TFileListViewSpr list{clipboard};
};

// With the global table empty, SetLanguage must leave every field as it was. That includes the
// lock flag and the default status text, which differs from the English one checked in the next
// test.
TEST_F(FileListViewSprTest, AnEmptyTextTableChangesNothing)
{
    // The table is saved and restored before the checks, so a failing expectation cannot leave
    // other tests with an empty table.
    const TStrArray saved = GlobalTexts;
    GlobalTexts.clear();
    list.Texts.Text[40] = "keep";
    list.ColumnUpdateLock = true;
    list.SetLanguage();
    GlobalTexts = saved;
    EXPECT_EQ(list.Texts.Text[40], "keep");
    EXPECT_TRUE(list.ColumnUpdateLock);
    EXPECT_EQ(list.StatusTexts[8], "Error - File already exists");
}

TEST_F(FileListViewSprTest, EnglishAndGermanFillTheTexts)
{
    SetLanguage(0);
    list.SetLanguage();
    // A successful language step clears the column update lock that the previous test shows
    // staying set on an empty table.
    EXPECT_FALSE(list.ColumnUpdateLock);
    EXPECT_EQ(header(0), "Name");
    EXPECT_EQ(list.Texts.Text[46], "Remove all Files");
    EXPECT_EQ(list.Texts.Text[40],
              "Your file list contains files not matching your modified filter settings.");
    EXPECT_EQ(list.Texts.Text[65],
              "Multiple extensions can be separated by the character / (Example: ext1/ext2)\r\n"
              "Using a preceding minus sign, only extensions that are not listed are searched "
              "for (Example: -ext1/ext2)");
    EXPECT_EQ(list.StatusTexts[8], "Canceled - File already exists");
    EXPECT_EQ(list.StatusTexts[6], "Error - File not found");
    // Text 74 is not filled by any language set, so it keeps its built-in English value both here
    // and after switching to German.
    EXPECT_EQ(list.Texts.Text[74], "Allowed Formats") << "texts no language sets stay";
    EXPECT_EQ(list.Texts.Text[111], "Data Medium");
    EXPECT_EQ(list.Texts.Text[70], "");
    const int32_t fileCount = list.FindColumnInfo(flvColFileCountDirect, 0, false);
    EXPECT_EQ(list.ColumnInfos()[fileCount].Caption, "Files Direct");
    std::string description;
    list.ColumnDescriptionFunc(flvColAudioArtist, description);
    EXPECT_EQ(description, "Audio File Property");
    list.ColumnDescriptionFunc(flvColCombinedWidth, description);
    EXPECT_EQ(description, "Unknown");

    // Language 1 reads the German entries of the global table. The checks compare against
    // GlobalText rather than literals, so they follow whatever the table holds.
    SetLanguage(1);
    list.SetLanguage();
    EXPECT_EQ(header(0), GlobalText(249));
    EXPECT_EQ(header(1), GlobalText(120));
    EXPECT_NE(header(1), "Date");
    EXPECT_EQ(list.Texts.Text[0], GlobalText(197));
    EXPECT_EQ(list.Texts.CategoryNamesPlural[2], LocalizedCategoryNamePlural(2));
    EXPECT_EQ(list.FileExtensionFilter().StrImages, GlobalText(615));
    EXPECT_EQ(list.Texts.Text[74], "Allowed Formats");
    // In German the two hint texts 64 and 65 differ. The next test shows them equal for a language
    // that sets no rule for text 65.
    EXPECT_NE(list.Texts.Text[64], list.Texts.Text[65]);
    EXPECT_NE(list.Texts.Text[65].find("Dateiendungen"), std::string::npos);
    list.ColumnDescriptionFunc(flvColStatus, description);
    EXPECT_EQ(description, GlobalText(255)) << "descriptions follow the table without a refresh";
}

TEST_F(FileListViewSprTest, CustomCaptionsStayAndHintsMatchWithoutARule)
{
    list.DefineColumnType(flvColCustomStr, 1, "Mine", 80, 0, taLeftJustify, flvEditNone,
                          flvFormatDefault, {}, false, false);
    // Language 9 has no rule for the hint texts. SetLanguage must also leave a caption that the
    // host defined for a custom column untouched.
    SetLanguage(9);
    list.SetLanguage();
    EXPECT_EQ(list.Texts.Text[64], list.Texts.Text[65]);
    EXPECT_EQ(list.ColumnInfos()[list.FindColumnInfo(flvColCustomStr, 1, false)].Caption, "Mine");
}

// The base list has no language-aware descriptions, so every column kind is described with the
// same placeholder.
TEST(FileListViewPlain, DescribesEveryColumnAsNotImplemented)
{
    RecordingClipboard clipboard;
    TFileListView list(clipboard);
    std::string description;
    list.ColumnDescriptionFunc(flvColName, description);
    EXPECT_EQ(description, "NOT IMPLEMENTED");
}

} // namespace
} // namespace zarnic
