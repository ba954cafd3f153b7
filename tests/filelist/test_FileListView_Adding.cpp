/*
 * Tests how paths become list entries, using a fixture tree on disk. It covers which fields an
 * entry gets from the file system, how folders are walked, and which admission rules count a
 * refused path in which counter. It also checks that the duplicate index keeps working through
 * removals, sorting and its own growth, and which indexes OnAddingDone reports. An adding step
 * stays open while AddPath is called with false. The step closes with a call that passes true, and
 * only then is OnAddingDone fired with every index added during the step.
 */
#include "FileListFixtureTree.h"
#include "FileListTestSupport.h"

#include "base/QRLFileFilterObjects.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>

#include <unistd.h>

namespace zarnic {
namespace {

namespace fs = std::filesystem;

// A small tree: text and binary files, a hidden file and folder, a link loop, a folder that
// cannot be read and a name of 17 digits.
class FileListAdding : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        root = fs::path(dir.path().toStdString());
        MakeFixtureTree(root);
    }
    // TearDown runs before the QTemporaryDir member is destroyed, so the tree's unreadable folder
    // is dealt with before the directory is removed.
    void TearDown() override { UnlockFixtureTree(root); }

    std::string path(const std::string &ARelative) const { return (root / ARelative).string(); }
    // Sorted so the checks do not depend on the order in which the directory was read.
    TStrArray names() const
    {
        TStrArray out;
        for (const TFileListViewItem &item : list.Items)
            out.push_back(item.Name);
        std::sort(out.begin(), out.end());
        return out;
    }

    QTemporaryDir dir;
    fs::path root;
    RecordingClipboard clipboard;
    TFileListView list{clipboard};
};

// Passing true to AddPath closes the adding step. That is why OnAddingDone has already seen index
// 0 and AddedIndexes is empty again when the checks run.
TEST_F(FileListAdding, AFileEntryIsFilledFromTheDirectory)
{
    list.ReadOutDates = true;
    list.AutoItemIDs = true;
    // With two custom string columns, each entry gets a two-element array. The handler writes only
    // the second element, so the first stays empty.
    list.CustomStrColumnCount = 2;
    int32_t fetched = -1;
    list.OnFetchCustomColumnContent = [&](QObject *, int32_t AIndex, const std::string &,
                                          int32_t &, TStrArray &AStr, TInt64Array &) {
        fetched = AIndex;
        AStr[1] = "custom";
    };
    TIntArray added;
    list.OnAddingDone = [&](QObject *, const TIntArray &AIndexes) { added = AIndexes; };
    ASSERT_EQ(list.AddPath(path("notes.txt"), true), 0);
    const TFileListViewItem &item = list.Items[0];
    EXPECT_EQ(item.Name, "notes.txt");
    EXPECT_EQ(item.FileName, path("notes.txt"));
    EXPECT_EQ(item.FileExt, "TXT");
    EXPECT_EQ(item.FileCategory, 1);
    EXPECT_EQ(item.FileSize, 11);
    EXPECT_EQ(item.ItemID, 1);
    EXPECT_EQ(item.FolderInfoIndex, -1);
    EXPECT_EQ(item.PathLength, static_cast<int32_t>(path("notes.txt").size()));
    // Dates are day counts, with 0 as 30 December 1899, so any value above 40000 is a real file
    // date rather than an unset one.
    EXPECT_GT(item.FileDate, 40000.0);
    EXPECT_EQ(item.DateModified, item.FileDate);
    EXPECT_GT(item.DateAccessed, 40000.0);
    EXPECT_EQ(item.CustomStrValues, (TStrArray{"", "custom"}));
    EXPECT_EQ(fetched, 0);
    EXPECT_EQ(added, (TIntArray{0}));
    EXPECT_TRUE(list.AddedIndexes.empty());
    EXPECT_EQ(list.model()->rowCount(), 1);
}

