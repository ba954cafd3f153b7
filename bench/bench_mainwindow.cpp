// The main window with a HotKey whose one action holds 200 MB on a single line, against the
// same 200 MB spread over a million ordinary action lines: activating the window and selecting
// that HotKey should cost about the same for both (the first at most twice the second). And
// from the load to the window shown with a HotKey named with 40 MB on one line, against one
// named in a few words: within about 10 times the short name's time plus a plain read.
#include "app/ProgramTexts.h"
#include "app/u_prog.h"
#include "engine/KeyCombinationTexts.h"
#include "engine/QRLHotKeyActions.h"
#include "engine/QRLHotKeyActionsSpr.h"
#include "HotKeyBench.h"
#include "lang/SprResGlobal.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include <QApplication>
#include <QListWidget>

#include <unistd.h>

namespace {

using namespace zarnic;

using bench::AcceptingHotKeyObj;
using bench::NoCharsLayout;

constexpr size_t kTotalBytes = 200'000'000;
// A path with a placeholder, as a parameter often is.
const std::string kPiece = "/home/user/some folder/report 2024.txt > %TARGETDIR% ";

// HotKey 0 holds one small action; HotKey 1 holds 200 MB of parameter text, on one line or
// on lines of about 200 bytes.
void writeHotKeyFile(const std::string &AFile, bool AOneLine)
{
    const NoCharsLayout layout;
    std::ofstream out(AFile, std::ios::binary);
    const std::string small = GetHotKeyToken(layout, 2, 0x41);
    const std::string big = GetHotKeyToken(layout, 2, 0x42);
    out << "[" << small << "]\r\nname=Small\r\nactive=1\r\ntype=multiple\r\n";
    out << "[" << small << "|AL1]\r\nname=List\r\nactive=1\r\n";
    out << "actions|0=OPEN_FILEORDIR|A|/home/user/notes.txt\r\n";
    out << "[" << big << "]\r\nname=Big\r\nactive=1\r\ntype=multiple\r\n";
    out << "[" << big << "|AL1]\r\nname=List\r\nactive=1\r\n";
    const size_t perLine = AOneLine ? kTotalBytes : 4 * kPiece.size();
    std::string line;
    while (line.size() < perLine)
        line += kPiece;
    line.resize(perLine);
    for (size_t written = 0, i = 0; written < kTotalBytes; written += perLine, ++i)
        out << "actions|" << i << "=OPEN_FILEORDIR|A|" << line << "\r\n";
}

class Window;
// One main window at a time, loaded with the file of the kind asked for; gone before the
// application object.
std::unique_ptr<Window> g_window;

class Window
{
public:
    static Window &get(bool AOneLine)
    {
        if (!g_window || g_window->m_oneLine != AOneLine) {
            g_window.reset();
            g_window = std::make_unique<Window>(AOneLine);
        }
        return *g_window;
    }

    explicit Window(bool AOneLine) : m_oneLine(AOneLine)
    {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "zarnic-bench-XXXXXX").string();
        m_folder = mkdtemp(pattern.data());
        writeHotKeyFile(m_folder + "/hotkeys.znhk", AOneLine);
        m_prog = std::make_unique<Tprog>(m_system, m_layout, QRLHotKeyActions::TActionServices{});
        m_prog->SetLanguage(0);
        m_prog->HotKeyActions().SetHotKeyStorageLocations({m_folder});
        m_prog->HotKeyActions().LoadFromStorageLocations();
        m_prog->FillHotKeyList();
        m_prog->RefreshView();
        m_prog->resize(1070, 640);
        m_prog->show();
        m_other.resize(200, 100);
        m_other.show();
        select(1);
        m_prog->lb_hotkeylist->setFocus();
        settle();
    }
    ~Window()
    {
        m_prog.reset();
        std::filesystem::remove_all(m_folder);
    }

