/*
 * Tests TFileListView: the default columns and texts of a new list, widening of the date format,
 * removal with vetoes, by status and of binary entries, item numbering, reader restarts, clipboard
 * copies, and opening files and folders through a recording opener or a real double click. Tests
 * fill the list with AddTestEntry, then inspect Items, the model's rows and what the recording
 * clipboard or shell received. FileListRemoval starts each test with four entries under /d and
 * extended selection. FileListOpening uses a temporary folder that holds two of the three listed
 * files and is itself listed as a folder.
 */
#include "FileListTestSupport.h"

#include "fileinfo/QRLAttributeInfo.h"

#include "../common/RecordingShellOpen.h"
#include "../common/RowPrinter.h"

#include <gtest/gtest.h>

#include <QHeaderView>
#include <QItemSelectionModel>
#include <QTemporaryDir>
#include <QTest>

#include <fstream>

namespace zarnic {
namespace {

using zarnic::testing::PrintTo;

TEST(FileListView, ANewListShowsFourDefaultColumns)
{
    RecordingClipboard clipboard;
    TFileListView list(clipboard);
    EXPECT_EQ(list.ItemCount(), 0);
    EXPECT_EQ(list.FileListExportExt, "filelist");
    // Only four columns are visible at first, though ColumnInfos holds 74 kinds.
    ASSERT_EQ(list.model()->columnCount(), 4);
    const struct
    {
        const char *caption;
        int width;
        Qt::Alignment alignment;
    } expected[] = {{"Name", 150, Qt::AlignLeft},
                    {"Date", 135, Qt::AlignLeft},
                    {"Size", 100, Qt::AlignRight},
                    {"Path", 300, Qt::AlignLeft}};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(list.model()->headerData(i, Qt::Horizontal).toString(), expected[i].caption);
        // The date column grows to the locale's longest date.
        if (i == 1)
            EXPECT_GE(list.columnWidth(i), expected[i].width);
        else
            EXPECT_EQ(list.columnWidth(i), expected[i].width);
        const auto alignment =
            list.model()->headerData(i, Qt::Horizontal, Qt::TextAlignmentRole).value<Qt::Alignment>();
        EXPECT_TRUE(alignment & expected[i].alignment);
    }
    EXPECT_EQ(list.ColumnInfos().size(), 74u);
    TFileListViewColumnVisInfoArray infos;
    list.GetColumnVisInfos(infos);
    EXPECT_TRUE(infos.empty()) << "no built-in column is selectable after construction";
    EXPECT_EQ(list.ColumnInfos()[0].ColumnType, flvColName);
    EXPECT_EQ(list.ColumnInfos()[1].ColumnType, flvColSize);
    EXPECT_EQ(list.ColumnInfos().back().ColumnType, flvColCheckSumSHA2_512);
    EXPECT_EQ(list.StatusTexts.size(), 12u);
    EXPECT_EQ(list.StatusTexts[8], "Error - File already exists");
    EXPECT_EQ(list.Texts.Text[46], "Remove all");
    EXPECT_EQ(list.Texts.Text[2], "");
    EXPECT_EQ(list.Texts.CategoryNamesPlural[12], "Source Codes");
}

struct DateFormatRow
{
    const char *tag;
    const char *shortDate;
    const char *longTime;
    const char *expected;
};

class FileListDateFormatTest : public ::testing::TestWithParam<DateFormatRow>
{
};

// Each part of the short date is widened and the format is lower-cased. For example, "M/d/yy" with
// "h:nn:ss" gives "mm/dd/yyyy h:nn:ss", and "HH" becomes "hh" while "h" and "H" become "h".
TEST_P(FileListDateFormatTest, DayMonthAndYearAreWidened)
{
    const DateFormatRow &row = GetParam();
    EXPECT_EQ(FileListDateFormat(row.shortDate, row.longTime), row.expected);
}

// The tag names each instance of the test.
INSTANTIATE_TEST_SUITE_P(
    Formats, FileListDateFormatTest,
    ::testing::Values(DateFormatRow{"us", "M/d/yy", "h:nn:ss", "mm/dd/yyyy h:nn:ss"},
                      DateFormatRow{"german", "dd.MM.yyyy", "HH:nn:ss", "dd.mm.yyyy hh:nn:ss"},
                      DateFormatRow{"iso", "yyyy-MM-dd", "HH:nn:ss", "yyyy-mm-dd hh:nn:ss"},
                      DateFormatRow{"single_y", "d.M.y", "H:nn", "dd.mm.yyyy h:nn"}),
    [](const auto &AInfo) { return AInfo.param.tag; });

class FileListRemoval : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Extended selection lets select() mark several rows at once.
        list.setSelectionMode(QAbstractItemView::ExtendedSelection);
        for (const char *path : {"/d/a.txt", "/d/b.txt", "/d/c.txt", "/d/e.txt"})
            AddTestEntry(list, path);
    }
    // Adds whole rows to the selection without clearing what is already selected.
    void select(std::initializer_list<int> ARows)
    {
        for (int row : ARows)
            list.selectionModel()->select(list.model()->index(row, 0),
                                          QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }
    TStrArray paths() const
    {
        TStrArray result;
        for (const TFileListViewItem &item : list.Items)
            result.push_back(item.FileName);
        return result;
    }

    RecordingClipboard clipboard;
    TFileListView list{clipboard};
};

