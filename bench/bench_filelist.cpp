// Adding the 200,000-file tree to a file list, with and without the duplicate test, and the
// longest stall of the GUI thread during such a search, seen by a 1 ms timer.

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

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    makeTree();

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

    benchmark::RegisterBenchmark("add_tree", BM_AddTree, false)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime()
        ->Iterations(1);
    benchmark::RegisterBenchmark("add_tree_no_duplicates", BM_AddTree, true)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime()
        ->Iterations(1);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