    void select(int ARow)
    {
        m_prog->lb_hotkeylist->setCurrentRow(ARow);
        settle();
    }
    void activate(QWidget *AWindow)
    {
        AWindow->activateWindow();
        while (QApplication::activeWindow() != AWindow)
            QApplication::processEvents();
        settle();
    }
    // The events of the step, then its painting at once instead of at the next frame.
    void settle()
    {
        QApplication::processEvents();
        m_prog->repaint();
    }

    QWidget *prog() { return m_prog.get(); }
    QWidget *other() { return &m_other; }

private:
    bool m_oneLine;
    std::string m_folder;
    AcceptingHotKeyObj m_system;
    NoCharsLayout m_layout;
    QWidget m_other;
    std::unique_ptr<Tprog> m_prog;
};

// The main window comes back to the front while the big HotKey is selected.
void BM_ActivateWindow(benchmark::State &AState)
{
    Window &window = Window::get(AState.range(0) != 0);
    for (auto _ : AState) {
        window.activate(window.other());
        const auto start = std::chrono::steady_clock::now();
        window.activate(window.prog());
        AState.SetIterationTime(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
}

// The user selects the big HotKey in the HotKey list.
void BM_SelectHotKey(benchmark::State &AState)
{
    Window &window = Window::get(AState.range(0) != 0);
    for (auto _ : AState) {
        window.select(0);
        const auto start = std::chrono::steady_clock::now();
        window.select(1);
        AState.SetIterationTime(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
}

// The HotKeys loaded, listed and the window shown and painted, with the big HotKey selected.
void BM_LoadAndShowHugeName(benchmark::State &AState)
{
    g_window.reset();
    std::string pattern = (std::filesystem::temp_directory_path() / "zarnic-bench-XXXXXX").string();
    const std::string folder = mkdtemp(pattern.data());
    {
        const std::string words = "The quick brown fox jumps over the lazy dog ";
        std::string name;
        while (name.size() < static_cast<size_t>(AState.range(0) ? 40'000'000 : 40))
            name += words;
        std::ofstream(folder + "/hotkeys.znhk", std::ios::binary)
            << "[CTRL-N]\r\nname=" << name << "\r\nactive=1\r\ntype=multiple\r\n"
            << "[CTRL-N|AL1]\r\nname=List\r\nactions|0=WAIT|A|1\r\n";
    }
    for (auto _ : AState) {
        const auto start = std::chrono::steady_clock::now();
        AcceptingHotKeyObj system;
        NoCharsLayout layout;
        Tprog prog(system, layout, QRLHotKeyActions::TActionServices{});
        prog.SetLanguage(0);
        prog.HotKeyActions().SetHotKeyStorageLocations({folder});
        prog.HotKeyActions().LoadFromStorageLocations();
        prog.FillHotKeyList();
        prog.RefreshView();
        prog.resize(1070, 640);
        prog.show();
        prog.lb_hotkeylist->setCurrentRow(0);
        QApplication::processEvents();
        prog.repaint();
        AState.SetIterationTime(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    std::filesystem::remove_all(folder);
}

// Argument 1: one line of 200 MB; 0: the same bytes on a million lines.
void settings(benchmark::internal::Benchmark *ABench)
{
    ABench->ArgName("one_line")->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);
}
BENCHMARK(BM_ActivateWindow)->Arg(0)->Apply(settings);
BENCHMARK(BM_SelectHotKey)->Arg(0)->Apply(settings);
BENCHMARK(BM_ActivateWindow)->Arg(1)->Apply(settings);
BENCHMARK(BM_SelectHotKey)->Arg(1)->Apply(settings);
// Argument 1: a name of 40 MB; 0: of 40 bytes.
BENCHMARK(BM_LoadAndShowHugeName)
    ->ArgName("huge_name")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(2);

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    LanguageChangeCallback = AppendProgramTexts;
    SetLanguage(0);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    g_window.reset();
    benchmark::Shutdown();
    return 0;
}
