/*
 * Tests that searching a folder fills the file list the same way on a worker thread as on the
 * calling thread, and checks what the list does while a search runs. The FolderSearch fixture
 * builds a fixture tree in a temporary directory plus 1000 small text files under many, so a
 * search takes several batches. Further tests cover the progress window shared by a batch of
 * searches, file lists that name each other, the add-folder and add-files dialogs, the automatic
 * sort before the adding report, and the setters reached through the settings container.
 */
#include "../common/RowPrinter.h"
#include "../common/WhenModalOpens.h"
#include "FileListFixtureTree.h"
#include "FileListTestSupport.h"

#include "filelist/QRLProgressDialogs.h"
#include "framework/QRLSettingsContainers.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <tuple>

namespace zarnic {
namespace {

using zarnic::testing::PrintTo;

namespace fs = std::filesystem;

// A tree with text and binary files, hidden entries, a link loop, a folder that cannot be read
// and a name of 17 digits, plus enough files that a search takes several batches.
class FolderSearch : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        root = fs::path(dir.path().toStdString());
        MakeFixtureTree(root);
        // Twenty folders f0 to f19 of 50 files each make 1000 of the entries a full search finds.
        for (int f = 0; f < 20; ++f) {
            fs::create_directories(root / "many" / ("f" + std::to_string(f)));
            for (int i = 0; i < 50; ++i)
                WriteFixtureFile(root / "many" / ("f" + std::to_string(f)) / ("n" + std::to_string(i) + ".txt"),
                          "n\n");
        }
    }
    // Runs before dir's destructor removes the temporary tree.
    void TearDown() override { UnlockFixtureTree(root); }

    std::string path(const std::string &ARelative) const { return (root / ARelative).string(); }

    QTemporaryDir dir;
    fs::path root;
    RecordingClipboard clipboard;
};

// What an entry holds that the search fills, to compare two lists.
using EntryFacts = std::tuple<std::string, bool, bool, int64_t, int32_t, int32_t>;
std::vector<EntryFacts> facts(const TFileListView &AList)
{
    std::vector<EntryFacts> out;
    for (const TFileListViewItem &item : AList.Items) {
        // -1 stands for an entry without folder statistics.
        const int32_t files = item.FolderInfoIndex >= 0
                                  ? AList.FolderInfos[item.FolderInfoIndex].FileCountAll
                                  : -1;
        out.emplace_back(item.FileName, item.IsFolder, item.IsHidden, item.FileSize, files,
                         item.FileCategory);
    }
    // Sorted, so the order in which a worker happens to find entries does not matter.
    std::sort(out.begin(), out.end());
    return out;
}

struct SearchCase
{
    const char *Tag;
    std::function<void(TFileListView &)> Configure;
    size_t Expected; // entries found as root (root reads the locked folder too)
};

class SearchSettings : public FolderSearch, public ::testing::WithParamInterface<SearchCase>
{
};

// The worker finds what the search on the calling thread finds, with the same facts.
TEST_P(SearchSettings, WorkerFindsWhatTheCallingThreadFinds)
{
    TFileListView threaded(clipboard);
    TFileListView batch(clipboard);
    // batch searches on the calling thread and threaded on its worker; both get the same
    // configuration from the case.
    batch.DisableThreads();
    for (TFileListView *list : {&threaded, &batch}) {
        GetParam().Configure(*list);
        list->SearchFolder(root.string());
        // With duplicates refused, a second search of the same root must add nothing, so the count
        // stays at 1006.
        if (!list->AllowDublicates)
            list->SearchFolder(root.string());
    }
    EXPECT_EQ(facts(threaded), facts(batch));
    // The facts are compared for every user, the exact count only as root.
    if (::geteuid() == 0) {
        EXPECT_EQ(threaded.ItemCount(), static_cast<int32_t>(GetParam().Expected));
    }
    EXPECT_EQ(threaded.model()->rowCount(), threaded.ItemCount());
}

