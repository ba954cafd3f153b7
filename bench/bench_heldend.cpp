// An end heard at a start with many kept changes waiting for HotKey files that are gone (a
// storage folder on a drive not mounted at login): the person chose to be asked about each, and
// the end (a logout, a signal) comes while the first of them is asked, as a question box of the
// program hears it. From the end to the start's take-up done and the held changes saved, as the
// program's end does: it should take well under a second however many changes wait, ask nothing
// more, and write no kept copy again. end_ms is that time, questions the run-time question boxes
// opened, rewritten the kept copies whose inode or time changed.
#include "base/ProgramEnd.h"
#include "engine/KeptText.h"
#include "engine/QRLHotKeyActions.h"
#include "framework/SaveDialog.h"
#include "HotKeyBench.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDialog>
#include <QTimer>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using namespace zarnic;
using namespace zarnic::QRLHotKeyActions;
namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// A kept rename for each of `count` HotKey files in a folder that is not there.
void writeWaitingCopies(const std::string &held, const std::string &gone, int64_t count)
{
    fs::create_directories(held);
    for (int64_t n = 0; n < count; ++n) {
        const std::string text = "[held]\r\nfile=" + gone + "/hotkeys" + std::to_string(n) +
                                 ".znhk\r\nexists=1\r\nsize=50\r\nmtime=1\r\nbyteshash=1\r\n"
                                 "fromread=1\r\nbackup=0\r\n[CTRL-C]\r\nname=Charlie renamed " +
                                 std::to_string(n) + "\r\nactive=0\r\ntype=multiple\r\n";
        std::ofstream(held + "/w" + std::to_string(n) + ".txt", std::ios::binary)
            << SealKeptText(text);
    }
}

std::map<std::string, std::string> stamps(const std::string &held)
{
    std::map<std::string, std::string> all;
    for (const auto &entry : fs::directory_iterator(held)) {
        struct stat st
        {
        };
        ::stat(entry.path().c_str(), &st);
        all[entry.path().string()] = std::to_string(st.st_ino) + "@" +
                                     std::to_string(st.st_mtim.tv_sec) + "." +
                                     std::to_string(st.st_mtim.tv_nsec);
    }
    return all;
}

struct EndResult
{
    double endMs = -1;
    double questions = 0;
    double rewritten = 0;
    double left = 0;
};

// In a child of its own: an end once asked for stays asked for.
EndResult endInChild(const std::string &folder, int64_t count)
{
    int out[2];
    if (::pipe(out) != 0)
        return {};
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(out[0]);
        int argc = 1;
        char name[] = "bench";
        char *argv[] = {name, nullptr};
        QApplication app(argc, argv);
        // The question boxes are shown as to a person at the screen.
        SetPersonPresentCheck([] { return true; });
        const std::string held = folder + "/heldchanges", store = folder + "/store";
        fs::create_directories(store);
        writeWaitingCopies(held, folder + "/gone", count);
        const auto before = stamps(held);
        bench::AcceptingHotKeyObj system;
        const bench::NoCharsLayout layout;
        THotKeyActionsObj engine(system, layout);
        engine.errorBox = [](const std::string &, const std::string &) {};
        engine.letGoAllQuestion = [](const std::string &, const std::string &, const std::string &,
                                     const std::string &, const std::string &) {
            return THotKeyActionsObj::TLetGoAnswer::OneByOne;
        };
        engine.SetFileExtensionHotKeys("znhk");
        engine.SetHotKeyStorageLocations({store});
        engine.LoadFromStorageLocations();
        engine.AutoSaveAfterUpdate = true;
        engine.HeldChangesFolder = held;
        EndResult result;
        struct Opened : QObject
        {
            double *count;
            bool eventFilter(QObject *watched, QEvent *event) override
            {
                if (event->type() == QEvent::Show && qobject_cast<QDialog *>(watched))
                    ++*count;
                return false;
            }
        } opened;
        opened.count = &result.questions;
        app.installEventFilter(&opened);
        Clock::time_point ended;
        // Heard in the first box's loop, as the program's signal handler is.
        QTimer::singleShot(0, [&ended] {
            ended = Clock::now();
            RequestProgramEnd();
            QCoreApplication::exit(0);
        });
        engine.TakeUpHeldChanges();
        engine.SaveHeldChanges();
        result.endMs = std::chrono::duration<double, std::milli>(Clock::now() - ended).count();
        const auto after = stamps(held);
        result.left = static_cast<double>(after.size());
        for (const auto &[path, stamp] : before)
            if (const auto now = after.find(path); now != after.end() && now->second != stamp)
                ++result.rewritten;
        [[maybe_unused]] const ssize_t n = ::write(out[1], &result, sizeof result);
        ::_exit(0);
    }
    ::close(out[1]);
    EndResult result;
    const bool got = ::read(out[0], &result, sizeof result) == static_cast<ssize_t>(sizeof result);
    ::close(out[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    if (!got || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        result.endMs = -1;
    return result;
}

void BM_EndWhileWaitingChangesAreAsked(benchmark::State &state)
{
    std::string pattern = (fs::temp_directory_path() / "zarnic-bench-heldend-XXXXXX").string();
    const std::string folder = ::mkdtemp(pattern.data());
    EndResult result;
    for (auto _ : state) {
        fs::remove_all(folder + "/heldchanges");
        result = endInChild(folder, state.range(0));
        if (result.endMs < 0) {
            state.SkipWithError("the run did not end");
            break;
        }
        state.SetIterationTime(result.endMs / 1000);
    }
    state.counters["end_ms"] = result.endMs;
    state.counters["questions"] = result.questions;
    state.counters["rewritten"] = result.rewritten;
    state.counters["kept_left"] = result.left;
    fs::remove_all(folder);
}
BENCHMARK(BM_EndWhileWaitingChangesAreAsked)
    ->ArgNames({"waiting"})
    ->Arg(500)
    ->Arg(5'000)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
