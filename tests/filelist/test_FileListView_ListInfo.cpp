/*
 * Tests the list-information dialog that TFileListViewListInfoCreator builds for a
 * TFileListViewSpr: how the entries are grouped, per-category counts and sizes with Other last,
 * duration and text columns that appear only when entries carry those details, the copy buttons,
 * and a window that follows the list while it is open. The fixture writes entries and their side
 * records straight into the list. whenDialogOpens installs a callback that runs once the modal
 * dialog shows. Execute or ShowListInformation then blocks until that callback closes the dialog.
 */
#include "FileListTestSupport.h"

#include "../common/WaitUntil.h"
#include "../framework/DialogButtons.h"

#include "base/FileCategories.h"
#include "controls/VirtualListView.h"
#include "filelist/FileListViewSpr.h"
#include "lang/SprResGlobal.h"

#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QDialog>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

#include <cstdlib>

namespace zarnic {
namespace {

using testing::whenDialogOpens;

// Adapts GlobalText to the reader signature SetCategoryTextReader takes, so category names such as
// "Images" come from the global text table.
std::string readGlobalText(int32_t ANumber)
{
    return GlobalText(ANumber);
}

class ListInfo : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // TearDown clears the reader again so later tests do not read through this fixture's
        // function.
        SetCategoryTextReader(readGlobalText);
        // The global language must be chosen before list.SetLanguage reads its captions.
        SetLanguage(0);
        list.SetLanguage();
    }
    void TearDown() override { SetCategoryTextReader(nullptr); }

    // Appends one entry under /d/ and sets its extension, category and size by hand, so no file is
    // read.
    void add(const std::string &AName, int32_t ACategory, int64_t ASize)
    {
        AddTestEntry(list, "/d/" + AName);
        TFileListViewItem &item = list.Items.back();
        // The extension is the text after the last dot, upper-cased, so "c.md" gives "MD". A name
        // without a dot becomes its own extension, since npos + 1 wraps to 0.
        item.FileExt = AName.substr(AName.rfind('.') + 1);
        for (char &c : item.FileExt)
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        item.FileCategory = ACategory;
        item.FileSize = ASize;
    }
    void addText(const std::string &AName, int32_t ALines, int32_t AChars, int32_t AWords)
    {
        add(AName, kCategoryText, 100);
        // Text details live in a side table. The entry points at its record through TextInfoIndex,
        // the index of the record just pushed, and IsRead marks it as finished.
        list.TextInfos.push_back({});
        TFileListViewTextInfo &text = list.TextInfos.back();
        text.IsRead = true;
        text.LineCount = ALines;
        text.CharCount = AChars;
        text.WordCount = AWords;
        list.Items.back().TextInfoIndex = static_cast<int32_t>(list.TextInfos.size()) - 1;
    }
    void addAudio(const std::string &AName, double ASeconds)
    {
        // Each audio entry weighs 4000 bytes, so one MP3 and two 100-byte texts total 4200.
        add(AName, kCategoryAudio, 4000);
        list.AudioInfos.push_back({});
        list.AudioInfos.back().Duration = ASeconds;
        list.Items.back().AudioInfoIndex = static_cast<int32_t>(list.AudioInfos.size()) - 1;
    }
    // The cells of a table as its rows of tab-separated text.
    static std::string table(TVirtualListView *AView)
    {
        std::string text;
        AView->GetAsTabText(true, false, text);
        return text;
    }

    RecordingClipboard clipboard;
    TFileListViewSpr list{clipboard};
};

TEST_F(ListInfo, DetectsTheGrouping)
{
    add("a.txt", kCategoryText, 1);
    // Expected GroupMode values: 1 while all entries share one extension, 3 once extensions differ
    // within one category, and 2 once categories differ.
    EXPECT_EQ(TFileListViewListInfoCreator(&list, 0).GroupMode, 1) << "one entry";
    add("b.txt", kCategoryText, 1);
    EXPECT_EQ(TFileListViewListInfoCreator(&list, 0).GroupMode, 1) << "one extension";
    add("c.md", kCategoryText, 1);
    EXPECT_EQ(TFileListViewListInfoCreator(&list, 0).GroupMode, 3) << "one category";
    add("d.jpg", kCategoryImage, 1);
    EXPECT_EQ(TFileListViewListInfoCreator(&list, 0).GroupMode, 2) << "several categories";
}