INSTANTIATE_TEST_SUITE_P(
    FileList, SearchSettings,
    ::testing::Values(
        SearchCase{"files", [](TFileListView &) {}, 1006},
        SearchCase{"folders_with_statistics",
                   [](TFileListView &L) {
                       L.AddFolders = true;
                       L.SetReadOutFolderInfo(true);
                   },
                   1006 + 25},
        SearchCase{"hidden", [](TFileListView &L) { L.AddHiddenFiles = true; }, 1008},
        SearchCase{"text_only", [](TFileListView &L) { L.AddOnlyTextFiles = true; }, 1005},
        SearchCase{"binary_only", [](TFileListView &L) { L.AddOnlyBinaryFiles = true; }, 1},
        SearchCase{"no_subfolders", [](TFileListView &L) { L.SearchSubDirectories = false; }, 3},
        SearchCase{"duplicates_refused", [](TFileListView &L) { L.AllowDublicates = false; },
                   1006}),
    [](const ::testing::TestParamInfo<SearchCase> &AInfo) { return AInfo.param.Tag; });

TEST_F(FolderSearch, EventsRunDuringASearchWithThreadsOnly)
{
    for (bool threads : {true, false}) {
        TFileListView list(clipboard);
        if (!threads)
            list.DisableThreads();
        bool timerRan = false;
        bool timerRanDuringSearch = false;
        // A zero-delay timer fires only once the event loop runs. OnCanAdd, called for each
        // candidate file, notes whether the timer already has fired.
        QTimer::singleShot(0, [&] { timerRan = true; });
        list.OnCanAdd = [&](QObject *, const std::string &, int32_t, bool, bool &) {
            timerRanDuringSearch = timerRanDuringSearch || timerRan;
        };
        list.SearchFolder(root.string());
        EXPECT_EQ(timerRanDuringSearch, threads) << "threads " << threads;
        // Lets the timer fire within this round, while the flags its lambda writes by reference
        // still exist.
        QTest::qWait(1);
    }
}

TEST_F(FolderSearch, TheListTakesNoInputAndItsWindowWaitsWhileASearchRuns)
{
    QWidget form;
    auto *layout = new QVBoxLayout(&form);
    auto *list = new TFileListView(clipboard, &form);
    layout->addWidget(list);
    form.show();
    auto *removeAll = new QPushButton("Remove all", &form);
    layout->addWidget(removeAll);
    list->SetButtonRemoveAll(removeAll);
    AddTestEntry(*list, "/kept/before.txt");
    bool closedDuringSearch = true;
    int32_t calls = 0;
    // Only the first candidate runs the checks; at that point the list holds one entry, the one
    // added before the search.
    list->OnCanAdd = [&](QObject *, const std::string &, int32_t, bool, bool &) {
        if (++calls > 1)
            return;
        EXPECT_FALSE(list->isEnabled());
        EXPECT_FALSE(removeAll->isEnabled()) << "the form's bound commands wait too";
        EXPECT_TRUE(list->FolderSearchRunning);
        // RemoveAll, a second search and both add dialogs are refused while the search runs, so
        // that one entry is all the list holds.
        list->RemoveAll();
        EXPECT_EQ(list->ItemCount(), 1) << "removal waits for the search";
        list->SearchFolder(path("sub"));
        list->ShowAddFolderDialogAndAdd();
        list->ShowAddFilesDialog();
        EXPECT_EQ(list->ItemCount(), 1) << "no second search or add dialog meanwhile";
        // The close request cancels the search, but the form stays open until the search has
        // ended.
        form.close();
        closedDuringSearch = !form.isVisible();
    };
    list->SearchFolder(root.string());
    EXPECT_FALSE(closedDuringSearch);
    EXPECT_EQ(list->ItemCount(), 2) << "the close cancelled the search; what it found stays";
    EXPECT_TRUE(list->isEnabled());
    EXPECT_TRUE(removeAll->isEnabled());
    // Waits up to 30 seconds for the deferred close.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !form.isVisible(); }, 30000))
        << "the window closes once the search has ended";
}

