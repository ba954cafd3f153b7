// The folder search. With threads the finder walks the folders on a worker thread and hands
// what it finds to the GUI thread in batches; the GUI thread admits them while its events keep
// running, so the progress window answers and Cancel is felt at once. While a search runs the
// list takes no input and its window does not close: a close cancels the search and follows
// when the search has ended.

#include "filelist/FileListView.h"

#include "base/QRLFileAndDirFuncs.h"
#include "base/QRLFileFilterObjects.h"
#include "base/QRLFileFinderObjects.h"
#include "controls/QRLSysIcons.h"
#include "filelist/FileListView_Internal.h"
#include "filelist/QRLProgressDialogs.h"

#include <atomic>
#include <chrono>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

#include <QElapsedTimer>
#include <QEvent>
#include <QEventLoop>
#include <QPointer>
#include <QTimer>

#include <sys/stat.h>

namespace zarnic {

// What the worker and the GUI thread share while a search runs.
struct TFileListView::SearchRun
{
    std::mutex Lock;
    // Guarded by Lock: the batches handed over, oldest first, and the walk's progress.
    std::deque<std::vector<Candidate>> Found;
    std::string CurrentFolder;
    int64_t FilesSeen = 0;
    int64_t FoldersSeen = 0;
    // Worker only: the batch being filled, the walk's counts and when the last batch was
    // handed over.
    std::vector<Candidate> Filling;
    int64_t WalkFiles = 0;
    int64_t WalkFolders = 0;
    std::chrono::steady_clock::time_point LastHandOver = std::chrono::steady_clock::now();
    // GUI thread only: the batch being admitted.
    std::vector<Candidate> Batch;
    size_t Next = 0;
    std::atomic<bool> Cancel{false};
    std::atomic<bool> Done{false};

