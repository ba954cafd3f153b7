// Adding the 200,000-file tree to a file list, with and without the duplicate test, against
// `find -printf '%s %T@\n'` (which reads size and date like the list); the peak memory per
// entry; the longest stall of the GUI thread during such a search, seen by a 1 ms timer, and
// while the entries sort, from the sort's start until its order is in place.

#include "CommandBench.h"
#include "FileListBench.h"
#include "FinderTree.h"
#include "filelist/FileListView.h"
#include "filelist/QRLProgressDialogs.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <string>

namespace {

using namespace zarnic;
using namespace zarnic::bench;

void BM_AddTree(benchmark::State &state, bool ACheckDuplicates)
{
    int32_t count = 0;
    for (auto _ : state) {
        NoClipboard clipboard;
        TFileListView list(clipboard);
        list.DisableThreads();
        list.AllowDublicates = !ACheckDuplicates;
        list.SearchFolder(kRoot);
        count = list.ItemCount();
    }
    state.counters["entries"] = count;
}

void BM_FindPrintf(benchmark::State &state)
{
    std::string output;
    for (auto _ : state)
        if (!RunCommand({"find", kRoot, "-printf", "%s %T@\n"}, output)) {
            state.SkipWithError("find could not be run");
            return;
        }
    state.counters["lines"] = static_cast<double>(std::count(output.begin(), output.end(), '\n'));
}

// A field of /proc/self/status in kB ("VmRSS", "VmHWM"); -1 when it cannot be read.
long long statusKilobytes(const std::string &AField)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind(AField + ":", 0) == 0)
            return std::stoll(line.substr(AField.size() + 1));
    return -1;
}

// Peak memory per entry while the tree is added: the peak is reset first, so it counts the
// growth of the entry storage, the names and the duplicate filter, not what ran before.
void printPeakPerEntry()
{
    std::ofstream("/proc/self/clear_refs") << "5";
    const long long before = statusKilobytes("VmRSS");
    NoClipboard clipboard;
    TFileListView list(clipboard);
    list.DisableThreads();
    list.SearchFolder(kRoot);
    const long long peak = statusKilobytes("VmHWM");
    if (before < 0 || peak < 0 || list.ItemCount() == 0)
        return;
    std::printf("adding: %d entries, peak memory %.0f bytes per entry\n", list.ItemCount(),
                double(peak - before) * 1024.0 / list.ItemCount());
}

// The longest stall of the GUI thread, seen by a 1 ms timer, from a sort's start until its
// order is in place.
void printSortStall()
{
    NoClipboard clipboard;
    TFileListView list(clipboard);
    list.DisableThreads();
    list.SearchFolder(kRoot);
    struct Case
    {
        const char *Name;
        TFileListViewColumnType Kind;
        bool Descending;
    };
    for (const Case &sort : {Case{"name", flvColName, true}, Case{"name", flvColName, false},
                             Case{"size", flvColSize, true}}) {
        TGuiStallMeter stall;
        stall.Start();
        QApplication::processEvents();
        stall.Skip();
        list.SortByColumn(sort.Kind, 0, sort.Descending);
        while (list.SortRunning())
            QApplication::processEvents(QEventLoop::WaitForMoreEvents);
        const qint64 total = stall.Elapsed();
        std::printf("sort of %d entries by %s (%s): %lld ms, longest GUI stall %lld ms\n",
                    list.ItemCount(), sort.Name, sort.Descending ? "descending" : "ascending",
                    static_cast<long long>(total), static_cast<long long>(stall.Longest()));
    }
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    makeTree();
    printPeakPerEntry();

    // The stall: a 1 ms timer notes the longest gap between its runs while a search with its
    // progress window runs (the walk on a worker, the adding on the GUI thread).
    {
        NoClipboard clipboard;
        TFileListView list(clipboard);
        TGuiStallMeter stall;
        stall.Start();
        QApplication::processEvents();
        stall.Skip();
        list.SearchFolder(kRoot);
        const qint64 total = stall.Elapsed();
        const qint64 longest = stall.Longest();
        const qint64 longestAt = stall.LongestAt();
        std::printf("search with window: %d entries in %lld ms; longest GUI stall %lld ms, "
                    "ending %lld ms into the search\n",
                    list.ItemCount(), static_cast<long long>(total),
                    static_cast<long long>(longest), static_cast<long long>(longestAt));
    }

    // Cancel: how long after a click on Cancel the search returns, with what it had found.
    {
        NoClipboard clipboard;
        TFileListView list(clipboard);
        QElapsedTimer clock;
        qint64 cancelledAt = -1;
        QTimer::singleShot(150, [&] {
            if (list.SearchProgress) {
                list.SearchProgress->CancelClick();
                cancelledAt = clock.elapsed();
            }
        });
        clock.start();
        list.SearchFolder(kRoot);
        const qint64 end = clock.elapsed();
        if (cancelledAt >= 0)
            std::printf("cancel at %lld ms: search returned %lld ms later with %d entries\n",
                        static_cast<long long>(cancelledAt),
                        static_cast<long long>(end - cancelledAt), list.ItemCount());
        else
            std::printf("the search ended before the cancel (%lld ms)\n",
                        static_cast<long long>(end));
    }
    printSortStall();

    benchmark::RegisterBenchmark("add_tree", BM_AddTree, false)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime()
        ->Iterations(1);
    benchmark::RegisterBenchmark("add_tree_no_duplicates", BM_AddTree, true)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime()
        ->Iterations(1);
    benchmark::RegisterBenchmark("find_printf", BM_FindPrintf)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime()
        ->Iterations(1);
    RatioReporter reporter;
    RunRepeatedInterleaved(argc, argv, 3, reporter);
    double ours = 0, peer = 0;
    if (reporter.TimeOf("add_tree/iterations:1", ours) &&
        reporter.TimeOf("find_printf/iterations:1", peer))
        std::printf("\nadding 200,000 files %.0f ms, find -printf '%%s %%T@\\n' %.0f ms: "
                    "ratio (list / find) %.2f\n",
                    ours, peer, ours / peer);
    return 0;
}