TEST_F(FileListRemoval, WithoutSelectionOrHandlerSelectedKeepsAllAndNotSelectedEmpties)
{
    // With nothing selected, RemoveSelected removes nothing, while RemoveNotSelected removes every
    // entry.
    list.RemoveSelected();
    EXPECT_EQ(list.ItemCount(), 4);
    list.RemoveNotSelected();
    EXPECT_EQ(list.ItemCount(), 0);
    EXPECT_EQ(list.model()->rowCount(), 0);
}

TEST_F(FileListRemoval, AHandlerThatVetoesKeepsTheEntryInPlace)
{
    list.CollectFilesRemoved = true;
    TStrArray removedSeen;
    std::vector<int> asked;
    list.OnDeleteItem = [&](QObject *, int32_t, int32_t AIndex, int32_t, bool &ACanDelete) {
        asked.push_back(AIndex);
        if (AIndex == 1)
            ACanDelete = false;
    };
    // RemovedFiles is copied inside OnDeletionDone because the list is empty again after
    // RemoveSelected returns.
    list.OnDeletionDone = [&](QObject *) { removedSeen = list.RemovedFiles; };
    select({0, 1, 3});
    list.RemoveSelected();
    // The handler is asked about each selected index in ascending order, including the one it
    // vetoes.
    EXPECT_EQ(asked, (std::vector<int>{0, 1, 3}));
    EXPECT_EQ(paths(), (TStrArray{"/d/b.txt", "/d/c.txt"}));
    EXPECT_EQ(removedSeen, (TStrArray{"/d/a.txt", "/d/e.txt"}));
    EXPECT_TRUE(list.RemovedFiles.empty());
    EXPECT_EQ(list.model()->rowCount(), 2);
}

TEST_F(FileListRemoval, RemoveItemAndRemoveByStatus)
{
    list.Items[2].Status = 5;
    // Index 9 is past the four entries, so nothing is removed.
    list.RemoveItem(9);
    EXPECT_EQ(list.ItemCount(), 4);
    list.RemoveItem(0);
    EXPECT_EQ(paths(), (TStrArray{"/d/b.txt", "/d/c.txt", "/d/e.txt"}));
    // After removing index 0, b and e have status 0 and c has 5; RemoveByStatus(5, false) leaves
    // only c.
    list.RemoveByStatus(5, false);
    EXPECT_EQ(paths(), (TStrArray{"/d/c.txt"}));
}

TEST_F(FileListRemoval, NumberingRestartsWhenTheListBecomesEmpty)
{
    list.RemoveAll();
    list.AutoItemIDs = true;
    list.AutoItemIDResetOnDeletion = true;
    AddTestEntry(list, "/d/x");
    AddTestEntry(list, "/d/y");
    list.RemoveItem(1);
    // x got 1 and y got 2; y is gone but x remains, so z gets 3.
    AddTestEntry(list, "/d/z");
    EXPECT_EQ(list.Items.back().ItemID, 3) << "numbers are not reused while entries remain";
    list.RemoveItem(0);
    list.RemoveItem(0);
    // The list became empty, and with AutoItemIDResetOnDeletion the next id starts at 1 again.
    AddTestEntry(list, "/d/w");
    EXPECT_EQ(list.Items.back().ItemID, 1);
}

TEST_F(FileListRemoval, BinaryFilesGoOnlyWhenTextDetailsMarkThem)
{
    // Without any text records, no entry is removed.
    list.RemoveBinaryFiles();
    EXPECT_EQ(list.ItemCount(), 4);
    list.TextInfos.resize(2);
    list.TextInfos[0].Encoding = 5;
    list.TextInfos[1].Encoding = 65001;
    list.Items[1].TextInfoIndex = 0;
    list.Items[2].TextInfoIndex = 1;
    list.Items[3].IsFolder = true;
    // b, whose text record has Encoding 5, is removed; c with Encoding 65001 stays, and e stays
    // because it is a folder.
    list.RemoveBinaryFiles();
    EXPECT_EQ(paths(), (TStrArray{"/d/a.txt", "/d/c.txt", "/d/e.txt"}));
    EXPECT_EQ(list.TextInfos.size(), 2u) << "records stay while entries remain";
    list.RemoveAll();
    EXPECT_TRUE(list.TextInfos.empty());
}

