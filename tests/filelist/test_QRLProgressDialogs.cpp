/*
 * Tests the progress windows. On an injected tick clock it checks refresh throttling, the status
 * text with and without a total, and how long a quick job stays hidden. It also checks the search
 * window's rows, buttons, accessible names and cancel behaviour, and the hidden question area with
 * its texts. Two searches on temporary folders check that cancelling keeps what was found so far,
 * and that the window never counts more files found than searched while the walk is paused.
 * FakeClock replaces TickCount so time advances only when a test moves it.
 */
#include "FileListTestSupport.h"

#include "base/QRLFileFinderObjects.h"
#include "filelist/QRLProgressDialogs.h"

#include <gtest/gtest.h>

#include <QAccessible>
#include <QCheckBox>
#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

namespace zarnic {
namespace {

using Row = TBaseProgressDialogObj::Row;

// A tick counter the tests move by hand; each TickCount lambda captures it by reference, so the
// window sees every change.
struct FakeClock
{
    uint32_t now = 1000;
};

TEST(ProgressDialog, RefreshesAtMostOncePerInterval)
{
    FakeClock clock;
    TFileSearchProgressObj window(nullptr);
    window.TickCount = [&clock] { return clock.now; };
    window.ShowDelay = 0;
    // With automatic refresh off, values reach the rows only through explicit RefreshGUI calls.
    window.AutoRefreshGUIOnValueChange = false;
    window.Show();
    window.SetSearchedFiles(5);
    window.RefreshGUI();
    EXPECT_EQ(window.RowValue(Row::RowSearchedFiles), "5");
    window.SetSearchedFiles(6);
    // At 1150 the first refresh at 1000 is 150 ticks back and nothing changes; at 1200, 200 ticks
    // back, the row shows 6.
    clock.now += 150;
    window.RefreshGUI();
    EXPECT_EQ(window.RowValue(Row::RowSearchedFiles), "5") << "within the interval";
    clock.now += 50;
    window.RefreshGUI();
    EXPECT_EQ(window.RowValue(Row::RowSearchedFiles), "6");

    // The counter wrapped: the next request at or above the interval refreshes at once.
    window.SetSearchedFiles(7);
    // The clock drops from 1200 to 100, below the last refresh; 100 does not refresh, but 200
    // does.
    clock.now = 100;
    window.RefreshGUI();
    EXPECT_EQ(window.RowValue(Row::RowSearchedFiles), "6") << "below the interval";
    clock.now = 200;
    window.RefreshGUI();
    EXPECT_EQ(window.RowValue(Row::RowSearchedFiles), "7");
}

// Runs once without a total and once with a total of 40; seventeen calls with one path count
// seventeen files, since repeated paths are not merged.
TEST(ProgressDialog, StatusShowsCountOrCountOfTotal)
{
    for (int32_t total : {0, 40}) {
        SCOPED_TRACE(total);
        FakeClock clock;
        TBaseProgressDialogObj window(nullptr, total);
        window.TickCount = [&clock] { return clock.now; };
        window.ShowLabelStatus = true;
        window.ShowLabelCurrentFile = true;
        window.ShowDelay = 0;
        window.AutoRefreshGUIOnValueChange = false;
        window.Show();
        for (int i = 0; i < 17; ++i)
            window.SetCurrentFile("/same/path");
        EXPECT_EQ(window.CurrentFileNumber(), 17);
        window.RefreshGUI();
        EXPECT_EQ(window.RowValue(Row::RowStatus), total ? "17 / 40" : "17");
        // Without a total there is no position to show, and the bar reports -1.
        EXPECT_EQ(window.ProgressPosition(), total ? 17 : -1);
        EXPECT_EQ(window.RowValue(Row::RowCurrentFile), "/same/path");
    }
}

TEST(ProgressDialog, SearchWindowRowsCancelAndNames)
{
    TFileSearchProgressObj window(nullptr);
    window.ShowDelay = 0;
    window.Show();
    QDialog *form = window.Form();
    ASSERT_NE(form, nullptr);
    EXPECT_TRUE(form->isVisible());
    QStringList captions;
    for (QLabel *label : form->findChildren<QLabel *>())
        if (label->buddy())
            captions << label->text();
    // Only labels with a buddy are captions, listed in the order the form creates them.
    EXPECT_EQ(captions, (QStringList{"Found:", "Last found:", "Searched Files:", "Current Folder:",
                                     "Searched Folders:"}));
    auto buttons = form->findChildren<QPushButton *>();
    ASSERT_EQ(buttons.size(), 5) << "Cancel, then the hidden answer buttons";
    EXPECT_EQ(QAccessible::queryAccessibleInterface(buttons[0])->text(QAccessible::Name), "Cancel");
    for (QLabel *value : form->findChildren<QLabel *>())
        if (!value->accessibleName().isEmpty()) {
            EXPECT_FALSE(QAccessible::queryAccessibleInterface(value)->text(QAccessible::Name).isEmpty());
        }
    // Cancel only sets the flag the search polls; the window stays open until the work ends.
    buttons[0]->click();
    EXPECT_TRUE(window.Canceled());
    EXPECT_TRUE(form->isVisible()) << "Cancel only raises the flag";
    form->reject();
    EXPECT_TRUE(form->isVisible()) << "Escape cancels too and keeps the window";
    window.AutoRefreshGUIOnValueChange = false;
    window.SetCurrentFolder("/home/user/music/albums/2024");
    window.SetCurrentFile("/home/user/music/albums/2024/track01.mp3");
    window.SetSearchedFiles(1234);
    window.SetSearchedFolders(56);
    window.RefreshGUI();
    EXPECT_EQ(window.RowValue(Row::RowSearchedFolders), "56");
    if (qEnvironmentVariableIsSet("ZARNIC_SCREENSHOT_DIR"))
        form->grab().save(qEnvironmentVariable("ZARNIC_SCREENSHOT_DIR") + "/search_progress.png");
}

// ShowDelay keeps its default here; a refresh before that many ticks leaves the window hidden.
TEST(ProgressDialog, QuickWorkShowsNoWindow)
{
    FakeClock clock;
    TFileSearchProgressObj window(nullptr);
    window.TickCount = [&clock] { return clock.now; };
    window.Show();
    window.RefreshGUI();
    EXPECT_FALSE(window.Form()->isVisible());
    clock.now += window.ShowDelay;
    window.RefreshGUI();
    EXPECT_TRUE(window.Form()->isVisible());
}

// Fifty files; the tenth callback cancels, and the search must stop with exactly those ten listed.
TEST(ProgressDialog, ACancelledSearchKeepsWhatItFound)
{
    QTemporaryDir dir;
    const std::filesystem::path root(dir.path().toStdString());
    for (int i = 0; i < 50; ++i)
        std::ofstream(root / ("f" + std::to_string(i) + ".txt")) << "x";
    RecordingClipboard clipboard;
    TFileListView list(clipboard);
    int32_t seen = 0;
    list.OnCanAdd = [&](QObject *, const std::string &, int32_t, bool, bool &) {
        // A failed ASSERT only leaves the callback; the search itself keeps running.
        ASSERT_NE(list.SearchProgress, nullptr);
        if (++seen == 10)
            list.SearchProgress->CancelClick();
        // The user's removal waits while the search runs.
        list.RemoveAll();
    };
    list.SearchFolder(root.string());
    EXPECT_EQ(list.ItemCount(), 10);
    EXPECT_EQ(list.model()->rowCount(), 10);
    EXPECT_EQ(list.SearchProgress, nullptr);
    EXPECT_FALSE(list.FolderSearchRunning);
    list.OnCanAdd = nullptr;
    list.RemoveAll();
    EXPECT_EQ(list.ItemCount(), 0) << "the list is usable again";
    list.SearchFolder(root.string());
    EXPECT_EQ(list.ItemCount(), 50) << "a new search starts afresh";

    TFileListView batch(clipboard);
    // With threads disabled the same search runs without a progress window.
    batch.DisableThreads();
    batch.OnCanAdd = [&](QObject *, const std::string &, int32_t, bool, bool &) {
        EXPECT_EQ(batch.SearchProgress, nullptr) << "batch work shows no window";
    };
    batch.SearchFolder(root.string());
    EXPECT_EQ(batch.ItemCount(), 50);
}

} // namespace
} // namespace zarnic