TEST_F(FileListAdding, FoldersAreSearchedWithoutHiddenEntriesLinksOrUnreadableFolders)
{
    // A folder passed to AddPath yields -1 because only the files found inside it are added, not
    // the folder itself.
    EXPECT_EQ(list.AddPath(root.string(), true), -1) << "only the folder's files are added";
    TStrArray expected{"12345678901234567.txt", "data.bin", "notes.txt", "photo.jpg", "song.mp3"};
    // The superuser reads every folder.
    if (::geteuid() == 0)
        expected.insert(expected.begin() + 4, "secret.txt");
    EXPECT_EQ(names(), expected);
    list.RemoveAll();
    list.AddFolders = true;
    list.AddFilesFromFolders = false;
    ASSERT_EQ(list.AddPath(path("sub"), true), 0);
    const TFileListViewItem &folder = list.Items[0];
    EXPECT_EQ(folder.FileExt, "DIR");
    ASSERT_GE(folder.FolderInfoIndex, 0);
    // The folder record counts the two files anywhere below "sub", and the entry's size is their
    // total of 6 bytes.
    EXPECT_EQ(list.FolderInfos[folder.FolderInfoIndex].FileCountAll, 2);
    EXPECT_EQ(folder.FileSize, 6) << "all files below the folder";
    list.SearchSubDirectories = false;
    list.AddFilesFromFolders = true;
    list.RemoveAll();
    list.AddPath(path("sub"), true);
    // With the search kept to one level, AddFolders still adds the subfolders "deep" and "loop" as
    // entries but does not enter them.
    EXPECT_EQ(names(), (TStrArray{"deep", "loop", "song.mp3", "sub"}));
}

TEST_F(FileListAdding, MissingPathsAreCountedNotAdded)
{
    // Both the missing file and the empty string are counted as skipped, so only notes.txt becomes
    // an entry.
    list.AddPathList({path("gone.txt"), path("notes.txt"), ""}, true);
    EXPECT_EQ(list.ItemCount(), 1);
    EXPECT_EQ(list.CountSkipped, 2);
}

// A box would stop the adding step on a real screen; offscreen the list never shows one.
TEST_F(FileListAdding, X11MissingPathsOpenNoBoxAndTheHostReadsTheirCount)
{
    list.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&list));
    std::vector<std::string> boxes;
    QTimer watch;
    // Polls every 10 ms for a modal window, records its title and closes it, so a box would fail
    // the test instead of blocking it.
    QObject::connect(&watch, &QTimer::timeout, [&boxes] {
        if (QWidget *box = QApplication::activeModalWidget()) {
            boxes.push_back(box->windowTitle().toStdString());
            box->close();
        }
    });
    watch.start(10);
    int32_t skippedAtDone = -1;
    list.OnAddingDone = [&](QObject *, const TIntArray &) { skippedAtDone = list.CountSkipped; };
    list.AddPathList({path("gone.txt"), path("notes.txt"), path("gone too.txt")}, true);
    // Lets the event loop run long enough for the 10 ms timer to catch a box opened after adding.
    QTest::qWait(50);
    watch.stop();
    // boxes.front() is only evaluated when the expectation fails, which is exactly when the vector
    // is not empty.
    EXPECT_TRUE(boxes.empty()) << boxes.front();
    EXPECT_EQ(list.ItemCount(), 1);
    // The skipped count read inside OnAddingDone is already final, so a host can report it from
    // that handler.
    EXPECT_EQ(skippedAtDone, 2);
}