TEST_F(FolderSearch, TheWindowShowsTheFolderAndTheCountAcrossABatch)
{
    TFileListView list(clipboard);
    // Between BeginAdding and EndAdding both searches share one progress window.
    list.BeginAdding();
    list.SearchFolder(path("sub"));
    list.SearchFolder(path("many/f3"));
    ASSERT_NE(list.SearchProgress, nullptr) << "one window serves the whole batch";
    const TFileSearchProgressObj &window = *list.SearchProgress;
    // The window's file number counts all entries of the batch: 2 from sub plus 50 from f3 make
    // 52. SearchedFiles counts only the 50 files of the running search.
    EXPECT_EQ(window.CurrentFileNumber(), list.ItemCount());
    EXPECT_EQ(window.CurrentFile().rfind(path("many/f3"), 0), 0u) << window.CurrentFile();
    EXPECT_EQ(window.CurrentFolder().rfind(path("many/f3"), 0), 0u) << window.CurrentFolder();
    EXPECT_EQ(window.SearchedFiles(), 50);
    // After this cancel the rest of the batch is skipped.
    list.SearchProgress->CancelClick();
    list.SearchFolder(path("many/f4"));
    EXPECT_EQ(list.ItemCount(), 52) << "searches after a cancel in the batch add nothing";
    // EndAdding closes the batch's window and sets SearchProgress back to null.
    list.EndAdding();
    EXPECT_EQ(list.SearchProgress, nullptr);
}

int64_t countNamed(const TFileListView &AList, const std::string &AName)
{
    return std::count_if(AList.Items.begin(), AList.Items.end(),
                         [&](const TFileListViewItem &AItem) { return AItem.Name == AName; });
}

TEST_F(FolderSearch, ListsThatNameThemselvesOrEachOtherImportOnce)
{
    const std::string a = path("a.filelist");
    const std::string b = path("sub/b.filelist");
    // a names notes.txt, itself, b padded with spaces, and the folder sub, with CRLF line ends. b
    // names song.mp3, a again through sub/.., and a file that doesn't exist.
    WriteFixtureFile(a, path("notes.txt") + "\r\n" + a + "\r\n  " + b + "  \r\n" + path("sub") + "\r\n");
    WriteFixtureFile(b, path("sub/song.mp3") + "\n" + path("sub/../a.filelist") + "\n" +
                     path("gone.txt") + "\n");
    TFileListView list(clipboard);
    // Each list is read once although a and b name each other, and the missing file is not added.
    list.AddPath(a, true);
    EXPECT_EQ(countNamed(list, "notes.txt"), 1);
    EXPECT_EQ(countNamed(list, "song.mp3"), 1);
    EXPECT_EQ(countNamed(list, "b.filelist"), 1);
    EXPECT_EQ(countNamed(list, "sub"), 0) << "folders named in a list are not added";
    EXPECT_EQ(list.ItemCount(), 6) << "a (three times, as named) and b are entries too";

    TFileListView direct(clipboard);
    // Importing b follows its reference to a, so a's notes.txt arrives too. A file that doesn't
    // exist makes ImportFileList return false.
    EXPECT_TRUE(direct.ImportFileList(b, false, true));
    EXPECT_EQ(countNamed(direct, "notes.txt"), 1);
    EXPECT_EQ(countNamed(direct, "song.mp3"), 1);
    EXPECT_EQ(direct.model()->rowCount(), direct.ItemCount());
    EXPECT_FALSE(direct.ImportFileList(path("missing.filelist"), false, true));
}

TEST_F(FolderSearch, TheAddFolderDialogSearchesTheChosenFolder)
{
    TFileListView list(clipboard);
    list.InitialDirSearch = path("sub");
    int32_t filterChanges = 0;
    list.OnFilterChange = [&](QObject *, int32_t) { ++filterChanges; };
    QString caption;
    // WhenModalOpens runs this when the dialog opens modally. Clicking OK searches the preselected
    // folder sub, which yields two entries.
    testing::WhenModalOpens([&](QWidget *AWindow) {
        caption = AWindow->windowTitle();
        if (qEnvironmentVariableIsSet("ZARNIC_SCREENSHOT_DIR"))
            AWindow->grab().save(qEnvironmentVariable("ZARNIC_SCREENSHOT_DIR") + "/add_folder.png");
        for (QPushButton *button : AWindow->findChildren<QPushButton *>())
            if (button->text() == "OK")
                button->click();
    });
    list.ShowAddFolderDialogAndAdd();
    EXPECT_EQ(caption.toStdString(), "Add Files from Folder");
    EXPECT_EQ(list.ItemCount(), 2);
    // The whole add reports one filter change.
    EXPECT_EQ(filterChanges, 1);
    EXPECT_EQ(list.InitialDirSearch, path("sub"));
}