TEST_F(FileListRemoval, RemovingWhileAReaderRunsAsksItToRestart)
{
    // Only the reader marked as running is asked to restart.
    list.ReaderRunning[flvReadOutText] = true;
    list.RemoveItem(0);
    EXPECT_TRUE(list.ReaderRestart[flvReadOutText]);
    EXPECT_FALSE(list.ReaderRestart[flvReadOutImage]);
}

TEST_F(FileListRemoval, CopyingPathsAndFiles)
{
    list.CopySelectedFilesToClipboard();
    EXPECT_TRUE(clipboard.files.empty());
    select({1, 3});
    list.CopySelectedPathsToClipboard();
    EXPECT_EQ(clipboard.text, "/d/b.txt\r\n/d/e.txt");
    list.CopySelectedFilesToClipboard();
    EXPECT_EQ(clipboard.files, (TStrArray{"/d/b.txt", "/d/e.txt"}));
    EXPECT_EQ(clipboard.effect, 0);
}

// Records the paths given to the open hook; each test that uses it clears it first.
TStrArray openedPaths;

bool recordOpen(const std::string &APath)
{
    openedPaths.push_back(APath);
    return true;
}

TEST_F(FileListRemoval, ContainingFoldersAreOpenedOnceEach)
{
    AddTestEntry(list, "/other/f.txt");
    select({0, 1, 2, 4});
    openedPaths.clear();
    SetOpenWithAssociatedProgram(recordOpen);
    // Selected rows 0, 1 and 2 share /d and row 4 is in /other, so two folders open, in the order
    // first seen.
    list.OpenContainingFolders();
    SetOpenWithAssociatedProgram(nullptr);
    EXPECT_EQ(openedPaths, (TStrArray{"/d", "/other"}));
}

TEST_F(FileListRemoval, ContainingFolders)
{
    AddTestEntry(list, "/d/sub/");
    list.Items.back().IsFolder = true;
    // The folder entry "/d/sub/" gives /d despite its trailing slash. Indexes 5 and -1 lie outside
    // the five entries and give an empty string.
    EXPECT_EQ(list.GetContainingFolder(0), "/d");
    EXPECT_EQ(list.GetContainingFolder(4), "/d");
    EXPECT_EQ(list.GetContainingFolder(5), "");
    EXPECT_EQ(list.GetContainingFolder(-1), "");
}

// A list made with the platform's opener: the open commands and the double click reach it
// without any other wiring.
class FileListOpening : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        folder = dir.path().toStdString();
        std::ofstream(folder + "/a.txt") << "a";
        std::ofstream(folder + "/b.txt") << "b";
        list.setSelectionMode(QAbstractItemView::ExtendedSelection);
        // gone.txt is never written, so this entry is a listed file that does not exist on disk.
        for (const char *name : {"a.txt", "gone.txt", "b.txt"})
            AddTestEntry(list, folder + "/" + name);
        // The temporary folder itself is listed as a folder entry.
        AddTestEntry(list, folder);
        list.Items.back().IsFolder = true;
        list.resize(600, 300);
        list.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&list));
    }
    // A real double click: the first click selects the row, the second opens.
    void doubleClick(int ARow)
    {
        const QPoint at = list.visualRect(list.model()->index(ARow, 0)).center();
        QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(list.viewport(), Qt::LeftButton, {}, at);
    }

    QTemporaryDir dir;
    std::string folder;
    RecordingClipboard clipboard;
    zarnic::testing::RecordingShellOpen shell;
    TFileListView list{clipboard, shell};
};

TEST_F(FileListOpening, OpenCommandsGoThroughThePlatformOpener)
{
    list.selectAll();
    list.OpenSelected();
    EXPECT_EQ(shell.trace, "doc " + folder + "/a.txt;doc " + folder + "/b.txt;doc " + folder + ";")
        << "the missing file is skipped";
    shell.trace.clear();
    list.OpenContainingFolders();
    const std::string parent = folder.substr(0, folder.rfind('/'));
    // a.txt and b.txt share the temporary folder, which opens once; the folder entry then opens
    // its parent.
    EXPECT_EQ(shell.trace, "doc " + folder + ";doc " + parent + ";");
}

TEST_F(FileListOpening, DoubleClickOpensTheEntry)
{
    std::string clicked;
    list.OnDblClickItem = [&](QObject *, int32_t, int32_t, int32_t, const std::string &AFileName) {
        clicked = AFileName;
    };
    // Row 2 is b.txt; the double click both opens it through the shell and fires OnDblClickItem.
    doubleClick(2);
    EXPECT_EQ(shell.trace, "doc " + folder + "/b.txt;");
    EXPECT_EQ(clicked, folder + "/b.txt");
    shell.trace.clear();
    // With OpenFileOnDoubleClick off, the opener is not called, but OnDblClickItem still runs.
    list.OpenFileOnDoubleClick = false;
    doubleClick(0);
    EXPECT_EQ(shell.trace, "");
    EXPECT_EQ(clicked, folder + "/a.txt") << "the host's event still fires";
}

} // namespace
} // namespace zarnic