// Each case starts a fresh list, applies its setup and adds its paths. It then checks the item
// count and the one counter picked by the member pointer, since each rule records its refusals in
// a different counter.
TEST_F(FileListAdding, AdmissionRules)
{
    struct Case
    {
        const char *name;
        std::function<void(TFileListView &)> setup;
        TStrArray paths;
        int32_t expected;
        int32_t TFileListView::*counter;
        int32_t counted;
    };
    const Case cases[] = {
        {"limit", [](TFileListView &L) { L.FileLimit = 2; },
         {"notes.txt", "data.bin", "sub/song.mp3"}, 2, &TFileListView::CountRefusedLimit, 1},
        {"limit removes the first", [](TFileListView &L) {
             L.FileLimit = 2;
             L.RemoveFilesToEnsureFileLimit = true;
         },
         {"notes.txt", "data.bin", "sub/song.mp3"}, 2, &TFileListView::CountRefusedLimit, 0},
        {"limit vetoed by the host", [](TFileListView &L) {
             L.FileLimit = 1;
             L.RemoveFilesToEnsureFileLimit = true;
             L.OnDeleteItem = [](QObject *, int32_t, int32_t, int32_t, bool &ACan) { ACan = false; };
         },
         {"notes.txt", "data.bin"}, 1, &TFileListView::CountRefusedLimit, 1},
        {"duplicates refused", [](TFileListView &L) { L.AllowDublicates = false; },
         {"notes.txt", "notes.txt", "data.bin"}, 2, &TFileListView::CountDuplicates, 1},
        {"duplicates allowed", [](TFileListView &) {}, {"notes.txt", "notes.txt"}, 2,
         &TFileListView::CountDuplicates, 0},
        {"hidden single file kept without single-file filters", [](TFileListView &) {},
         {".hidden.txt"}, 1, &TFileListView::CountRefusedFilter, 0},
        {"hidden single file refused with single-file filters",
         [](TFileListView &L) { L.ApplyFilterForSingleFiles = true; }, {".hidden.txt", "notes.txt"},
         1, &TFileListView::CountRefusedFilter, 0},
        {"extension list", [](TFileListView &L) { L.FileExtensionFilter().SetExtensionLists("txt", "txt", ""); },
         {"notes.txt", "data.bin", "sub/song.mp3"}, 1, &TFileListView::CountRefusedFormat, 2},
        {"text files only", [](TFileListView &L) {
             L.ApplyFilterForSingleFiles = true;
             L.AddOnlyTextFiles = true;
         },
         {"notes.txt", "data.bin"}, 1, &TFileListView::CountRefusedFilter, 0},
        {"binary files only", [](TFileListView &L) {
             L.ApplyFilterForSingleFiles = true;
             L.AddOnlyBinaryFiles = true;
         },
         {"notes.txt", "data.bin"}, 1, &TFileListView::CountRefusedFilter, 0},
        {"size filter", [](TFileListView &L) {
             // Min and max of 11 bytes let only notes.txt in; data.bin is the one refusal counted.
             L.ApplyFilterForSingleFiles = true;
             L.FileSizeFilter().AllowAllSizes = false;
             L.FileSizeFilter().MinSize = 11;
             L.FileSizeFilter().MaxSize = 11;
         },
         {"notes.txt", "data.bin"}, 1, &TFileListView::CountRefusedFilter, 1},
        {"host veto", [](TFileListView &L) {
             L.OnCanAdd = [](QObject *, const std::string &AName, int32_t, bool, bool &ACan) {
                 ACan = AName.find("data") == std::string::npos;
             };
         },
         {"notes.txt", "data.bin"}, 1, &TFileListView::CountRefusedFilter, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TFileListView fresh(clipboard);
        c.setup(fresh);
        TStrArray paths;
        for (const std::string &p : c.paths)
            paths.push_back(path(p));
        fresh.AddPathList(paths, true);
        EXPECT_EQ(fresh.ItemCount(), c.expected);
        EXPECT_EQ(fresh.*c.counter, c.counted);
    }
}

// After removal notes.txt can be added again. The 3600 extra entries make the duplicate filter
// grow, and the lookups afterwards show both real paths are still found while an unadded one is
// not.
TEST_F(FileListAdding, DuplicatesAreFoundAfterRemovalAndBloomGrowth)
{
    list.AllowDublicates = false;
    list.AddPath(path("notes.txt"), true);
    list.RemoveItem(0);
    EXPECT_EQ(list.AddPath(path("notes.txt"), true), 0) << "a removed path can come back";
    for (int i = 0; i < 3600; ++i)
        AddTestEntry(list, "/virtual/" + std::to_string(i));
    list.AddPath(path("data.bin"), true);
    EXPECT_TRUE(list.IsInList(path("notes.txt")));
    EXPECT_TRUE(list.IsInList(path("data.bin")));
    EXPECT_FALSE(list.IsInList(path("sub/song.mp3")));
    EXPECT_EQ(list.AddPath(path("notes.txt"), true), -1);
    // Only the final re-add of notes.txt counts; the removed-then-readded path was not a
    // duplicate.
    EXPECT_EQ(list.CountDuplicates, 1);
}

// The duplicate test remembers where each path stood; sorting and rearranging move them.
TEST_F(FileListAdding, DuplicatesAreFoundAfterTheEntriesMoved)
{
    list.AllowDublicates = false;
    list.AddPath(path("data.bin"), true);
    list.AddPath(path("notes.txt"), true);
    // Paths that do not exist are skipped, so after these calls the list still holds only its two
    // real entries.
    for (int i = 0; i < 50; ++i)
        list.AddPath(path("missing" + std::to_string(i)), true);
    EXPECT_FALSE(list.IsInList(path("sub/song.mp3")));
    // Sorting in both directions moves the two entries. Each re-add is still refused, giving three
    // duplicates and an unchanged count of two.
    list.SortByColumn(flvColName, 0, true);
    EXPECT_EQ(list.AddPath(path("data.bin"), true), -1);
    list.SortByColumn(flvColName, 0, false);
    EXPECT_EQ(list.AddPath(path("notes.txt"), true), -1);
    EXPECT_EQ(list.AddPath(path("data.bin"), true), -1);
    EXPECT_EQ(list.CountDuplicates, 3);
    EXPECT_EQ(list.ItemCount(), 2);
}

// The duplicate test's index is built by the first test that needs it, also over entries that
// came in while duplicates were allowed.
TEST_F(FileListAdding, DuplicatesAreFoundWhenTheyWereAllowedBefore)
{
    // Duplicates are allowed here, so notes.txt is stored twice. The checks below show the index
    // built afterwards covers all three entries.
    list.AddPathList({path("notes.txt"), path("data.bin"), path("notes.txt")}, true);
    list.AllowDublicates = false;
    EXPECT_EQ(list.AddPath(path("notes.txt"), true), -1);
    EXPECT_EQ(list.AddPath(path("data.bin"), true), -1);
    // The first song.mp3 is new and lands at index 3, after the three earlier entries; its second
    // add is then refused.
    EXPECT_EQ(list.AddPath(path("sub/song.mp3"), true), 3);
    EXPECT_EQ(list.AddPath(path("sub/song.mp3"), true), -1);
    EXPECT_EQ(list.CountDuplicates, 3);
}

// Each entry keeps the custom values fetched for it through removals, sorting and copies.
TEST_F(FileListAdding, CustomValuesStayWithTheirEntries)
{
    struct Case
    {
        const char *name;
        std::function<void(TFileListView &)> change;
    };
    const Case cases[] = {
        {"first removed", [](TFileListView &L) { L.RemoveItem(0); }},
        {"removed by status", [](TFileListView &L) {
             L.Items[1].Status = 3;
             L.RemoveByStatus(3, true);
         }},
        {"sorted", [](TFileListView &L) { L.SortByColumn(flvColName, 0, true); }},
        {"copied over another", [](TFileListView &L) { L.MoveItem(2, 0); }},
    };
    // For each change, every remaining entry must still hold the values fetched for its own file
    // name. Writing to entry 0 afterwards must leave the others untouched, which shows the values
    // are not shared between entries, not even after MoveItem copies one entry over another.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TFileListView fresh(clipboard);
        fresh.CustomStrColumnCount = 2;
        fresh.CustomIntColumnCount = 1;
        fresh.OnFetchCustomColumnContent = [](QObject *, int32_t, const std::string &AFileName,
                                              int32_t &, TStrArray &AStr, TInt64Array &AInt) {
            AStr[1] = "custom " + AFileName;
            AInt[0] = static_cast<int64_t>(AFileName.size());
        };
        fresh.AddPathList({path("notes.txt"), path("data.bin"), path("sub/song.mp3")}, true);
        c.change(fresh);
        ASSERT_GE(fresh.ItemCount(), 2);
        for (const TFileListViewItem &item : fresh.Items) {
            EXPECT_EQ(item.CustomStrValues, (TStrArray{"", "custom " + item.FileName}));
            EXPECT_EQ(item.CustomIntValues, (TInt64Array{int64_t(item.FileName.size())}));
        }
        fresh.Items[0].CustomStrValues[1] = "changed";
        for (int32_t i = 1; i < fresh.ItemCount(); ++i)
            EXPECT_EQ(fresh.Items[i].CustomStrValues[1], "custom " + fresh.Items[i].FileName);
    }
}

