// Importing very long lists into a file list, and a list view whose one cell holds a 200 MB
// text, each beside an ordinary input of the same size. Every case runs in a child process
// of its own, so that its peak memory ("peak_MB", the child's largest resident set) is its
// own; the time is the child's, from the start of the import (or the first show) to its end.

#include "FileListBench.h"
#include "controls/VirtualListView.h"
#include "docs/QRLTextFiles.h"
#include "filelist/FileListView.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using namespace zarnic;
namespace fs = std::filesystem;

const std::string kDir = "/tmp/zarnic_bench_filelist_import";
constexpr int kRealFiles = 1000;

std::string realFile(int AIndex)
{
    return kDir + "/files/f" + std::to_string(AIndex % kRealFiles) + ".txt";
}

void writeText(const std::string &AName, const std::function<void(std::ofstream &)> &AWrite)
{
    const std::string path = kDir + "/" + AName;
    if (fs::exists(path))
        return;
    std::ofstream out(path + ".part", std::ios::binary);
    AWrite(out);
    out.close();
    fs::rename(path + ".part", path);
}

// The inputs, made once in /tmp and reused by later runs.
void makeInputs()
{
    fs::create_directories(kDir + "/files");
    for (int i = 0; i < kRealFiles; ++i)
        if (!fs::exists(realFile(i)))
            std::ofstream(realFile(i)) << "x";
    writeText("long.m3u", [](std::ofstream &AOut) {
        for (int i = 0; i < 1000000; ++i)
            AOut << "/music/artist " << i % 977 << "/track " << i << ".mp3\n";
    });
    writeText("long.emp", [](std::ofstream &AOut) {
        for (int i = 0; i < 1000000; ++i)
            AOut << "Artist|Title " << i << "|3:15|Album|" << i % 20 << "|1999|Rock|/music/track "
                 << i << ".mp3\n";
    });
    // As large as the bar line below, in ordinary lines.
    writeText("ordinary50.emp", [](std::ofstream &AOut) {
        int64_t size = 0;
        for (int i = 0; size < 50'000'000; ++i) {
            const std::string line = "Artist|Title " + std::to_string(i) +
                                     "|3:15|Album|1|1999|Rock|/music/track " + std::to_string(i) +
                                     ".mp3\n";
            AOut << line;
            size += static_cast<int64_t>(line.size());
        }
    });
    writeText("bars.emp", [](std::ofstream &AOut) {
        const std::string bars(1'000'000, '|');
        for (int i = 0; i < 50; ++i)
            AOut << bars;
        AOut << "\n";
    });
    writeText("long.filelist", [](std::ofstream &AOut) {
        for (int i = 0; i < 500000; ++i)
            AOut << realFile(i) << "\n";
    });
}

struct TChildResult
{
    double Seconds = 0;
    double PeakMB = 0;
    double Count = 0;
    bool Ok = false;
    int Status = 0;
};

// Runs ARun (which returns a count to report) in a child with its own QApplication.
TChildResult inChild(const std::function<double()> &ARun)
{
    int pipeFds[2];
    if (::pipe(pipeFds) != 0)
        return {};
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(pipeFds[0]);
        int argc = 1;
        char name[] = "bench";
        char *argv[] = {name, nullptr};
        QApplication app(argc, argv);
        QElapsedTimer clock;
        clock.start();
        const double count = ARun();
        const double seconds = static_cast<double>(clock.nsecsElapsed()) / 1e9;
        const double out[2] = {seconds, count};
        (void)::write(pipeFds[1], out, sizeof out);
        ::_exit(0);
    }
    ::close(pipeFds[1]);
    double in[2] = {0, 0};
    const bool got = ::read(pipeFds[0], in, sizeof in) == static_cast<ssize_t>(sizeof in);
    ::close(pipeFds[0]);
    int status = 0;
    struct rusage usage{};
    ::wait4(child, &status, 0, &usage);
    TChildResult result;
    result.Ok = got && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    result.Status = status;
    result.Seconds = in[0];
    result.Count = in[1];
    result.PeakMB = static_cast<double>(usage.ru_maxrss) / 1024.0;
    return result;
}