TEST_F(FolderSearch, TheAddFilesDialogAddsTheChosenFiles)
{
    TFileListView list(clipboard);
    list.InitialDirSearch = root.string();
    testing::WhenModalOpens([&](QWidget *AWindow) {
        auto *dialog = qobject_cast<QFileDialog *>(AWindow);
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->windowTitle().toStdString(), "Add Files");
        EXPECT_EQ(dialog->fileMode(), QFileDialog::ExistingFiles);
        EXPECT_EQ(dialog->nameFilters(), QStringList{"All Files (*)"}) << "names without a dot too";
        if (qEnvironmentVariableIsSet("ZARNIC_SCREENSHOT_DIR"))
            dialog->grab().save(qEnvironmentVariable("ZARNIC_SCREENSHOT_DIR") + "/add_files.png");
        // Quoted names select two files at once in the dialog's file box.
        dialog->selectFile("\"notes.txt\" \"data.bin\"");
        static_cast<QDialog *>(dialog)->accept();
    });
    list.ShowAddFilesDialog();
    TStrArray names;
    for (const TFileListViewItem &item : list.Items)
        names.push_back(item.Name);
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (TStrArray{"data.bin", "notes.txt"}));
    EXPECT_EQ(list.InitialDirSearch, root.string());
}

} // namespace
} // namespace zarnic

namespace zarnic {
namespace {

// Notes when the list asks for its automatic sorting.
class SortingList final : public TFileListView
{
public:
    using TFileListView::TFileListView;
    std::string trace;

protected:
    // Records each call and reports the sort as done without sorting.
    bool SortAfterAdding() override
    {
        trace += "sort ";
        return true;
    }
};

TEST_F(FolderSearch, AddingSortsByTheAutomaticColumnBeforeReporting)
{
    SortingList list(clipboard);
    list.OnAddingDone = [&](QObject *, const TIntArray &AAdded) {
        // Each report writes "done" and the number of added entries into the same trace.
        list.trace += "done " + std::to_string(AAdded.size()) + " ";
    };
    list.AddPath(path("notes.txt"), true);
    list.AutoSortColumn = flvColName;
    list.AddPath(path("data.bin"), true);
    list.BeginListUpdate();
    list.AddPath(path("sub/song.mp3"), true);
    list.EndListUpdate();
    // The first add runs before AutoSortColumn is set, so it gets no sort. Each later add,
    // including the one between BeginListUpdate and EndListUpdate, sorts before it reports.
    EXPECT_EQ(list.trace, "done 1 sort done 1 sort done 1 ");
}

} // namespace
} // namespace zarnic

namespace zarnic {
namespace {

TEST_F(FolderSearch, TheCommandLineSettersNarrowTheSearch)
{
    TStrArray found;
    // The program reaches the list through its settings container.
    auto search = [&](const std::function<void(IFileListView &)> &ASet) {
        TFileListView list(clipboard);
        // The search runs on the calling thread through the interface. found then keeps the sorted
        // names outside many, whose 1000 files would swamp the comparison.
        auto *batch = dynamic_cast<IFileListView *>(list.SettingsContainer());
        ASSERT_NE(batch, nullptr);
        batch->DisableThreads();
        ASet(*batch);
        batch->SearchFolder(root.string());
        found.clear();
        for (const TFileListViewItem &item : list.Items)
            if (item.FileName.find("/many/") == std::string::npos)
                found.push_back(item.Name);
        std::sort(found.begin(), found.end());
    };
    search([](IFileListView &L) {
        L.SetNameFilterFlags(true, false, false);
        L.SetNameFilterText("^NO");
    });
    EXPECT_EQ(found, TStrArray{"notes.txt"}) << "a regular expression, case ignored";
    search([](IFileListView &L) { L.SetExtensionFilter("MP3,JPG", ",", true); });
    EXPECT_EQ(found, (TStrArray{"photo.jpg", "song.mp3"}));
    // Without subfolders, with folders and without files, only the root's three folders are found.
    search([](IFileListView &L) {
        L.SetSearchSubDirectories(false);
        L.SetAddFolders(true);
        L.SetAddFiles(false);
    });
    EXPECT_EQ(found, (TStrArray{"locked", "many", "sub"}));
}

} // namespace
} // namespace zarnic