TEST_F(ListInfo, CountsAndSharesPerCategoryWithOtherLast)
{
    add("x.zzz", kCategoryOther, 10);
    add("a.jpg", kCategoryImage, 1000);
    add("b.png", kCategoryImage, 24);
    TFileListViewListInfoCreator creator(&list, 2);
    // Collect fills the group tables without a window. Other was added first but still ends up
    // last.
    creator.Collect();
    ASSERT_EQ(creator.GroupIndex.size(), 2u);
    EXPECT_EQ(creator.GroupIndex[0].ID, kCategoryImage);
    EXPECT_EQ(creator.GroupIndex[1].ID, kCategoryOther);
    EXPECT_EQ(creator.GroupData[0].Count, 2);
    // 1000 + 24 bytes from the two images.
    EXPECT_EQ(creator.GroupData[0].Size, 1024);
    EXPECT_EQ(creator.TotalCount, 3);
    EXPECT_EQ(creator.TotalSize, 1034);

    // The callback must close the dialog itself, or Execute never returns.
    whenDialogOpens([&](QWidget *form) {
        const std::string types = table(creator.TypesView);
        // Percentages are hundredths of a percent: 2 of 3 entries gives 6667, 1 of 3 gives 3333,
        // and the total row gives 10000.
        EXPECT_EQ(types, "Type\tNumber\tSize\tPercentage\r\n"
                         "Images\t2\t1024\t6667\r\n"
                         "Others\t1\t10\t3333\r\n"
                         "Total\t3\t1034\t10000")
            << types;
        EXPECT_EQ(table(creator.FormatsView).substr(0, 12), "Format\tNumbe");
        EXPECT_EQ(form->width(), 480) << "no duration and no text columns";
        // Sorting by a number keeps the total row last.
        creator.TypesView->SortItems(vlvColCustomInt, 0, false);
        EXPECT_EQ(creator.TypesView->Items.back().StrCells[0], "Total");
        EXPECT_EQ(creator.TypesView->Items.front().StrCells[0], "Others");
        QTest::keyClick(form, Qt::Key_Escape);
    });
    // Execute blocks until the dialog closes and then drops its views, so TypesView is null
    // afterwards.
    creator.Execute();
    EXPECT_EQ(creator.TypesView, nullptr);
}

TEST_F(ListInfo, DurationAndTextColumnsShowOnlyWithTheirDetails)
{
    addAudio("song.mp3", 90.5);
    addText("a.txt", 3, 40, 8);
    addText("b.txt", 2, 10, 2);
    TFileListViewListInfoCreator creator(&list, 0);
    whenDialogOpens([&](QWidget *form) {
        const std::string formats = table(creator.FormatsView);
        // Duration is in milliseconds, so 90.5 s becomes 90500. The TXT row sums its two text
        // records: 3 + 2 lines, 40 + 10 characters, 8 + 2 words.
        EXPECT_EQ(formats,
                  "Format\tNumber\tSize\tDuration\tLines\tCharacters\tWords\tPercentage\r\n"
                  "MP3\t1\t4000\t90500\t0\t0\t0\t3333\r\n"
                  "TXT\t2\t200\t0\t5\t50\t10\t6667\r\n"
                  "Total\t3\t4200\t90500\t5\t50\t10\t10000")
            << formats;
        // The duration column widens the form by 100 and the three text columns by 240 together.
        EXPECT_EQ(form->width(), 480 + 100 + 240);
        QTest::keyClick(form, Qt::Key_Escape);
    });
    creator.Execute();
}

TEST_F(ListInfo, CopyButtonsPutTheShownTableOnTheClipboard)
{
    add("a.jpg", kCategoryImage, 1);
    add("b.txt", kCategoryText, 1);
    TFileListViewListInfoCreator creator(&list, 0);
    whenDialogOpens([&](QWidget *form) {
        if (const char *folder = std::getenv("ZARNIC_SCREENSHOT_DIR"))
            form->grab().save(QString::fromUtf8(folder) + "/list_information.png");
        // Copy buttons act on the tab shown. The clipboard gets formatted cells such as "1 Byte"
        // and "50.00 %" rather than the raw numbers of GetAsTabText.
        testing::press(form, "Copy as TSV");
        EXPECT_EQ(clipboard.text.substr(0, 5), "Type\t");
        EXPECT_NE(clipboard.text.find("Images\t1\t1 Byte\t50.00 %"), std::string::npos)
            << clipboard.text;
        // Index 1 is the formats tab.
        form->findChild<QTabWidget *>()->setCurrentIndex(1);
        testing::press(form, "Copy as CSV");
        EXPECT_EQ(clipboard.text.substr(0, 7), "Format,") << clipboard.text;
        testing::press(form, "Copy as Text");
        EXPECT_EQ(clipboard.text.substr(0, 6), "Format") << clipboard.text;
        // Every push button and list view in the dialog must carry a non-empty accessible name.
        for (QWidget *control : form->findChildren<QWidget *>()) {
            if (!qobject_cast<QPushButton *>(control) && !qobject_cast<TVirtualListView *>(control))
                continue;
            EXPECT_FALSE(
                QAccessible::queryAccessibleInterface(control)->text(QAccessible::Name).isEmpty());
        }
        testing::press(form, "Close");
    });
    creator.Execute();
}

TEST_F(ListInfo, TheWindowFollowsTheListWhileItIsOpen)
{
    add("a.txt", kCategoryText, 1);
    add("b.jpg", kCategoryImage, 1);
    std::string before;
    std::string after;
    whenDialogOpens([&](QWidget *form) {
        before = table(form->findChild<TVirtualListView *>());
        // A reader finishes the text details while the window is open.
        list.TextInfos.push_back({});
        list.TextInfos.back().CharCount = 12;
        list.TextInfos.back().LineCount = 1;
        list.Items[0].TextInfoIndex = 0;
        EXPECT_TRUE(testing::WaitUntil([&] {
            return table(form->findChild<TVirtualListView *>()).find("Lines") != std::string::npos;
        }));
        after = table(form->findChild<TVirtualListView *>());
        QTest::keyClick(form, Qt::Key_Escape);
    });
    // Opens the same dialog from the list and blocks until the callback closes it.
    list.ShowListInformation();
    EXPECT_EQ(before.find("Lines"), std::string::npos);
    // The TXT row reads count 1, size 1, 1 line, 12 characters, 0 words and 5000, which is half of
    // the two entries.
    EXPECT_NE(after.find("TXT\t1\t1\t1\t12\t0\t5000"), std::string::npos) << after;
}

} // namespace
} // namespace zarnic
