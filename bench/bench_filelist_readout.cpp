// Reading the image, audio and checksum columns of 2,000 media files in a file list's reader
// threads, files per second with a warm cache; beside it exiftool and md5sum over the same
// folder when they are installed, and the longest stall of the GUI thread during a read.

#include "FileListBench.h"
#include "filelist/FileListView.h"

#include <benchmark/benchmark.h>

#include <QApplication>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace {

using namespace zarnic;
namespace fs = std::filesystem;

constexpr int kFiles = 2000;
const fs::path kFixtures = ZARNIC_FIXTURES_DIR;
fs::path g_folder;

// Half audio, half images, copies of the reader fixtures under new names.
void makeFolder()
{
    g_folder = fs::temp_directory_path() / ("zarnic-bench-readout-" + std::to_string(getpid()));
    fs::create_directories(g_folder);
    std::vector<fs::path> audio;
    std::vector<fs::path> images;
    for (const char *name : {"cbr.mp3", "vbr.mp3", "tone.flac", "tone.oga", "tone.wav", "tone.wv"})
        audio.push_back(kFixtures / "audio" / name);
    for (const char *name : {"photo.jpg", "exif-le.jpg", "gray.png", "rgba.png", "rgb.bmp",
                             "anim.gif", "pages.tif"})
        images.push_back(kFixtures / "image" / name);
    for (int i = 0; i < kFiles; ++i) {
        const std::vector<fs::path> &from = i % 2 == 0 ? audio : images;
        const fs::path &source = from[static_cast<size_t>(i / 2) % from.size()];
        fs::copy_file(source, g_folder / ("f" + std::to_string(i) + source.extension().string()),
                      fs::copy_options::overwrite_existing);
    }
}

// Adds the folder, then switches the columns on and waits until every reader has ended.
// Returns the milliseconds from the switch to the end; ALongestStall gets the longest gap
// between two runs of a 1 ms timer on the GUI thread meanwhile.
double readOut(const TFileListViewColumnTypeArr &AColumns, qint64 *ALongestStall = nullptr)
{
    NoClipboard clipboard;
    TFileListView list(clipboard);
    list.ShowFileSearchProgressDialog = false;
    list.SearchFolder(g_folder.string());
    TGuiStallMeter stall;
    const auto start = std::chrono::steady_clock::now();
    stall.Start();
    list.SetVisibleColumnTypes(AColumns);
    list.UpdateReadOutSwitches();
    stall.Skip();
    while (!list.NoReaderRunning())
        QApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
    if (ALongestStall)
        *ALongestStall = stall.Longest();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
        .count();
}

// AFiles: how many of the files the columns read (images and audio files are half each).
void BM_ReadOut(benchmark::State &state, TFileListViewColumnTypeArr AColumns, int AFiles)
{
    readOut(AColumns); // warm cache
    for (auto _ : state) {
        const double ms = readOut(AColumns);
        state.SetIterationTime(ms / 1000.0);
    }
    state.counters["files/s"] =
        benchmark::Counter(AFiles, benchmark::Counter::kIsIterationInvariantRate);
}

// Wall-clock milliseconds of a shell command, run once to warm the cache and then timed; -1
// when the tool is missing.
double timeTool(const std::string &ATool, const std::string &AArguments)
{
    if (std::system(("command -v " + ATool + " >/dev/null 2>&1").c_str()) != 0)
        return -1;
    const std::string command = ATool + " " + AArguments + " >/dev/null 2>&1";
    if (std::system(command.c_str()) == -1)
        return -1;
    const auto start = std::chrono::steady_clock::now();
    if (std::system(command.c_str()) == -1)
        return -1;
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
        .count();
}

void printTool(const char *AWhat, double AMs)
{
    if (AMs < 0)
        std::printf("%s: not installed\n", AWhat);
    else
        std::printf("%s: %.0f ms, %.0f files/s\n", AWhat, AMs, kFiles * 1000.0 / AMs);
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    makeFolder();

    qint64 stall = 0;
    const double ms =
        readOut({flvColName, flvColImageWidth, flvColAudioTitle, flvColCheckSumMD5}, &stall);
    std::printf("image, audio and MD5 columns of %d files: %.0f ms; longest GUI stall %lld ms\n",
                kFiles, ms, static_cast<long long>(stall));
    const std::string folder = "'" + g_folder.string() + "'";
    printTool("exiftool -fast (image width, title)",
              timeTool("exiftool", "-fast -q -q -ImageWidth -Title -r " + folder));
    printTool("mediainfo", timeTool("mediainfo", folder));
    printTool("md5sum", timeTool("sh", "-c 'md5sum " + g_folder.string() + "/*'"));

    benchmark::RegisterBenchmark("readout_image", BM_ReadOut,
                                 TFileListViewColumnTypeArr{flvColName, flvColImageWidth}, kFiles / 2)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("readout_audio", BM_ReadOut,
                                 TFileListViewColumnTypeArr{flvColName, flvColAudioTitle}, kFiles / 2)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("readout_md5", BM_ReadOut,
                                 TFileListViewColumnTypeArr{flvColName, flvColCheckSumMD5}, kFiles)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(
        "readout_image_audio_md5", BM_ReadOut,
        TFileListViewColumnTypeArr{flvColName, flvColImageWidth, flvColAudioTitle,
                                   flvColCheckSumMD5},
        kFiles)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    fs::remove_all(g_folder);
    return 0;
}
