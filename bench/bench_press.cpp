// The press of a HotKey whose "Create Text File" action holds a huge text, through the path a
// key press takes, against a small program that reads the same text into new memory, writes it
// and syncs it to the disk, as the program's own save does. Each run happens in a child
// process, so that its peak memory is its own; memory is counted from before the text was read.

#include "CommandBench.h"
#include "HotKeyBench.h"
#include "engine/QRLHotKeyActions.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using namespace zarnic;
using namespace zarnic::bench;
namespace fs = std::filesystem;

const fs::path kFolder = fs::temp_directory_path() / "zarnic-bench-press";

struct Measured
{
    double Seconds = 0;
    double PeakMB = 0;
    bool Ok = false;
};

// The process's resident ("VmRSS") or peak ("VmHWM") memory in bytes.
double memoryOf(const char *field)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind(field, 0) == 0)
            return std::atof(line.c_str() + std::strlen(field) + 1) * 1024;
    return 0;
}

// Starts the peak memory anew at what is resident now.
void resetPeak()
{
    std::ofstream("/proc/self/clear_refs") << "5";
}

// Runs Work in a child process; Work does its untimed part, calls Start and does the timed part.
template <typename Work>
Measured inChild(Work work)
{
    int fds[2];
    if (::pipe(fds) != 0)
        return {};
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(fds[0]);
        const double baseline = memoryOf("VmRSS:");
        std::chrono::steady_clock::time_point start;
        const bool ok = work([&] {
            resetPeak();
            start = std::chrono::steady_clock::now();
        });
        Measured m;
        m.Seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        m.PeakMB = (memoryOf("VmHWM:") - baseline) / 1e6;
        m.Ok = ok;
        [[maybe_unused]] const ssize_t n = ::write(fds[1], &m, sizeof m);
        ::_exit(0);
    }
    ::close(fds[1]);
    Measured m;
    if (::read(fds[0], &m, sizeof m) != static_cast<ssize_t>(sizeof m))
        m.Ok = false;
    ::close(fds[0]);
    ::waitpid(pid, nullptr, 0);
    return m;
}

std::string textFile(int64_t megabytes, bool placeholders)
{
    return (kFolder / ("text-" + std::to_string(megabytes) + (placeholders ? "-ph" : "") + ".txt"))
        .string();
}

// Lines of plain text; with placeholders, one run placeholder and one date placeholder every
// few kilobytes, in mixed case.
void writeText(int64_t megabytes, bool placeholders)
{
    const std::string file = textFile(megabytes, placeholders);
    if (fs::exists(file))
        return;
    std::ofstream out(file, std::ios::binary);
    const std::string line = "The quick brown fox jumps over the lazy dog, 0123456789.\r\n";
    const int64_t total = megabytes * 1000 * 1000;
    int64_t written = 0;
    for (int64_t n = 0; written < total; ++n) {
        std::string chunk = line;
        if (placeholders && n % 64 == 0)
            chunk = n % 128 == 0 ? "Made in %LastDir% on %YYYY-MM-DD%.\r\n"
                                 : "Folder: %LASTDIR%, %lastdir%\r\n";
        out << chunk;
        written += static_cast<int64_t>(chunk.size());
    }
}

// The file's bytes after Head, in memory of their own.
bool readWhole(const std::string &file, std::string &text, const std::string &head = {})
{
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    struct stat st
    {
    };
    if (fd < 0 || ::fstat(fd, &st) != 0)
        return false;
    text = head;
    text.resize(head.size() + static_cast<size_t>(st.st_size));
    size_t done = head.size();
    while (done < text.size()) {
        const ssize_t n = ::read(fd, text.data() + done, text.size() - done);
        if (n <= 0)
            break;
        done += static_cast<size_t>(n);
    }
    ::close(fd);
    return done == text.size();
}

// The peer: read into new memory, write, sync.
bool copyAndSync(const std::string &from, const std::string &to)
{
    std::string text;
    if (!readWhole(from, text))
        return false;
    const int fd = ::open(to.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
        return false;
    size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n <= 0)
            break;
        done += static_cast<size_t>(n);
    }
    const bool synced = ::fsync(fd) == 0;
    return ::close(fd) == 0 && synced && done == text.size();
}