// 3501 empty files are written next to the fixture files, so at least that many entries are added.
// The expected threshold of 51949 is four fifths of the filter size 64937, rounded down.
TEST_F(FileListAdding, TheBloomFilterGrowsPastItsThreshold)
{
    TFileListView grown(clipboard);
    for (int i = 0; i < 3501; ++i)
        WriteFixtureFile(root / ("g" + std::to_string(i)), "");
    grown.SearchFolderEx(root.string(), false, true);
    EXPECT_GE(grown.ItemCount(), 3501);
    EXPECT_EQ(grown.BloomFilter().FilterSize(), 64937u);
    EXPECT_EQ(grown.BloomThreshold, 51949);
}

TEST_F(FileListAdding, FiltersAppliedToTheListRemoveWhatFails)
{
    list.AddPathList({path("notes.txt"), path("data.bin"), path(".hidden.txt"), path("sub")}, true);
    list.AddFolders = true;
    list.AddFilesFromFolders = false;
    list.AddPath(path("sub"), true);
    // The six entries are notes.txt, data.bin, .hidden.txt, the two files found under "sub", and
    // the "sub" folder entry itself.
    ASSERT_EQ(list.ItemCount(), 6);
    int32_t filters = -1;
    list.OnFilterChange = [&](QObject *, int32_t ACount) { filters = ACount; };
    // No filter is set yet, so the handler receives 0. The hidden file still fails the filters the
    // list applies to its entries.
    list.NotifyFilterChange();
    EXPECT_EQ(filters, 0);
    EXPECT_TRUE(list.AnyItemFailsFilters()) << "the hidden file";
    list.AddOnlyTextFiles = true;
    list.FileNameFilter().SetFilter("sub", false, false, false);
    // With text-only and a name filter set, the handler receives 1.
    list.NotifyFilterChange();
    EXPECT_EQ(filters, 1);
    // The name filter is cleared first so that only the text-only rule and the hidden check decide
    // what RemoveFilteredOut drops.
    list.FileNameFilter().SetFilter("", false, false, false);
    list.RemoveFilteredOut();
    TStrArray left;
    for (const TFileListViewItem &item : list.Items)
        left.push_back(item.Name);
    // The remaining entries keep the order they were added in.
    EXPECT_EQ(left, (TStrArray{"notes.txt", "song.mp3", "photo.jpg", "sub"}))
        << "binary and hidden files go; folders are not tested for text";
}

} // namespace
} // namespace zarnic

