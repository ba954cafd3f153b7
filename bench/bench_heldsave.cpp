// A change held because another program keeps its HotKey file open for writing, beside many
// processes that each hold many open files, tried again as the program's timer does: once a
// second for 10 s. The longest try is how long the window stands still: it should not grow with
// the processes around, and the wait should cost next to no processor time and no read of the
// file. The last rows also save the change once the writer is gone, onto a 1M-section file, and
// then the same change made with nothing in the way: the held save should cost no more.
// With the writers named aside, as the program has it, the first hold does not wait for the walk
// that names them: told_ms is when its box comes.
#include "docs/QRLTextFiles.h"
#include "engine/KeptText.h"
#include "engine/QRLHotKeyActions.h"
#include "HotKeyBench.h"
#include "platform/posix/ProcFileWriters.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

namespace {

using namespace zarnic;
using namespace zarnic::QRLHotKeyActions;
namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int kFilesPerProcess = 100;
constexpr int kTicks = 10;

// Child processes that do something and then sleep until the object ends them.
class Children
{
public:
    Children() { (void)!::pipe2(m_ready, O_CLOEXEC); }
    ~Children()
    {
        for (const pid_t pid : m_pids)
            endOne(pid);
        ::close(m_ready[0]);
        ::close(m_ready[1]);
    }
    // Returns once the child has done `setUp`.
    pid_t start(const std::function<void()> &setUp)
    {
        const pid_t pid = ::fork();
        if (pid == 0) {
            setUp();
            const char done = 1;
            (void)!::write(m_ready[1], &done, 1);
            for (;;)
                ::pause();
        }
        char done = 0;
        if (pid > 0 && ::read(m_ready[0], &done, 1) == 1)
            m_pids.push_back(pid);
        return pid;
    }
    void end(pid_t pid)
    {
        endOne(pid);
        std::erase(m_pids, pid);
    }

private:
    static void endOne(pid_t pid)
    {
        ::kill(pid, SIGKILL);
        ::waitpid(pid, nullptr, 0);
    }
    int m_ready[2] = {-1, -1};
    std::vector<pid_t> m_pids;
};

// About `sections` sections: HotKeys on letters and F-keys, each with lists of three actions.
void writeHotKeyFile(const std::string &file, int64_t sections)
{
    std::vector<std::string> tokens;
    for (const char *modifier : {"CTRL-", "ALT-", "SHIFT-", "CTRLALT-", "CTRLSHIFT-"}) {
        for (char c = 'A'; c <= 'Z'; ++c)
            tokens.push_back(std::string(modifier) + c);
        for (int f = 1; f <= 12; ++f)
            tokens.push_back(std::string(modifier) + "F" + std::to_string(f));
    }
    const int64_t listsPerHotKey =
        std::max<int64_t>(sections / static_cast<int64_t>(tokens.size()), 1);
    std::string text;
    text.reserve(static_cast<size_t>(sections) * 120);
    for (size_t h = 0; h < tokens.size(); ++h) {
        text += "[" + tokens[h] + "]\r\nname=HotKey " + std::to_string(h) +
                "\r\nactive=1\r\ntype=multiple\r\n";
        for (int64_t l = 1; l < listsPerHotKey; ++l)
            text += "[" + tokens[h] + "|AL" + std::to_string(l) + "]\r\nname=List " +
                    std::to_string(l) + "\r\nactions|0=OPEN_FILEORDIR|A|/home/user/notes" +
                    std::to_string(l) + ".txt\r\nactions|1=WAIT|A|" + std::to_string(l) + "\r\n";
    }
    std::ofstream(file, std::ios::binary) << text;
    // Written long ago: only the writer keeps the change out.
    fs::last_write_time(file, fs::file_time_type::clock::now() - std::chrono::hours(1));
}

double cpuSeconds()
{
    timespec now{};
    ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

double msSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// The event loop the writers' names come back through.
void ensureEventLoop()
{
    static int argc = 1;
    static char name[] = "bench_heldsave";
    static char *argv[] = {name, nullptr};
    static const QCoreApplication app(argc, argv);
}

// Args: the processes around, each with kFilesPerProcess descriptors open; the file's sections;
// 1: the writers are named aside.
void BM_HeldChangeBesideProcesses(benchmark::State &state)
{
    const int processes = static_cast<int>(state.range(0));
    const int64_t sections = state.range(1);
    const bool aside = state.range(2) != 0;
    ensureEventLoop();
    std::string pattern = (fs::temp_directory_path() / "zarnic-bench-held-XXXXXX").string();
    const std::string folder = ::mkdtemp(pattern.data());
    const std::string file = folder + "/hotkeys.hk";
    writeHotKeyFile(file, sections);
    for (auto _ : state) {
        // The crowd first: forked from a small process.
        Children children;
        for (int p = 0; p < processes; ++p)
            children.start([] {
                for (int f = 0; f < kFilesPerProcess; ++f)
                    ::open("/dev/null", O_RDONLY);
            });
        bench::AcceptingHotKeyObj system;
        const bench::NoCharsLayout layout;
        int walks = 0, reads = 0, boxes = 0;
        TActionServices services;
        services.FileWriters = [&walks](const std::string &name) {
            ++walks;
            return ProcFileWriters(name);
        };
        services.OpenForWriting = FileOpenForWriting;
        THotKeyActionsObj engine(system, layout, services);
        engine.errorBox = [&boxes](const std::string &, const std::string &) { ++boxes; };
        engine.SetHotKeyStorageLocations({folder});
        engine.LoadFromStorageLocations();
        engine.AutoSaveAfterUpdate = true;
        engine.NameWritersAside = aside;
        engine.HeldChangesFolder = folder + "/held";
        engine.readHotKeyFileText = [&reads](const std::string &name) {
            ++reads;
            return ReadTextFile(name, 65001, 0, 0);
        };
        const pid_t writer = children.start([&file] { ::open(file.c_str(), O_WRONLY | O_APPEND); });
        const THotKeyRec hotKey = engine.HotKeys.front();
        auto started = Clock::now();
        engine.UpdateHotKey(0, hotKey.VKMod, hotKey.VKKey, hotKey.Name + " 2", hotKey.Active,
                            hotKey.HotKeyType, "");
        const double holdMs = msSince(started);
        while (boxes == 0 && msSince(started) < 30000)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 10);
        const double toldMs = msSince(started);
        if (!engine.ChangesHeld() || boxes != 1) {
            state.SkipWithError("the change was not held, or not told");
            break;
        }
        const int walksAtHold = walks, readsAtHold = reads;
        // As the program's one-second timer: a try that runs long delays the next tick.
        double longestMs = 0;
        const double cpuBefore = cpuSeconds();
        auto tick = Clock::now();
        for (int t = 0; t < kTicks; ++t) {
            tick = std::max(tick + std::chrono::seconds(1), Clock::now());
            std::this_thread::sleep_until(tick);
            started = Clock::now();
            engine.RetryHeldChanges();
            longestMs = std::max(longestMs, msSince(started));
        }
        state.counters["wait_cpu_ms"] = (cpuSeconds() - cpuBefore) * 1000;
        state.counters["hold_ms"] = holdMs;
        state.counters["told_ms"] = toldMs;
        state.counters["longest_retry_ms"] = longestMs;
        state.counters["walks_at_hold"] = walksAtHold;
        state.counters["walks_in_wait"] = walks - walksAtHold;
        state.counters["reads_in_wait"] = reads - readsAtHold;
        if (sections >= 1'000'000) {
            children.end(writer);
            started = Clock::now();
            double cpuAt = cpuSeconds();
            engine.SaveHeldChanges();
            state.counters["save_ms"] = msSince(started);
            state.counters["save_cpu_ms"] = (cpuSeconds() - cpuAt) * 1000;
            if (engine.ChangesHeld()) {
                state.SkipWithError("the change was not saved once the writer was gone");
                break;
            }
            // The same change made with nothing in the way: a held save should cost no more.
            started = Clock::now();
            cpuAt = cpuSeconds();
            engine.UpdateHotKey(0, hotKey.VKMod, hotKey.VKKey, hotKey.Name + " 3", hotKey.Active,
                                hotKey.HotKeyType, "");
            state.counters["own_save_ms"] = msSince(started);
            state.counters["own_save_cpu_ms"] = (cpuSeconds() - cpuAt) * 1000;
        }
    }
    fs::remove_all(folder);
}
BENCHMARK(BM_HeldChangeBesideProcesses)
    ->ArgNames({"processes", "sections", "aside"})
    ->Args({0, 1000, 0})
    ->Args({1000, 1000, 0})
    ->Args({1000, 1000, 1})
    ->Args({1000, 1'000'000, 0})
    ->Args({0, 1'000'000, 1})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();


// The tokens of writeHotKeyFile, a section of each in turn.
std::vector<std::string> rowTokens()
{
    std::vector<std::string> tokens;
    for (const char *modifier : {"CTRL-", "ALT-", "SHIFT-", "CTRLALT-", "CTRLSHIFT-"}) {
        for (char c = 'A'; c <= 'Z'; ++c)
            tokens.push_back(std::string(modifier) + c);
        for (int f = 1; f <= 12; ++f)
            tokens.push_back(std::string(modifier) + "F" + std::to_string(f));
    }
    return tokens;
}

std::string readAll(const std::string &file)
{
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// A start that finds a kept change deleting every one of `sections` HotKey sections of its file
// (a section per HotKey, the combinations taken again and again): the time of the take-up, with
// the save that follows it; or, with the file away, the time until the text of the box that
// names the waiting change is ready.
void BM_TakeUpHeldDeletions(benchmark::State &state)
{
    const int64_t sections = state.range(0);
    const bool away = state.range(1) != 0;
    std::string pattern = (fs::temp_directory_path() / "zarnic-bench-takeup-XXXXXX").string();
    const std::string folder = ::mkdtemp(pattern.data());
    const std::string store = folder + "/store", held = folder + "/held";
    const std::string file = store + "/hotkeys.hk";
    const std::vector<std::string> tokens = rowTokens();
    for (auto _ : state) {
        state.PauseTiming();
        fs::remove_all(store);
        fs::remove_all(held);
        fs::create_directories(store);
        std::string text;
        for (int64_t s = 0; s < sections; ++s)
            text += "[" + tokens[static_cast<size_t>(s) % tokens.size()] + "]\r\nname=HotKey " +
                    std::to_string(s) + "\r\nactive=0\r\ntype=multiple\r\n";
        std::ofstream(file, std::ios::binary) << text;
        fs::last_write_time(file, fs::file_time_type::clock::now() - std::chrono::hours(1));
        bench::AcceptingHotKeyObj system;
        const bench::NoCharsLayout layout;
        std::string keptText;
        {
            // A run whose deletion is held: the file is away meanwhile.
            THotKeyActionsObj run(system, layout);
            run.errorBox = [](const std::string &, const std::string &) {};
            run.SetHotKeyStorageLocations({store});
            run.LoadFromStorageLocations();
            run.AutoSaveAfterUpdate = true;
            run.HeldChangesFolder = held;
            fs::rename(file, file + ".away");
            run.DeleteHotKey(0);
            fs::rename(file + ".away", file);
            if (!run.ChangesHeld() || !fs::is_directory(held)) {
                state.SkipWithError("the deletion was not held");
                break;
            }
            std::vector<std::string> lines;
            for (int64_t s = 0; s < sections; ++s) {
                const THotKeyRec &hotKey =
                    run.HotKeys[static_cast<size_t>(s) % std::min(tokens.size(), run.HotKeys.size())];
                const int64_t combination =
                    (static_cast<int64_t>(static_cast<uint32_t>(hotKey.VKMod)) << 32) |
                    static_cast<uint32_t>(hotKey.VKKey);
                lines.push_back(std::to_string(s + 1) + "," + std::to_string(combination) + "," +
                                std::to_string(s / static_cast<int64_t>(tokens.size())) +
                                ",0,0,HotKey " + std::to_string(s));
            }
            // The kept file with its deletion made one of every section.
            for (const auto &entry : fs::directory_iterator(held)) {
                const std::string kept = readAll(entry.path().string());
                std::string head;
                if (!UnsealKeptText(kept, head)) {
                    state.SkipWithError("the kept change is not whole");
                    break;
                }
                head = head.substr(0, head.find("deleted|0="));
                for (size_t l = 0; l < lines.size(); ++l)
                    head += "deleted|" + std::to_string(l) + "=" + lines[l] + "\r\n";
                keptText = head;
                std::ofstream(entry.path(), std::ios::binary | std::ios::trunc)
                    << SealKeptText(keptText);
            }
        }
        if (away)
            fs::rename(file, file + ".away");
        THotKeyActionsObj next(system, layout);
        size_t boxLines = 0;
        next.errorBox = [&](const std::string &, const std::string &text) {
            boxLines += static_cast<size_t>(std::count(text.begin(), text.end(), '\n')) + 1;
        };
        next.SetHotKeyStorageLocations({store});
        next.LoadFromStorageLocations();
        next.AutoSaveAfterUpdate = true;
        next.HeldChangesFolder = held;
        state.ResumeTiming();
        const auto started = Clock::now();
        next.TakeUpHeldChanges();
        state.counters["takeup_ms"] = msSince(started);
        state.counters["left_in_file"] = static_cast<double>(readAll(file).size());
        state.counters["box_lines"] = static_cast<double>(boxLines);
    }
    fs::remove_all(folder);
}
BENCHMARK(BM_TakeUpHeldDeletions)
    ->ArgNames({"deletions", "fileaway"})
    ->Args({10'000, 0})
    ->Args({100'000, 0})
    ->Args({100'000, 1})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// A start with a combination holders file of `lines` lines, all naming the one HotKey file of
// the storage folder; 1: by absolute path, as earlier runs wrote it.
void BM_CombinationHoldersAtStart(benchmark::State &state)
{
    const int64_t lines = state.range(0);
    const bool absolute = state.range(1) != 0;
    std::string pattern = (fs::temp_directory_path() / "zarnic-bench-holders-XXXXXX").string();
    const std::string folder = ::mkdtemp(pattern.data());
    const std::string store = folder + "/store", holders = folder + "/combinationholders.txt";
    fs::create_directories(store);
    writeHotKeyFile(store + "/hotkeys.hk", 200);
    std::string text;
    for (int64_t l = 0; l < lines; ++l)
        text += std::to_string(l + 1) + "\t" +
                (absolute ? store + "/hotkeys.hk" : std::string("store\thotkeys.hk")) + "\n";
    std::ofstream(holders, std::ios::binary) << text;
    for (auto _ : state) {
        bench::AcceptingHotKeyObj system;
        const bench::NoCharsLayout layout;
        THotKeyActionsObj engine(system, layout);
        engine.SetHotKeyStorageLocations({store});
        engine.CombinationHoldersFile = holders;
        const auto started = Clock::now();
        engine.LoadFromStorageLocations();
        state.counters["load_ms"] = msSince(started);
        state.PauseTiming();
        std::ofstream(holders, std::ios::binary | std::ios::trunc) << text;
        state.ResumeTiming();
    }
    fs::remove_all(folder);
}
BENCHMARK(BM_CombinationHoldersAtStart)
    ->ArgNames({"lines", "absolute"})
    ->Args({1'000'000, 1})
    ->Args({1'000'000, 0})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

} // namespace

BENCHMARK_MAIN();
