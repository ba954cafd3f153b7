// A shown file list while a folder search adds 50,000, 200,000 and 1,000,000 files, as the
// program adds them (reader threads, progress window): the longest gap between two runs of a
// 1 ms timer on the GUI thread from the start of the search until the list has painted its
// rows, and the last stretch of it, from the timer's last run during the search to the end of
// that paint, with the GUI thread's CPU time and page faults from the return of the search to
// the end of the paint (the view lays the rows out there). The gaps of 200,000 and
// 1,000,000 files are printed beside the gap of 50,000 (medians of the interleaved repetitions
// of one run). The trees are made once in /tmp.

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
#include <sys/resource.h>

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
            makeTreeOnce(size.Root, size.Top, size.Sub, kFilesPerFolder, treeFileName,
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

struct ThreadUsage
{
    double CpuMs = 0;
    long Faults = 0;
};

ThreadUsage threadUsage()
{
    struct rusage usage{};
    ::getrusage(RUSAGE_THREAD, &usage);
    const auto ms = [](const timeval &ATime) {
        return static_cast<double>(ATime.tv_sec) * 1000.0 + static_cast<double>(ATime.tv_usec) / 1000.0;
    };
    return {ms(usage.ru_utime) + ms(usage.ru_stime), usage.ru_minflt + usage.ru_majflt};
}

void BM_AddShown(benchmark::State &AState, const TreeSize *ASize)
{
    qint64 longest = 0;
    qint64 last = 0;
    ThreadUsage turn;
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
        const ThreadUsage before = threadUsage();
        waitForPaint(watch);
        const ThreadUsage after = threadUsage();
        turn = {after.CpuMs - before.CpuMs, after.Faults - before.Faults};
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
    AState.counters["turn_cpu_ms"] = turn.CpuMs;
    AState.counters["turn_faults"] = static_cast<double>(turn.Faults);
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
    auto countersOf = [&reporter](const TreeSize &ASize, std::map<std::string, double> &ACounters) {
        double ms = 0;
        return reporter.TimeOf(std::string("add_shown_") + ASize.Name + "/iterations:1", ms,
                               &ACounters);
    };
    std::map<std::string, double> reference;
    if (!countersOf(kSizes[0], reference))
        return 0;
    std::printf("\n");
    for (const TreeSize &size : kSizes) {
        std::map<std::string, double> counters;
        if (!countersOf(size, counters))
            continue;
        const double gap = counters["gap_ms"];
        const double referenceGap = reference["gap_ms"];
        std::printf("adding %s files: longest GUI gap %.0f ms (at 50k %.0f ms, ratio %.2f), "
                    "last stretch %.0f ms (at 50k %.0f ms); after the search returned %.0f ms "
                    "CPU, %.0f page faults\n",
                    size.Name, gap, referenceGap, referenceGap > 0 ? gap / referenceGap : 0.0,
                    counters["last_stretch_ms"], reference["last_stretch_ms"],
                    counters["turn_cpu_ms"], counters["turn_faults"]);
    }
    return 0;
}