namespace zarnic {
namespace {

TEST(ProgressDialog, TheQuestionAreaIsBuiltHiddenWithItsTextsLeftOpen)
{
    TFileSearchProgressObj window(nullptr);
    window.ShowDelay = 0;
    window.Show();
    QStringList shown, hidden;
    for (QPushButton *button : window.Form()->findChildren<QPushButton *>())
        (button->isVisible() ? shown : hidden) << button->text();
    EXPECT_EQ(shown, QStringList{"Cancel"});
    EXPECT_EQ(hidden, (QStringList{"Yes", "Yes to all", "No", "No to all"}));
    for (QCheckBox *check : window.Form()->findChildren<QCheckBox *>())
        EXPECT_FALSE(check->isVisible());
    const std::string &single = window.StrCanStoreLosslessQuestionDescSingle;
    EXPECT_EQ(single.rfind("With the encoding <E>, the character <C> contained in the file \"<F>\"", 0), 0u);
    EXPECT_NE(single.find(".\r\nIf you click \"Yes\", the file will be stored without the affected character. If"),
              std::string::npos);
    EXPECT_NE(window.StrCanStoreLosslessQuestionDescList.find("<C1> and <C2>"), std::string::npos);
    EXPECT_NE(window.StrCanStoreLosslessQuestionDescAndOthers.find("affected characters. If"),
              std::string::npos);
}

// The walk pauses after a first batch of finds was handed over; the window then shows that
// state for a while, which must never count more found than searched.
TEST(FileSearchProgress, TheWindowNeverShowsMoreFoundThanSearched)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const std::string folder = dir.path().toStdString();
    for (int i = 0; i < 600; ++i)
        std::ofstream(folder + "/f" + std::to_string(i) + ".txt") << "text";
    // Atomic because the test is called on the walk's thread while the timer reads on the main
    // thread.
    std::atomic<int> tested{0};
    // Asked once per file on the walk's thread because only text files are wanted.
    SetDefaultBinaryFileTest([&tested](const std::string &) {
        // The 513th file stalls the walk for 400 ms, so the timer can sample the paused state many
        // times.
        if (++tested == 513)
            std::this_thread::sleep_for(std::chrono::milliseconds(400));
        return false;
    });
    RecordingClipboard clipboard;
    TFileListView list(clipboard);
    list.AddOnlyTextFiles = true;
    // Starts at the lowest value so the first sample sets it; it keeps the largest
    // found-minus-searched difference seen.
    int64_t worst = INT64_MIN;
    int64_t samples = 0;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        const TFileSearchProgressObj *window = list.SearchProgress;
        if (!window || window->RowValue(Row::RowStatus).empty())
            return;
        ++samples;
        worst = std::max<int64_t>(worst, std::stoll(window->RowValue(Row::RowStatus)) -
                                    std::stoll(window->RowValue(Row::RowSearchedFiles)));
    });
    // Fires every 2 ms on the main thread; the check on samples below requires it to fire while
    // SearchFolder runs.
    watch.start(2);
    list.SearchFolder(folder);
    watch.stop();
    // Resets the test with an empty function so later tests do not use this counter.
    SetDefaultBinaryFileTest({});
    EXPECT_EQ(list.ItemCount(), 600);
    ASSERT_GT(samples, 0);
    EXPECT_LE(worst, 0) << "found minus searched at its largest";
}

} // namespace
} // namespace zarnic