void runInChild(benchmark::State &AState, const std::function<double()> &ARun)
{
    TChildResult result;
    for (auto _ : AState) {
        result = inChild(ARun);
        AState.SetIterationTime(result.Seconds);
    }
    if (!result.Ok)
        AState.SkipWithError(("the child failed, wait status " + std::to_string(result.Status)).c_str());
    AState.counters["peak_MB"] = result.PeakMB;
    AState.counters["count"] = result.Count;
}

double importList(const std::string &AName, bool ADirectAdd)
{
    NoClipboard clipboard;
    // As the program has it: with reader threads, and the progress window of a long import.
    TFileListView list(clipboard);
    list.ImportFileList(kDir + "/" + AName, ADirectAdd, true);
    return list.ItemCount();
}

// The floor every import pays: the file loaded as text and split into lines.
double readLines(const std::string &AName)
{
    TStrArray lines;
    SplitTextLines(lines, LoadTextFile(kDir + "/" + AName));
    return static_cast<double>(lines.size());
}

void BM_Import(benchmark::State &AState, const std::string &AName, bool ADirectAdd)
{
    runInChild(AState, [&] { return importList(AName, ADirectAdd); });
}

void BM_ReadLines(benchmark::State &AState, const std::string &AName)
{
    runInChild(AState, [&] { return readLines(AName); });
}

// A list view shown with ARows rows whose cells hold ACellBytes each; timed up to the end of
// the first paint.
void BM_ListViewShow(benchmark::State &AState, int64_t ARows, int64_t ACellBytes)
{
    runInChild(AState, [&] {
        TVirtualListView view;
        view.AddColumn(vlvColCustomStr, 0, "Action", 200, 0, taLeftJustify, vlvEditNone,
                       vlvFormatDefault, {});
        view.BeginUpdate();
        for (int64_t i = 0; i < ARows; ++i)
            view.AddItem(static_cast<int32_t>(i), false,
                         {std::string(static_cast<size_t>(ACellBytes), 'a' + i % 26)}, {});
        view.EndUpdate();
        view.resize(800, 600);
        view.show();
        view.repaint();
        QApplication::processEvents();
        return static_cast<double>(view.GetItemCount());
    });
}

template <typename... TArgs>
void add(const char *AName, void (*AFunc)(benchmark::State &, TArgs...), TArgs... AArgs)
{
    benchmark::RegisterBenchmark(AName, AFunc, AArgs...)
        ->Unit(benchmark::kMillisecond)
        ->UseManualTime()
        ->Iterations(1);
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    makeInputs();
    add<const std::string &, bool>("m3u_1M_lines_direct", BM_Import, std::string("long.m3u"), true);
    add<const std::string &>("m3u_1M_lines_read_as_text", BM_ReadLines, std::string("long.m3u"));
    add<const std::string &, bool>("emp_1M_lines", BM_Import, std::string("long.emp"), false);
    add<const std::string &, bool>("emp_1M_lines_direct", BM_Import, std::string("long.emp"), true);
    add<const std::string &>("emp_1M_lines_read_as_text", BM_ReadLines, std::string("long.emp"));
    add<const std::string &, bool>("emp_50MB_bar_line_direct", BM_Import, std::string("bars.emp"),
                                   true);
    add<const std::string &, bool>("emp_50MB_ordinary_direct", BM_Import,
                                   std::string("ordinary50.emp"), true);
    add<const std::string &, bool>("filelist_500k_entries", BM_Import,
                                   std::string("long.filelist"), false);
    add<const std::string &>("filelist_500k_read_as_text", BM_ReadLines,
                             std::string("long.filelist"));
    add<int64_t, int64_t>("listview_one_200MB_cell", BM_ListViewShow, 1, 200'000'000);
    add<int64_t, int64_t>("listview_2M_cells_of_100B", BM_ListViewShow, 2'000'000, 100);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