namespace zarnic {
namespace {

// AutoSortColumn is set only after notes.txt is in. data.bin then sorts in front of it, and the
// reported index must point to data.bin's new place, 0, not to where it was appended.
TEST_F(FileListAdding, EntriesMovedByTheAutomaticSortAreReportedWhereTheyNowStand)
{
    TIntArray added;
    list.OnAddingDone = [&](QObject *, const TIntArray &AIndexes) { added = AIndexes; };
    list.AddPath(path("notes.txt"), true);
    list.AutoSortColumn = flvColName;
    list.AddPath(path("data.bin"), true);
    ASSERT_EQ(added.size(), 1u);
    EXPECT_EQ(list.Items[static_cast<size_t>(added[0])].Name, "data.bin");
    EXPECT_EQ(list.Items[1].Name, "notes.txt");
}

} // namespace
} // namespace zarnic

namespace zarnic {
namespace {

// Removals within one adding step (the file limit's, a handler's) move the entries added before.
TEST_F(FileListAdding, EntriesAddedBeforeARemovalInTheSameStepAreReportedWhereTheyNowStand)
{
    struct Case
    {
        const char *Tag;
        int32_t Limit;
        std::function<void(TFileListView &)> During;
        TStrArray Expected;
    };
    // Each case opens a step with notes.txt and data.bin, optionally changes the list mid-step,
    // and closes the step by adding song.mp3. The reported names show each index was corrected for
    // the removal and still points at the right entry.
    const Case cases[] = {
        {"file limit removes the first", 2, nullptr, {"data.bin", "song.mp3"}},
        {"an added entry removed by index", 0,
         [](TFileListView &L) { L.RemoveItem(0); }, {"data.bin", "song.mp3"}},
        {"an added entry removed by status", 0,
         [](TFileListView &L) {
             // Status 7 marks data.bin, the entry at index 1, so it is the one removed.
             L.Items[1].Status = 7;
             L.RemoveByStatus(7, true);
         },
         {"notes.txt", "song.mp3"}},
        {"all removed", 0, [](TFileListView &L) { L.RemoveAll(); }, {"song.mp3"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Tag);
        RecordingClipboard rowClipboard;
        TFileListView rowList{rowClipboard};
        rowList.FileLimit = c.Limit;
        rowList.RemoveFilesToEnsureFileLimit = c.Limit > 0;
        TStrArray reported;
        rowList.OnAddingDone = [&](QObject *, const TIntArray &AIndexes) {
            for (const int32_t index : AIndexes) {
                // These asserts fail if any reported index points outside the list after the
                // removal.
                ASSERT_GE(index, 0);
                ASSERT_LT(index, rowList.ItemCount());
                reported.push_back(rowList.Items[static_cast<size_t>(index)].Name);
            }
        };
        rowList.AddPath(path("notes.txt"), false);
        rowList.AddPath(path("data.bin"), false);
        if (c.During)
            c.During(rowList);
        rowList.AddPath(path("sub/song.mp3"), true);
        EXPECT_EQ(reported, c.Expected);
    }
}

} // namespace
} // namespace zarnic