    // Small batches keep both sides' hold on the lock short; a slow walk still shows its finds
    // after a moment.
    void handOverFilling(bool AForce)
    {
        using namespace std::chrono;
        if (!AForce && (Filling.empty() || (Filling.size() < 512 &&
                                            steady_clock::now() - LastHandOver < milliseconds(30))))
            return;
        LastHandOver = steady_clock::now();
        std::lock_guard<std::mutex> guard(Lock);
        if (!Filling.empty())
            Found.push_back(std::move(Filling));
        Filling.clear();
        FilesSeen = WalkFiles;
        FoldersSeen = WalkFolders;
    }
};

namespace {

// Keeps the list's window open while a search runs: a close cancels the search instead and is
// repeated when the search has ended.
class CloseGuard final : public QObject
{
public:
    CloseGuard(QObject *AWatched, std::function<void()> AOnClose)
        : m_watched(AWatched), m_onClose(std::move(AOnClose))
    {
        m_watched->installEventFilter(this);
    }
    ~CloseGuard() override
    {
        if (m_watched)
            m_watched->removeEventFilter(this);
    }

protected:
    bool eventFilter(QObject *AObject, QEvent *AEvent) override
    {
        if (AObject != m_watched || AEvent->type() != QEvent::Close)
            return false;
        AEvent->ignore();
        m_onClose();
        return true;
    }

private:
    QPointer<QObject> m_watched;
    std::function<void()> m_onClose;
};

} // namespace

void TFileListView::SearchFolderEx(const std::string &AFolder, bool ARecursive, bool ADoAddingDone)
{
    // One search at a time: a second one asked for while the first runs is refused.
    if ((!AddFiles && !AddFolders) || FolderSearchRunning)
        return;
    // A close asked for during an earlier search of this batch: the rest adds nothing.
    if (m_closeAfterSearch)
        return;
    const AddingRun run(*this);
    // Batch work (no threads) runs without a window.
    const bool withWindow = ShowFileSearchProgressDialog && UseThreads;
    if (withWindow) {
        if (!SearchProgress)
            SearchProgress = new TFileSearchProgressObj(this);
        else if (SearchProgress->Canceled())
            return;
        TFileSearchProgressObj &window = *SearchProgress;
        window.StrCaption = Texts.Text[AddFolders ? fltSearchFolder : fltAddFiles];
        window.StrStatus = Texts.Text[fltFound] + ":";
        window.StrCurrentFile = Texts.Text[fltLastFound] + ":";
        window.StrCurrentFolder = Texts.Text[fltCurrentFolder] + ":";
        window.StrSearchedFiles = Texts.Text[fltSearchedFiles] + ":";
        window.StrSearchedFolders = Texts.Text[fltSearchedFolders] + ":";
        window.StrTargetFile = Texts.Text[fltTargetFile] + ":";
        window.StrCancel = Texts.Text[fltCancel];
        window.AutoRefreshGUIOnValueChange = false;
        window.RefreshGUIInterval = 50;
        window.Show();
    }
    if (!IsExistingDirectory(AFolder)) {
        ++CountSkipped;
    } else {
        FolderSearchRunning = true;
        if (!BatchAdding)
            setUpdatesEnabled(false);
        BaseDir = AFolder;
        TFileFinderObj finder(AFolder, ARecursive);
        finder.StoreInLists = false;
        finder.StoreRecords = false;
        finder.AddFiles = AddFiles;
        finder.AddFolders = AddFolders;
        finder.AddHiddenFiles = AddHiddenFiles;
        finder.AddOnlyTextFiles = AddOnlyTextFiles;
        finder.AddOnlyBinaryFiles = AddOnlyBinaryFiles;
        finder.ExtensionFilter->AssignExtensionLists(*m_fileExtensionFilter);
        finder.NameFilter->Assign(*m_fileNameFilter);
        if (UseThreads)
            searchOffThread(finder, withWindow ? SearchProgress : nullptr);
        else
            searchOnThisThread(finder);
        BaseDir.clear();
        if (!BatchAdding)
            setUpdatesEnabled(true);
        FolderSearchRunning = false;
        UpdateBoundControls();
    }
    if (withWindow && !BatchAdding) {
        delete SearchProgress;
        SearchProgress = nullptr;
    }
    if (ADoAddingDone)
        AddingDone();
    if (m_closeAfterSearch && !BatchAdding) {
        m_closeAfterSearch = false;
        QTimer::singleShot(0, window(), [target = QPointer<QWidget>(window())] {
            if (target)
                target->close();
        });
    }
}

namespace {

// Fills a candidate from the finder's record; ADates reads the access and change times too.
template <typename TCandidate>
void fillCandidate(TCandidate &ACandidate, const std::string &APath, const TFinderSearchRec &ARec,
                   bool AIsFolder, bool ADates)
{
    ACandidate.Path = APath;
    ACandidate.IsFolder = AIsFolder;
    ACandidate.IsHidden = (ARec.Attr & faHidden) != 0;
    ACandidate.IsReadOnly = (ARec.Mode & S_IWUSR) == 0;
    ACandidate.Size = AIsFolder ? 0 : ARec.Size;
    ACandidate.Modified = ARec.Time;
    struct stat st{};
    if (ADates && ::stat(APath.c_str(), &st) == 0) {
        ACandidate.Accessed = FileTimeToLocalDateTime(st.st_atim);
        // The status change time is the nearest this platform keeps to a creation time.
        ACandidate.Created = FileTimeToLocalDateTime(st.st_ctim);
    }
}

} // namespace

void TFileListView::searchOnThisThread(TFileFinderObj &AFinder)
{
    const bool dates = ReadOutDates;
    AFinder.OnItemFoundSearchRec = [this, dates](TFileFinderObj &, const std::string &APath,
                                                 const TFinderSearchRec &ARec, int64_t, int64_t,
                                                 int64_t, int64_t, int64_t, bool AIsFolder) {
        Candidate candidate;
        fillCandidate(candidate, APath, ARec, AIsFolder, dates);
        admit(candidate);
    };
    AFinder.Find();
}

void TFileListView::searchOffThread(TFileFinderObj &AFinder, TFileSearchProgressObj *AWindow)
{
    SearchRun run;
    m_search = &run;
    const bool dates = ReadOutDates;
    const bool folderInfo = m_readOutFolderInfo && AddFolders;
    // Everything below runs on the worker and touches only the run and the finder.
    AFinder.OnItemFoundSearchRec = [&run, dates, folderInfo](
                                       TFileFinderObj &AFinderNow, const std::string &APath,
                                       const TFinderSearchRec &ARec, int64_t, int64_t,
                                       int64_t AFilesSeen, int64_t, int64_t AFoldersSeen,
                                       bool AIsFolder) {
        if (run.Cancel) {
            AFinderNow.CancelSearch = true;
            return;
        }
        // The entry found is counted as searched before it is handed over, so the window
        // never shows more found than searched.
        run.WalkFiles = AFilesSeen;
        run.WalkFolders = AFoldersSeen;
        Candidate candidate;
        fillCandidate(candidate, APath, ARec, AIsFolder, dates);
        if (AIsFolder && folderInfo)
            readFolderInfo(candidate);
        run.Filling.push_back(std::move(candidate));
        run.handOverFilling(false);
    };
    AFinder.OnSearchFolder = [&run](TFileFinderObj &AFinderNow, const std::string &AFolderNow,
                                    int64_t, int64_t AFilesSeen, int64_t, int64_t AFoldersSeen) {
        if (run.Cancel)
            AFinderNow.CancelSearch = true;
        run.WalkFiles = AFilesSeen;
        run.WalkFolders = AFoldersSeen;
        run.handOverFilling(false);
        std::lock_guard<std::mutex> guard(run.Lock);
        run.CurrentFolder = AFolderNow;
    };
    // Checked for every entry, also those the filters pass over, so a cancel ends the walk soon.
    AFinder.OnEntryExamined = [&run](TFileFinderObj &AFinderNow, const std::string &,
                                     const std::string &, int64_t, int64_t AFilesSeen, int64_t,
                                     int64_t AFoldersSeen) {
        run.WalkFiles = AFilesSeen;
        run.WalkFolders = AFoldersSeen;
        if (run.Cancel)
            AFinderNow.CancelSearch = true;
    };

    const bool wasEnabled = isEnabled();
    const bool hadFocus = hasFocus();
    setEnabled(false);
    UpdateBoundControls();
    CloseGuard guard(window(), [this, &run] {
        run.Cancel = true;
        m_closeAfterSearch = true;
    });
    std::thread worker([&run, &AFinder] {
        try {
            AFinder.Find();
        } catch (const std::exception &) {
            // What was found so far stays; the walk itself reports nothing.
        }
        run.handOverFilling(true);
        run.Done = true;
    });

    QEventLoop loop;
    QTimer tick;
    tick.setInterval(5);
    bool inTick = false;
    QObject::connect(&tick, &QTimer::timeout, &loop, [&] {
        if (inTick)
            return;
        inTick = true;
        // A budget per turn keeps the GUI thread free for events between batches.
        if (handOver(run, AWindow, 8) && run.Done)
            loop.quit();
        inTick = false;
    });
    tick.start();
    loop.exec();
    tick.stop();
    // The loop also ends when the application quits: the search ends with it.
    if (!run.Done)
        run.Cancel = true;
    worker.join();
    handOver(run, AWindow, -1);
    m_search = nullptr;
    setEnabled(wasEnabled);
    if (hadFocus)
        setFocus();
}

// Admits the found entries for about ABudgetMs milliseconds (all of them for -1) and brings the
// window up to date; true when nothing is left to admit for now.
bool TFileListView::handOver(SearchRun &ARun, TFileSearchProgressObj *AWindow, int64_t ABudgetMs)
{
    QElapsedTimer clock;
    clock.start();
    bool drained = false;
    for (;;) {
        if (ARun.Next >= ARun.Batch.size()) {
            ARun.Batch.clear();
            ARun.Next = 0;
            std::lock_guard<std::mutex> guard(ARun.Lock);
            drained = ARun.Found.empty();
            if (drained)
                break;
            ARun.Batch = std::move(ARun.Found.front());
            ARun.Found.pop_front();
        }
        // After a cancel the list keeps what the window counted; the rest is dropped.
        if (ARun.Cancel) {
            ARun.Batch.clear();
            ARun.Next = 0;
            continue;
        }
        Candidate &candidate = ARun.Batch[ARun.Next++];
        // Before the path goes into the entry.
        if (AWindow)
            AWindow->SetCurrentFile(candidate.Path);
        admit(candidate);
        if (AWindow && AWindow->Canceled())
            ARun.Cancel = true;
        if (ABudgetMs >= 0 && (ARun.Next & 31) == 0 && clock.elapsed() >= ABudgetMs)
            break;
    }
    if (AWindow) {
        std::unique_lock<std::mutex> guard(ARun.Lock);
        const std::string folder = ARun.CurrentFolder;
        const int64_t filesSeen = ARun.FilesSeen;
        const int64_t foldersSeen = ARun.FoldersSeen;
        guard.unlock();
        if (!folder.empty())
            AWindow->SetCurrentFolder(folder);
        AWindow->SetSearchedFiles(filesSeen);
        AWindow->SetSearchedFolders(foldersSeen);
        if (ABudgetMs >= 0)
            AWindow->RefreshGUI();
        if (AWindow->Canceled())
            ARun.Cancel = true;
    }
    return drained;
}

} // namespace zarnic