// One HotKey of type "one" whose list (with placeholders, after making the folder the text
// names) creates the text file; then its press.
bool press(const std::string &from, bool placeholders, const std::function<void()> &start)
{
    AcceptingHotKeyObj system;
    const NoCharsLayout layout;
    QRLHotKeyActions::TActionServices services;
    services.Sleep = [](int32_t) {};
    QRLHotKeyActions::THotKeyActionsObj engine(system, layout, services);
    engine.AutoSaveAfterUpdate = false;
    engine.errorBox = [](const std::string &, const std::string &) { std::_Exit(2); };
    const int32_t hotKey = engine.AddHotKey(2, 0x41, "Huge", true, QRLHotKeyActions::hktOne, "");
    engine.AddActionList(hotKey, "List", true);
    auto &actions = engine.HotKeys[static_cast<size_t>(hotKey)].ActionLists[0].Actions;
    const std::string out = (kFolder / "out").string();
    if (placeholders)
        actions.push_back({QRLHotKeyActions::atCreateDir, out + " > made", true, 1});
    QRLHotKeyActions::THotKeyActionRec action{QRLHotKeyActions::atCreateTextFile, {}, true, 1};
    // The text is read straight into the action, as loading it from its HotKey file leaves
    // it: once in memory.
    if (!readWhole(from, action.Param, out + " > ours.txt > "))
        return false;
    actions.push_back(std::move(action));
    start();
    engine.HotKeyPressed(&system, engine.HotKeys[static_cast<size_t>(hotKey)].ID);
    return engine.LastRunErrorCount == 0 && fs::file_size(out + "/ours.txt") > 0;
}

void report(benchmark::State &state, const Measured &m)
{
    if (!m.Ok)
        state.SkipWithError("the run failed");
    state.SetIterationTime(m.Seconds);
    state.counters["peak_MB"] = m.PeakMB;
}

void BM_Press(benchmark::State &state, int64_t megabytes, bool placeholders)
{
    writeText(megabytes, placeholders);
    for (auto _ : state) {
        fs::remove_all(kFolder / "out");
        fs::create_directories(kFolder / "out");
        report(state, inChild([&](const std::function<void()> &start) {
                   return press(textFile(megabytes, placeholders), placeholders, start);
               }));
    }
    state.counters["text_MB"] = static_cast<double>(megabytes);
}

void BM_ReadWriteSync(benchmark::State &state, int64_t megabytes)
{
    writeText(megabytes, false);
    for (auto _ : state) {
        fs::remove_all(kFolder / "out");
        fs::create_directories(kFolder / "out");
        report(state, inChild([&](const std::function<void()> &start) {
                   start();
                   return copyAndSync(textFile(megabytes, false),
                                      (kFolder / "out/peer.txt").string());
               }));
    }
    state.counters["text_MB"] = static_cast<double>(megabytes);
}

} // namespace

int main(int argc, char **argv)
{
    fs::create_directories(kFolder);
    for (const int64_t mb : {20, 200}) {
        const std::string size = "/" + std::to_string(mb);
        benchmark::RegisterBenchmark(("press" + size).c_str(), BM_Press, mb, false)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("press_placeholders" + size).c_str(), BM_Press, mb, true)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("read_write_sync" + size).c_str(), BM_ReadWriteSync, mb)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond);
    }
    RatioReporter reporter;
    RunRepeatedInterleaved(argc, argv, 3, reporter);

    std::printf("\n");
    for (const int64_t mb : {20, 200}) {
        const std::string size = "/" + std::to_string(mb);
        std::map<std::string, double> peer, ours;
        double peerMs = 0, oursMs = 0;
        if (!reporter.TimeOf("read_write_sync" + size, peerMs, &peer, "manual_time"))
            continue;
        for (const char *name : {"press", "press_placeholders"})
            if (reporter.TimeOf(name + size, oursMs, &ours, "manual_time"))
                std::printf("%s %d MB: %.0f ms, peak %.0f MB; read, write and sync %.0f ms, peak "
                            "%.0f MB: time ratio %.2f, memory ratio %.2f\n",
                            name, static_cast<int>(mb), oursMs, ours["peak_MB"], peerMs,
                            peer["peak_MB"], oursMs / peerMs, ours["peak_MB"] / peer["peak_MB"]);
    }
    return 0;
}
