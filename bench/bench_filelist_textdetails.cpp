// The text columns (lines, words, characters) of 200,000 small text files read through a file
// list's reader thread, against `wc -l -w` over the same files (run by find -exec ... +), warm
// cache; the ratio of the medians, and the longest stalls of the GUI thread: at the switch that
// starts the reader, and while it reads. The tree is made once in /tmp and reused by later runs.

#include "CommandBench.h"
#include "FileListBench.h"
#include "FinderTree.h"
#include "filelist/FileListView.h"

#include <benchmark/benchmark.h>

#include <QApplication>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <unistd.h>

namespace {

using namespace zarnic;
using namespace zarnic::bench;

// Beside the search benchmarks' tree, with the same layout.
const std::string kTextRoot = "/tmp/zarnic_bench_text_tree";
NoClipboard g_clipboard;

// A few lines of words of varied length, now and then a CR LF line end or an umlaut, so the
// files differ in size (about 10 bytes to 1 kB) and in what the reader detects.
std::string fileText(uint64_t ASeed)
{
    uint64_t state = ASeed * 0x9E3779B97F4A7C15ull + 1;
    auto next = [&state](uint64_t ARange) {
        state ^= state << 13;
        state ^= state >> 7;
        state ^= state << 17;
        return state % ARange;
    };
    const bool crlf = ASeed % 7 == 0;
    const uint64_t lines = 1 + next(8);
    std::string text;
    for (uint64_t l = 0; l < lines; ++l) {
        const uint64_t words = next(15);
        for (uint64_t w = 0; w < words; ++w) {
            if (w > 0)
                text += ' ';
            const uint64_t letters = 1 + next(9);
            for (uint64_t c = 0; c < letters; ++c)
                text += static_cast<char>('a' + next(26));
            if (next(40) == 0)
                text += "\xC3\xBC";
        }
        text += crlf ? "\r\n" : "\n";
    }
    return text;
}

void makeTextTree()
{
    makeTreeOnce(
        kTextRoot, [](int, int f) { return "note" + std::to_string(f) + ".txt"; },
        [](int n) { return fileText(static_cast<uint64_t>(n)); });
}

struct ReadOutFigures
{
    double StartMs = 0;     // the switch that starts the reader, on the GUI thread
    qint64 SwitchStall = 0; // the longest gap up to the end of the event turn after the switch
    qint64 ReadStall = 0;   // the longest gap afterwards, until the reader ended
    int64_t Lines = 0;
    int64_t Words = 0;
};

// Switches the text columns on in a list that holds the tree and waits for the reader. The
// first event turn after the switch lays out the view for its new columns.
ReadOutFigures readOut(TFileListView &AList)
{
    ReadOutFigures figures;
    TGuiStallMeter switchStall;
    switchStall.Start();
    QApplication::processEvents();
    switchStall.Skip();
    const auto start = std::chrono::steady_clock::now();
    AList.SetVisibleColumnTypes(
        {flvColName, flvColTextLineCount, flvColTextWordCount, flvColTextCharCount});
    AList.UpdateReadOutSwitches();
    figures.StartMs =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    QApplication::processEvents();
    figures.SwitchStall = switchStall.Longest();
    TGuiStallMeter readStall;
    readStall.Start();
    while (!AList.NoReaderRunning())
        QApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
    figures.ReadStall = readStall.Longest();
    for (const TFileListViewTextInfo &info : AList.TextInfos) {
        figures.Lines += info.LineCount;
        figures.Words += info.WordCount;
    }
    return figures;
}

void BM_ReadTextColumns(benchmark::State &state)
{
    ReadOutFigures figures;
    for (auto _ : state) {
        state.PauseTiming();
        auto list = std::make_unique<TFileListView>(g_clipboard);
        list->ShowFileSearchProgressDialog = false;
        list->SearchFolder(kTextRoot);
        state.ResumeTiming();
        figures = readOut(*list);
        state.PauseTiming();
        list.reset();
        state.ResumeTiming();
    }
    state.counters["start_ms"] = figures.StartMs;
    state.counters["switch_stall_ms"] = double(figures.SwitchStall);
    state.counters["read_stall_ms"] = double(figures.ReadStall);
    state.counters["lines"] = double(figures.Lines);
    state.counters["words"] = double(figures.Words);
}

void BM_Wc(benchmark::State &state)
{
    std::string output;
    for (auto _ : state)
        if (!RunCommand({"find", kTextRoot, "-type", "f", "-exec", "wc", "-l", "-w", "{}", "+"},
                        output)) {
            state.SkipWithError("find -exec wc could not be run");
            return;
        }
    // The last line of every wc call is its total.
    int64_t lines = 0;
    int64_t words = 0;
    for (size_t at = output.find(" total\n"); at != std::string::npos;
         at = output.find(" total\n", at + 1)) {
        const size_t begin = output.rfind('\n', at);
        long long l = 0;
        long long w = 0;
        if (std::sscanf(output.c_str() + (begin == std::string::npos ? 0 : begin + 1), "%lld %lld",
                        &l, &w) == 2) {
            lines += l;
            words += w;
        }
    }
    state.counters["lines"] = double(lines);
    state.counters["words"] = double(words);
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    makeTextTree();
    // Warm the cache for both sides.
    std::string output;
    RunCommand({"find", kTextRoot, "-type", "f", "-exec", "wc", "-l", "-w", "{}", "+"}, output);

    benchmark::RegisterBenchmark("text_columns", BM_ReadTextColumns)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime()
        ->Iterations(1);
    benchmark::RegisterBenchmark("wc", BM_Wc)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime()
        ->Iterations(1);
    RatioReporter reporter;
    RunRepeatedInterleaved(argc, argv, 3, reporter);

    double ours = 0, wc = 0;
    std::map<std::string, double> counters;
    if (reporter.TimeOf("text_columns/iterations:1", ours, &counters) &&
        reporter.TimeOf("wc/iterations:1", wc))
        std::printf("\ntext columns of 200,000 files %.0f ms, find -exec wc -l -w %.0f ms: "
                    "ratio (list / wc) %.2f\nlongest GUI stall while reading %.0f ms; at the switch %.0f ms, "
                    "of which the start of the reader %.0f ms (medians)\n",
                    ours, wc, ours / wc, counters["read_stall_ms"], counters["switch_stall_ms"],
                    counters["start_ms"]);
    return 0;
}
