// A shown file list while a folder search adds 50,000, 200,000 and 1,000,000 files, as the
// program adds them (reader threads, progress window): the longest gap between two runs of a
// 1 ms timer on the GUI thread from the start of the search until the list has painted its
// rows, and the last stretch of it, from the timer's last run during the search to the end of
// that paint. The gaps of 200,000 and 1,000,000 files are printed beside the gap of 50,000
// (medians of the interleaved repetitions of one run). The trees are made once in /tmp.

#include "CommandBench.h"
#include "FileListBench.h"
#include "FinderTree.h"
#include "filelist/FileListView.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QEvent>

#include <cstdio>
#include <map>
#include <string>

namespace {

using namespace zarnic;
using namespace zarnic::bench;

struct TreeSize
{
    const char *Name;
    std::string Root;
    int Top;
    int Sub;
};

// 500 empty files a folder; the 200,000 files are the search benchmarks' tree.
const TreeSize kSizes[] = {{"50k", "/tmp/zarnic_bench_adding_50k", 10, 10},
                           {"200k", kRoot, kTop, kSub},
                           {"1M", "/tmp/zarnic_bench_adding_1m", 40, 50}};

void makeTrees()
{
    makeTree();
    for (const TreeSize &size : kSizes)
        if (size.Root != kRoot)
            makeTreeOnce(
                size.Root, size.Top, size.Sub, kFilesPerFolder,
                [](int n, int f) {
                    return "file" + std::to_string(f) + "." +
                           kExts[n % (sizeof kExts / sizeof kExts[0])];
                },
                [](int) { return std::string(); });
}

// Notes when its widget gets a paint event.
class PaintWatch final : public QObject
{
public:
    bool Painted = false;

protected:
    bool eventFilter(QObject *AWatched, QEvent *AEvent) override
    {
        if (AEvent->type() == QEvent::Paint)
            Painted = true;
        return QObject::eventFilter(AWatched, AEvent);
    }
};

void waitForPaint(PaintWatch &AWatch)
{
    AWatch.Painted = false;
    while (!AWatch.Painted)
        QApplication::processEvents(QEventLoop::WaitForMoreEvents);
    // The paint itself ends in the same turn.
    QApplication::processEvents();
}

NoClipboard g_clipboard;

void BM_AddShown(benchmark::State &AState, const TreeSize *ASize)
{
    qint64 longest = 0;
    qint64 last = 0;
    int32_t rows = 0;
    bool rowsShown = false;
    for (auto _ : AState) {
        TFileListView list(g_clipboard);
        PaintWatch watch;
        list.viewport()->installEventFilter(&watch);
        list.resize(1000, 700);
        list.show();
        waitForPaint(watch);
        TGuiStallMeter stall;
        stall.Start();
        QApplication::processEvents();
        stall.Skip();
        list.SearchFolder(ASize->Root);
        const qint64 lastRunInSearch = stall.LastRunAt();
        waitForPaint(watch);
        longest = stall.Longest();
        last = stall.Elapsed() - lastRunInSearch;
        rows = list.ItemCount();
        rowsShown = list.indexAt(QPoint(2, 2)).isValid();
    }
    if (!rowsShown)
        AState.SkipWithError("the list painted no rows");
    AState.counters["entries"] = rows;
    AState.counters["gap_ms"] = static_cast<double>(longest);
    AState.counters["last_stretch_ms"] = static_cast<double>(last);
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    makeTrees();
    for (const TreeSize &size : kSizes)
        benchmark::RegisterBenchmark((std::string("add_shown_") + size.Name).c_str(), BM_AddShown,
                                     &size)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime()
            ->Iterations(1);
    RatioReporter reporter;
    RunRepeatedInterleaved(argc, argv, 3, reporter);
    // The medians of the counters.
    auto gapOf = [&reporter](const TreeSize &ASize, double &AGap, double &ALast) {
        double ms = 0;
        std::map<std::string, double> counters;
        if (!reporter.TimeOf(std::string("add_shown_") + ASize.Name + "/iterations:1", ms,
                             &counters))
            return false;
        AGap = counters["gap_ms"];
        ALast = counters["last_stretch_ms"];
        return true;
    };
    double reference = 0, referenceLast = 0;
    if (!gapOf(kSizes[0], reference, referenceLast))
        return 0;
    std::printf("\n");
    for (const TreeSize &size : kSizes) {
        double gap = 0, last = 0;
        if (gapOf(size, gap, last))
            std::printf("adding %s files: longest GUI gap %.0f ms (at 50k %.0f ms, ratio %.2f), "
                        "last stretch %.0f ms (at 50k %.0f ms)\n",
                        size.Name, gap, reference, reference > 0 ? gap / reference : 0.0, last,
                        referenceLast);
    }
    return 0;
}
