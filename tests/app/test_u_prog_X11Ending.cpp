#include "engine/KeptText.h"
#include "framework/QRLInstanceManager.h"
#include "platform/x11/X11KeyboardInput.h"

#include "../common/PrivateXvfb.h"
#include "../common/SilentServer.h"
#include "../common/WaitUntil.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <QFileInfo>
#include <QProcess>

#include <fcntl.h>
#include <unistd.h>

// X11 headers last: their macros clash with the others.
#include "X11ProgramDesktop.h"

namespace zarnic {
namespace {

namespace fs = std::filesystem;
using testing::WaitUntil;

constexpr uint16_t kVkShift = 0x10, kVkControl = 0x11, kVkF6 = 0x75;
constexpr int32_t kModCtrlShift = 2 | 4;

// How an end reaches the program: a signal, two in a row, or the X server going away.
enum class EndRoad { term, hangUp, twoTerms, xServer };

class X11ProgramEnding : public testing::X11ProgramRun
{
protected:
    void SetUp() override
    {
        X11ProgramRun::SetUp();
        out = home + "/out";
        fs::create_directories(out);
    }

    static void writeList(const std::string &path, const std::vector<std::string> &actions)
    {
        std::ofstream file(path, std::ios::binary);
        file << "[List]\r\nname=Case\r\nactive=1\r\n";
        for (size_t i = 0; i < actions.size(); ++i)
            file << "actions|" << i << "=" << actions[i] << "\r\n";
    }

    static std::string contentOf(const std::string &path)
    {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    bool waitForListener()
    {
        const std::string socket = home + "/run/" + InstanceSocketName("ZN");
        return WaitUntil([&] { return fs::exists(socket); });
    }

    // The program, running its HotKeys and listening to later starts.
    QProcess *startListening(const QStringList &arguments = {})
    {
        QProcess *program = start(arguments);
        return waitForListener() ? program : nullptr;
    }

    // The "one" HotKey CTRL+SHIFT+F6 writes out/note.txt once this points it there.
    std::string redirectNote()
    {
        const std::string file = home + "/data/Morvane/Zarnic/hotkeys.znhk";
        std::string text = contentOf(file);
        const std::string demo = "/tmp/zarnic-demo";
        text.replace(text.find(demo), demo.size(), out);
        std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
        return out + "/note.txt";
    }

    // Once the program holds the HotKey (the server refuses its grab to us), presses it.
    static bool pressCtrlShiftF6()
    {
        testing::X11GrabProbe grabs;
        if (!grabs.ok() || !WaitUntil([&] { return grabs.isHeld(kModCtrlShift, kVkF6); }))
            return false;
        TX11KeyboardInput keys;
        for (uint16_t key : {kVkControl, kVkShift, kVkF6})
            keys.SendKeyInput(0, key);
        for (uint16_t key : {kVkF6, kVkShift, kVkControl})
            keys.SendKeyInput(2, key);
        return true;
    }

    // A list file whose only list, in its first bytes, writes out/<token>, followed by gigabytes
    // of nothing (a sparse file takes no room on the disk).
    std::string hugeListFile(const std::string &token, uintmax_t size = uintmax_t{2} << 30)
    {
        const std::string file = home + "/" + token + ".znal";
        writeList(file, {"CREATE_TEXTFILE|A-FEO|" + out + " > " + token + " > ran"});
        fs::resize_file(file, size);
        return file;
    }

    // How far the program has read the file, through the descriptor it holds open on it; -1
    // while it holds none.
    static int64_t readPosition(const QProcess *program, const std::string &file)
    {
        const std::string proc = "/proc/" + std::to_string(program->processId());
        std::error_code error;
        for (fs::directory_iterator it(proc + "/fd", error), end; !error && it != end;
             it.increment(error)) {
            std::error_code linkError;
            if (fs::read_symlink(it->path(), linkError) != file)
                continue;
            std::ifstream info(proc + "/fdinfo/" + it->path().filename().string());
            std::string key;
            int64_t position = -1;
            if (info >> key >> position && key == "pos:")
                return position;
        }
        return -1;
    }

    // The entries of a folder whose names hold the text.
    static std::vector<std::string> entriesWith(const std::string &folder, const std::string &text)
    {
        std::vector<std::string> found;
        std::error_code error;
        for (fs::directory_iterator it(folder, error), end; !error && it != end;
             it.increment(error))
            if (it->path().filename().string().find(text) != std::string::npos)
                found.push_back(it->path().filename().string());
        return found;
    }

    // Sends the signal and waits for the end: true when the program ended by itself, as a quit.
    static bool endsAsAQuit(QProcess *program, int signal)
    {
        ::kill(static_cast<pid_t>(program->processId()), signal);
        return WaitUntil([&] { return program->state() == QProcess::NotRunning; }) &&
               program->exitStatus() == QProcess::NormalExit && program->exitCode() == 0;
    }

    // A list that writes out/before, waits a minute, then writes out/after.
    std::string busyList(const std::string &name)
    {
        const std::string file = home + "/" + name + ".znal";
        writeList(file, {"CREATE_TEXTFILE|A-FEO|" + out + " > before > ran", "WAIT|A|60000",
                         "CREATE_TEXTFILE|A-FEO|" + out + " > after > ran"});
        return file;
    }

    // A file of three lists: the first writes out/before, waits a minute, then writes out/after;
    // the other two write out/second and out/third.
    std::string threeLists(const std::string &name)
    {
        const std::string file = home + "/" + name + ".znal";
        std::ofstream(file, std::ios::binary)
            << "[List1]\r\nname=First\r\nactive=1\r\n"
            << "actions|0=CREATE_TEXTFILE|A-FEO|" << out << " > before > ran\r\n"
            << "actions|1=WAIT|A|60000\r\n"
            << "actions|2=CREATE_TEXTFILE|A-FEO|" << out << " > after > ran\r\n"
            << "[List2]\r\nname=Second\r\nactive=1\r\n"
            << "actions|0=CREATE_TEXTFILE|A-FEO|" << out << " > second > ran\r\n"
            << "[List3]\r\nname=Third\r\nactive=1\r\n"
            << "actions|0=CREATE_TEXTFILE|A-FEO|" << out << " > third > ran\r\n";
        return file;
    }

    // The state letter of a process in /proc ('T' when stopped).
    static char stateOf(pid_t pid)
    {
        std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
        std::string line;
        std::getline(stat, line);
        const size_t close = line.rfind(')');
        return close != std::string::npos && close + 2 < line.size() ? line[close + 2] : '?';
    }

    static void endBy(QProcess *program, EndRoad road, testing::PrivateXvfb &display)
    {
        const auto pid = static_cast<pid_t>(program->processId());
        switch (road) {
        case EndRoad::term:
            ::kill(pid, SIGTERM);
            break;
        case EndRoad::hangUp:
            ::kill(pid, SIGHUP);
            break;
        case EndRoad::twoTerms:
            ::kill(pid, SIGTERM);
            ::usleep(30000);
            ::kill(pid, SIGTERM);
            break;
        case EndRoad::xServer:
            display.Stop();
            break;
        }
    }

    std::string settingsFile() const { return home + "/config/Morvane/Zarnic/start.zns"; }

    void saveSettingsAutomatically() const
    {
        fs::create_directories(fs::path(settingsFile()).parent_path());
        std::ofstream(settingsFile(), std::ios::binary | std::ios::trunc)
            << "[settings]\r\nautosave=1\r\n";
    }

    bool settingsSaved() const
    {
        return contentOf(settingsFile()).find("[windowsize]") != std::string::npos;
    }

    std::string out;
};

// A list file with its list at the start and then 2 GiB of nothing: its list and the one handed
// over right after it run within seconds, and a HotKey pressed meanwhile runs too.
TEST_F(X11ProgramEnding, AHugeListFileHandedOverKeepsTheProgramAnswering)
{
    const std::string note = redirectNote();
    ASSERT_NE(startListening(), nullptr);
    const std::string huge = hugeListFile("huge");
    writeList(home + "/probe.znal", {"CREATE_TEXTFILE|A-FEO|" + out + " > probe > ran"});
    QProcess *handingOver = start({QString::fromStdString(huge)});
    ASSERT_TRUE(WaitUntil([&] { return handingOver->state() == QProcess::NotRunning; }));
    start({QString::fromStdString(home + "/probe.znal")});
    ASSERT_TRUE(pressCtrlShiftF6());
    // The press and the probe run after the huge file's list, whose read takes long on a busy
    // machine.
    EXPECT_TRUE(WaitUntil([&] { return fs::exists(out + "/huge"); }, 3 * testing::kReadyTimeoutMs))
        << "the huge file's list";
    EXPECT_TRUE(WaitUntil([&] { return fs::exists(note); })) << "a HotKey pressed meanwhile";
    EXPECT_TRUE(WaitUntil([&] { return fs::exists(out + "/probe"); }));
}

// A quit asked for while a list file of a terabyte is read, which whole would take many minutes:
// the read stops where it is and the program ends at once, without running the file's list and
// without calling the file unusable: it is named as what does not run, and the status says the
// program was ended.
TEST_F(X11ProgramEnding, ASignalDuringTheReadOfAHugeListFileEndsTheProgramAtOnce)
{
    const std::string huge = hugeListFile("huge", uintmax_t{1} << 40);
    QProcess *program = start({QString::fromStdString(huge)}, {}, testing::ProgramUnderTest(),
                              QProcess::SeparateChannels);
    // Past the look at the file's start: the read that gives the lists to run.
    ASSERT_TRUE(WaitUntil([&] { return readPosition(program, huge) > (int64_t{64} << 20); },
                          3 * testing::kReadyTimeoutMs));
    ::kill(static_cast<pid_t>(program->processId()), SIGTERM);
    ASSERT_TRUE(WaitUntil([&] { return program->state() == QProcess::NotRunning; }))
        << "still reading at " << readPosition(program, huge);
    EXPECT_EQ(program->exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program->exitCode(), 128 + SIGTERM);
    EXPECT_FALSE(fs::exists(out + "/huge"));
    const std::string errors = program->readAllStandardError().toStdString();
    EXPECT_NE(errors.find("what it was started with does not run:\n  " + huge + "\n"),
              std::string::npos)
        << errors;
    EXPECT_EQ(errors.find("Zarnic: the action-list file"), std::string::npos) << errors;
}

// The same file handed over by a later start, which was told it is taken: the signal during its
// read names it on standard error, as it will not run.
TEST_F(X11ProgramEnding, ASignalDuringTheReadOfAHandedOverListFileNamesIt)
{
    const std::string huge = hugeListFile("huge", uintmax_t{1} << 40);
    QProcess *program = start({}, {}, testing::ProgramUnderTest(), QProcess::SeparateChannels);
    ASSERT_TRUE(waitForListener());
    QProcess *later = start({QString::fromStdString(huge)});
    ASSERT_TRUE(WaitUntil([&] { return later->state() == QProcess::NotRunning; }));
    ASSERT_EQ(later->exitCode(), 0) << "confirmed";
    ASSERT_TRUE(WaitUntil([&] { return readPosition(program, huge) > (int64_t{64} << 20); },
                          3 * testing::kReadyTimeoutMs));
    ::kill(static_cast<pid_t>(program->processId()), SIGTERM);
    ASSERT_TRUE(WaitUntil([&] { return program->state() == QProcess::NotRunning; }));
    EXPECT_FALSE(fs::exists(out + "/huge"));
    const std::string errors = program->readAllStandardError().toStdString();
    EXPECT_NE(errors.find("does not run:\n  " + huge), std::string::npos) << errors;
}

// A first start reads the file while it answers: HotKeys pressed meanwhile run. How far the
// read has come by then depends on the machine, so only what runs is checked, not when.
TEST_F(X11ProgramEnding, AFirstStartGivenAHugeListFileAnswersAtOnce)
{
    const std::string note = redirectNote();
    ASSERT_NE(startListening({QString::fromStdString(hugeListFile("huge"))}), nullptr);
    // A press that comes before the program holds its HotKeys is pressed again. A press during
    // the read runs after the file's list, which on a busy machine takes long.
    for (int press = 0; press < 2; ++press) {
        fs::remove(note);
        ASSERT_TRUE(WaitUntil(
            [&] { return pressCtrlShiftF6() && WaitUntil([&] { return fs::exists(note); }, 1000); },
            3 * testing::kReadyTimeoutMs))
            << "press " << press;
    }
    // A list handed over meanwhile runs after the file's, not beside it.
    writeList(home + "/probe.znal", {"CREATE_TEXTFILE|A-FEO|" + out + " > probe > ran"});
    start({QString::fromStdString(home + "/probe.znal")});
    ASSERT_TRUE(WaitUntil([&] { return fs::exists(out + "/probe"); }));
    EXPECT_TRUE(fs::exists(out + "/huge"));
    EXPECT_TRUE(WaitUntil([&] { return fs::exists(out + "/huge"); }));
}

// A desktop ending the session sends SIGTERM; a terminal SIGINT or SIGHUP. Each ends the running
// program as a quit does, which saves the settings when they are saved automatically. The
// program runs once the list file of its start has run.
TEST_F(X11ProgramEnding, ASignalSavesTheSettingsAsAQuit)
{
    const std::string settings = home + "/config/Morvane/Zarnic/start.zns";
    for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
        SCOPED_TRACE(signal);
        fs::create_directories(fs::path(settings).parent_path());
        std::ofstream(settings, std::ios::binary | std::ios::trunc)
            << "[settings]\r\nautosave=1\r\n";
        const std::string ran = "ran" + std::to_string(signal);
        writeList(home + "/" + ran + ".znal",
                  {"CREATE_TEXTFILE|A-FEO|" + out + " > " + ran + " > ran"});
        QProcess *program = startListening({QString::fromStdString(home + "/" + ran + ".znal")});
        ASSERT_NE(program, nullptr);
        ASSERT_TRUE(WaitUntil([&] { return fs::exists(out + "/" + ran); }));
        EXPECT_TRUE(endsAsAQuit(program, signal));
        EXPECT_NE(contentOf(settings).find("[windowsize]"), std::string::npos)
            << contentOf(settings);
    }
}

// Where an end meets a start: while the X display is asked (a server that takes the connection
// and never answers), before the toolkit exists; in the pause "-wait750" asks for before the
// instance check, where no event comes through; or while a box of the start stands before the
// main window (a HotKey file that begins with a line that is no header).
enum class StartMoment { askingTheDisplay, pauseBeforeTheCheck, boxOfTheStart };

struct StartEndRow
{
    const char *tag;
    StartMoment moment;
    int signal;
};

class X11StartEnding : public X11ProgramEnding, public ::testing::WithParamInterface<StartEndRow>
{
protected:
    // Whether a connection to the local port stands: the program is asking the display there.
    static bool connectedTo(uint16_t port)
    {
        std::ifstream table("/proc/net/tcp");
        std::string line;
        std::getline(table, line);
        char wanted[8];
        std::snprintf(wanted, sizeof wanted, ":%04X", port);
        while (std::getline(table, line)) {
            std::istringstream fields(line);
            std::string slot, local, remote, state;
            if (fields >> slot >> local >> remote >> state && remote.ends_with(wanted) &&
                state == "01")
                return true;
        }
        return false;
    }

    // Whether the process's main thread sleeps (clock_nanosleep).
    static bool sleeping(pid_t pid)
    {
        std::ifstream call("/proc/" + std::to_string(pid) + "/syscall");
        long number = -1;
        return call >> number && number == 230;
    }
};

// An end heard at any moment of a start: each of the start's own list files runs or is named as
// not run, and the status says the program was ended, as a shell says it of a program the signal
// ended. Settings saved automatically are saved once they were loaded, as at a quit.
TEST_P(X11StartEnding, EachListFileOfTheStartRunsOrIsNamedAndTheStatusSaysItWasEnded)
{
    const StartEndRow &row = GetParam();
    QStringList files;
    for (const char *name : {"a", "b"}) {
        const std::string file = home + "/" + name + ".znal";
        writeList(file, {"CREATE_TEXTFILE|A-FEO|" + out + " > " + name + " > ran"});
        files << QString::fromStdString(file);
    }
    std::unique_ptr<testing::SilentServer> silent;
    QProcess *program = nullptr;
    if (row.moment == StartMoment::askingTheDisplay) {
        std::string name;
        silent = testing::SilentX11Display(name);
        ASSERT_TRUE(silent);
        environment.insert("DISPLAY", QString::fromStdString(name));
        program = start(files, {}, testing::ProgramUnderTest(), QProcess::SeparateChannels);
        ASSERT_TRUE(WaitUntil([&] { return connectedTo(silent->port()); }));
    } else if (row.moment == StartMoment::pauseBeforeTheCheck) {
        program = start(QStringList(files) << "-wait750", {}, testing::ProgramUnderTest(),
                        QProcess::SeparateChannels);
        ASSERT_TRUE(WaitUntil([&] { return sleeping(static_cast<pid_t>(program->processId())); }));
    } else {
        saveSettingsAutomatically();
        std::ofstream(home + "/data/Morvane/Zarnic/broken.znhk", std::ios::binary)
            << "[CTRL-F9]\r\nname=Mine\r\n[CTRL-F9] ; no header\r\n";
        desktop.emplace();
        ASSERT_TRUE(desktop->ok()) << "needs openbox";
        program = start(files, {}, testing::ProgramUnderTest(), QProcess::SeparateChannels);
        ASSERT_TRUE(WaitUntil([&] { return desktop->shows("Error"); }));
    }
    ::kill(static_cast<pid_t>(program->processId()), row.signal);
    ASSERT_TRUE(WaitUntil([&] { return program->state() == QProcess::NotRunning; }));
    EXPECT_EQ(program->exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program->exitCode(), 128 + row.signal);
    const std::string errors = program->readAllStandardError().toStdString();
    for (const QString &file : files) {
        const std::string name = QFileInfo(file).baseName().toStdString();
        EXPECT_TRUE(fs::exists(out + "/" + name) ||
                    errors.find("  " + file.toStdString() + "\n") != std::string::npos)
            << name << ": " << errors;
    }
    if (row.moment == StartMoment::boxOfTheStart) {
        EXPECT_TRUE(settingsSaved()) << contentOf(settingsFile());
    }
    // Heard at once, not once the display's time to answer is out.
    if (row.moment == StartMoment::askingTheDisplay) {
        EXPECT_EQ(errors.find("does not answer"), std::string::npos) << errors;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Moments, X11StartEnding,
    ::testing::Values(StartEndRow{"displayTerm", StartMoment::askingTheDisplay, SIGTERM},
                      StartEndRow{"displayInt", StartMoment::askingTheDisplay, SIGINT},
                      StartEndRow{"pauseHangUp", StartMoment::pauseBeforeTheCheck, SIGHUP},
                      StartEndRow{"boxTerm", StartMoment::boxOfTheStart, SIGTERM}),
    [](const auto &info) { return std::string(info.param.tag); });

// A WAIT of a list, in a batch run as in the running program, ends with the program: nothing
// after it runs, and the batch run fails.
TEST_F(X11ProgramEnding, ASignalEndsAWait)
{
    for (const bool batch : {true, false}) {
        SCOPED_TRACE(batch ? "batch run" : "running program");
        fs::remove(out + "/before");
        QStringList arguments = {QString::fromStdString(busyList("busy"))};
        if (batch)
            arguments.prepend("-batch");
        QProcess *program = start(arguments);
        ASSERT_TRUE(WaitUntil([&] { return fs::exists(out + "/before"); }));
        // Well inside the WAIT, not between two actions.
        std::this_thread::sleep_for(std::chrono::seconds(1));
        ::kill(static_cast<pid_t>(program->processId()), SIGTERM);
        ASSERT_TRUE(WaitUntil([&] { return program->state() == QProcess::NotRunning; }));
        EXPECT_EQ(program->exitStatus(), QProcess::NormalExit);
        if (batch) {
            EXPECT_NE(program->exitCode(), 0);
        }
        EXPECT_FALSE(fs::exists(out + "/after"));
    }
}

// SIGTERM while a large file is copied stops the copy: neither its hidden temporary file nor a
// piece of the copy stays.
TEST_F(X11ProgramEnding, ASignalDuringACopyLeavesNoTemporaryFile)
{
    const std::string source = home + "/big.bin";
    std::ofstream(source, std::ios::binary).close();
    fs::resize_file(source, uintmax_t{16} << 30);
    fs::create_directories(out + "/target");
    writeList(home + "/copy.znal", {"COPY_FILEORDIR|A-FEO|" + source + " > " + out + "/target"});
    QProcess *program = startListening({QString::fromStdString(home + "/copy.znal")});
    ASSERT_NE(program, nullptr);
    ASSERT_TRUE(WaitUntil([&] { return !entriesWith(out + "/target", ".tmp").empty(); }));
    EXPECT_TRUE(endsAsAQuit(program, SIGTERM));
    EXPECT_TRUE(entriesWith(out + "/target", "big.bin").empty());
}

// SIGTERM while a download waits for a server that never answers ends it and takes its part
// file away.
TEST_F(X11ProgramEnding, ASignalDuringADownloadLeavesNoPartFile)
{
    testing::SilentServer server;
    ASSERT_TRUE(server.ok());
    const std::string url = "http://127.0.0.1:" + std::to_string(server.port()) + "/file.bin";
    writeList(home + "/download.znal", {"DOWNLOAD_URL|A-FEO|" + url + " > " + out});
    QProcess *program = startListening({QString::fromStdString(home + "/download.znal")});
    ASSERT_NE(program, nullptr);
    ASSERT_TRUE(WaitUntil([&] { return !entriesWith(out, ".part").empty(); }));
    EXPECT_TRUE(endsAsAQuit(program, SIGTERM));
    EXPECT_TRUE(entriesWith(out, "file.bin").empty());
}

// Two SIGTERMs in a row: the second ends the program at once, yet the part file of a download
// goes, and the settings are saved when they are saved automatically (a save that takes its
// time leaves the download the time to go by itself).
TEST_F(X11ProgramEnding, TwoSignalsInARowLeaveNoPartFileAndSaveTheSettings)
{
    testing::SilentServer server;
    ASSERT_TRUE(server.ok());
    const std::string url = "http://127.0.0.1:" + std::to_string(server.port()) + "/file.bin";
    writeList(home + "/download.znal", {"DOWNLOAD_URL|A-FEO|" + url + " > " + out});
    const std::string socket = home + "/run/" + InstanceSocketName("ZN");
    for (const bool autosave : {false, true}) {
        SCOPED_TRACE(autosave ? "settings saved" : "settings not saved");
        if (autosave)
            saveSettingsAutomatically();
        fs::remove(socket);
        QProcess *program = startListening({QString::fromStdString(home + "/download.znal")});
        ASSERT_NE(program, nullptr);
        ASSERT_TRUE(WaitUntil([&] { return !entriesWith(out, ".part").empty(); }));
        const auto pid = static_cast<pid_t>(program->processId());
        ::kill(pid, SIGTERM);
        ::usleep(30000);
        ::kill(pid, SIGTERM);
        ASSERT_TRUE(WaitUntil([&] { return program->state() == QProcess::NotRunning; }));
        EXPECT_TRUE(entriesWith(out, "file.bin").empty());
        if (autosave) {
            EXPECT_TRUE(settingsSaved()) << contentOf(settingsFile());
        }
    }
}

// Two signals in a row during a batch run's copy: no settings save is under way for the second
// to wait for, and it ends the run at once, leaving nothing of the copy.
TEST_F(X11ProgramEnding, TwoSignalsDuringABatchCopyEndItAtOnce)
{
    const std::string source = home + "/big.bin";
    std::ofstream(source, std::ios::binary).close();
    fs::resize_file(source, uintmax_t{16} << 30);
    fs::create_directories(out + "/target");
    writeList(home + "/copy.znal", {"COPY_FILEORDIR|A-FEO|" + source + " > " + out + "/target"});
    // How soon a batch run ends by itself after the first signal varies: a few runs.
    for (int run = 0; run < 5; ++run) {
        SCOPED_TRACE(run);
        QProcess *program = start({"-batch", QString::fromStdString(home + "/copy.znal")});
        ASSERT_TRUE(WaitUntil([&] { return !entriesWith(out + "/target", ".tmp").empty(); }));
        // Well into the copy.
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        const auto pid = static_cast<pid_t>(program->processId());
        ::kill(pid, SIGTERM);
        ::usleep(30000);
        ::kill(pid, SIGTERM);
        const auto second = std::chrono::steady_clock::now();
        ASSERT_TRUE(WaitUntil([&] { return program->state() == QProcess::NotRunning; }));
        // Far more than the end takes; a wait for a save that never comes took 1.5 s.
        EXPECT_LT(std::chrono::steady_clock::now() - second, std::chrono::seconds(1));
        EXPECT_NE(program->exitCode(), 0);
        EXPECT_TRUE(entriesWith(out + "/target", "big.bin").empty());
    }
}

// A list a later start handed over and had confirmed, waiting behind a busy list, is named on
// standard error when a signal ends the program before it ran, whatever road the busy list came
// by: the first start's own argument, a batch run's, or another later start's.
TEST_F(X11ProgramEnding, AListHandedOverBeforeASignalIsNamedWhenItDoesNotRun)
{
    enum class Road { ownArgument, batchRun, handedOver };
    const std::string socket = home + "/run/" + InstanceSocketName("ZN");
    const std::string busy = busyList("busy");
    const std::string handed = home + "/handed.znal";
    writeList(handed, {"CREATE_TEXTFILE|A-FEO|" + out + " > handed > ran"});
    for (const Road road : {Road::ownArgument, Road::batchRun, Road::handedOver})
        for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
            SCOPED_TRACE(std::to_string(static_cast<int>(road)) + " signal " +
                         std::to_string(signal));
            fs::remove(socket);
            fs::remove(out + "/before");
            fs::remove(out + "/handed");
            QStringList arguments;
            if (road != Road::handedOver)
                arguments << QString::fromStdString(busy);
            if (road == Road::batchRun)
                arguments.prepend("-batch");
            QProcess *program =
                start(arguments, {}, testing::ProgramUnderTest(), QProcess::SeparateChannels);
            ASSERT_TRUE(waitForListener());
            if (road == Road::handedOver) {
                QProcess *first = start({QString::fromStdString(busy)});
                ASSERT_TRUE(WaitUntil([&] { return first->state() == QProcess::NotRunning; }));
                ASSERT_EQ(first->exitCode(), 0) << "confirmed";
            }
            ASSERT_TRUE(WaitUntil([&] { return fs::exists(out + "/before"); }));
            QProcess *later = start({QString::fromStdString(handed)});
            ASSERT_TRUE(WaitUntil([&] { return later->state() == QProcess::NotRunning; }));
            ASSERT_EQ(later->exitCode(), 0) << "confirmed";
            ::kill(static_cast<pid_t>(program->processId()), signal);
            ASSERT_TRUE(WaitUntil([&] { return program->state() == QProcess::NotRunning; }));
            const std::string errors = program->readAllStandardError().toStdString();
            EXPECT_TRUE(fs::exists(out + "/handed") || errors.find(handed) != std::string::npos)
                << errors;
            EXPECT_FALSE(fs::exists(out + "/after"));
        }
}

// A file of three lists, handed over by a later start that is told it is taken or given to the
// first start with another file behind it; the end comes during the first list's WAIT, by each
// road: what has not begun, the other two lists and the file behind, is named with its file
// under what gave it, the running list is not, and nothing runs on.
TEST_F(X11ProgramEnding, EveryListThatHasNotBegunIsNamedAtAnEnd)
{
    const std::string socket = home + "/run/" + InstanceSocketName("ZN");
    const std::string multi = threeLists("multi");
    const std::string behind = home + "/behind.znal";
    writeList(behind, {"CREATE_TEXTFILE|A-FEO|" + out + " > behind > ran"});
    for (const bool handedOver : {true, false})
        for (const EndRoad road :
             {EndRoad::term, EndRoad::hangUp, EndRoad::twoTerms, EndRoad::xServer}) {
            SCOPED_TRACE(std::string(handedOver ? "handed over" : "own arguments") + ", road " +
                         std::to_string(static_cast<int>(road)));
            testing::PrivateXvfb display("800x600");
            ASSERT_FALSE(display.display().isEmpty()) << "Xvfb did not start";
            environment.insert("DISPLAY", display.display());
            fs::remove(socket);
            for (const char *name : {"/before", "/after", "/second", "/third", "/behind"})
                fs::remove(out + name);
            const QStringList files = {QString::fromStdString(multi),
                                       QString::fromStdString(behind)};
            QProcess *program = start(handedOver ? QStringList() : files, {},
                                      testing::ProgramUnderTest(), QProcess::SeparateChannels);
            ASSERT_TRUE(waitForListener());
            if (handedOver) {
                QProcess *later = start(files);
                ASSERT_TRUE(WaitUntil([&] { return later->state() == QProcess::NotRunning; }));
                ASSERT_EQ(later->exitCode(), 0) << "confirmed";
            }
            ASSERT_TRUE(WaitUntil([&] { return fs::exists(out + "/before"); }));
            endBy(program, road, display);
            ASSERT_TRUE(WaitUntil([&] { return program->state() == QProcess::NotRunning; }));
            const std::string errors = program->readAllStandardError().toStdString();
            const std::string header = handedOver ? "what later starts handed over does not run:"
                                                  : "what it was started with does not run:";
            EXPECT_NE(errors.find(header + "\n  " + multi + " (list 2 of 3: Second)\n  " + multi +
                                  " (list 3 of 3: Third)\n  " + behind + "\n"),
                      std::string::npos)
                << errors;
            EXPECT_EQ(errors.find("list 1 of 3"), std::string::npos) << errors;
            for (const char *name : {"/after", "/second", "/third", "/behind"})
                EXPECT_FALSE(fs::exists(out + name)) << name;
            // What the program was started with was dropped: the status says it was ended.
            if (!handedOver && (road == EndRoad::term || road == EndRoad::hangUp)) {
                EXPECT_EQ(program->exitStatus(), QProcess::NormalExit);
                EXPECT_EQ(program->exitCode(), road == EndRoad::term ? 128 + SIGTERM
                                                                     : 128 + SIGHUP);
            }
        }
}

// Two signals that come together, before the end's work began on the GUI thread: the second
// one's own thread ends the program, and names on its way the lists confirmed to a later start.
// Held stopped while both arrive, so that the second one usually finds the end not begun.
TEST_F(X11ProgramEnding, TwoSignalsTogetherNameTheListsConfirmedToALaterStart)
{
    const std::string socket = home + "/run/" + InstanceSocketName("ZN");
    const std::string multi = threeLists("multi");
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        fs::remove(socket);
        fs::remove(out + "/before");
        QProcess *program = start({}, {}, testing::ProgramUnderTest(), QProcess::SeparateChannels);
        ASSERT_TRUE(waitForListener());
        QProcess *later = start({QString::fromStdString(multi)});
        ASSERT_TRUE(WaitUntil([&] { return later->state() == QProcess::NotRunning; }));
        ASSERT_EQ(later->exitCode(), 0) << "confirmed";
        ASSERT_TRUE(WaitUntil([&] { return fs::exists(out + "/before"); }));
        const auto pid = static_cast<pid_t>(program->processId());
        ::kill(pid, SIGSTOP);
        ASSERT_TRUE(WaitUntil([&] { return stateOf(pid) == 'T'; }));
        ::kill(pid, SIGTERM);
        ::kill(pid, SIGHUP);
        ::kill(pid, SIGCONT);
        ASSERT_TRUE(WaitUntil([&] { return program->state() == QProcess::NotRunning; }));
        const std::string errors = program->readAllStandardError().toStdString();
        EXPECT_NE(errors.find("  " + multi + " (list 3 of 3: Third)\n"), std::string::npos)
            << errors;
        EXPECT_FALSE(fs::exists(out + "/third"));
    }
}

// A start whose X display is gone, or that has none, or whose platform Qt could start on none,
// says so in one plain line and ends with status 1, without Qt's abort and its advice to
// reinstall the program. A batch run held to the X platform names the display it was started
// with, not the one it let go.
TEST_F(X11ProgramEnding, AStartWithoutAReachableDisplaySaysSoAndEndsWithAStatus)
{
    QString gone;
    {
        testing::PrivateXvfb display("800x600");
        ASSERT_FALSE(display.display().isEmpty()) << "Xvfb did not start";
        gone = display.display();
    }
    std::string silent;
    const auto silentServer = testing::SilentX11Display(silent);
    ASSERT_TRUE(silentServer);
    const QString live = environment.value("DISPLAY");
    ASSERT_FALSE(live.isEmpty());
    environment.remove("WAYLAND_DISPLAY");
    environment.remove("XDG_SESSION_TYPE");
    const std::string goneSaid = "no X server listens at the X display " + gone.toStdString() + ";";
    struct Case
    {
        const char *tag;
        std::optional<QString> display; // none: unset
        QStringList arguments;
        QString platform;
        std::string said;
    };
    const Case cases[] = {
        {"gone", gone, {}, {}, goneSaid},
        {"empty", "", {}, {}, "no X display is set (DISPLAY is empty);"},
        {"unset", std::nullopt, {}, {}, "no X display is set (DISPLAY is unset);"},
        {"batchHeldToX", gone, {"-batch"}, "xcb", goneSaid},
        {"dashDisplayNamesNothing", live, {"-display", ":4999"}, {},
         "no X server listens at the X display :4999 (named by -display);"},
        {"dashDisplaySilent", live, {"--display", QString::fromStdString(silent)}, {},
         "takes the connection and does not answer;"},
        {"noSuchScreen", live + ".99", {}, {},
         "names screen 99, which does not exist on that display (it has 1 screen);"},
        {"hugeDisplay", QString(100000, '4'), {}, {}, "4444...\" is no X display name;"},
        // Wayland fails here: the plugin or the compositor is missing.
        {"wayland", std::nullopt, {}, "wayland", ""},
        {"waylandThenX", std::nullopt, {}, "wayland;xcb",
         "and no X display is set (DISPLAY is unset);"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.tag);
        if (c.display)
            environment.insert("DISPLAY", *c.display);
        else
            environment.remove("DISPLAY");
        if (c.platform.isEmpty())
            environment.remove("QT_QPA_PLATFORM");
        else
            environment.insert("QT_QPA_PLATFORM", c.platform);
        QProcess *program =
            start(c.arguments, {}, testing::ProgramUnderTest(), QProcess::SeparateChannels);
        ASSERT_TRUE(WaitUntil([&] { return program->state() == QProcess::NotRunning; }));
        EXPECT_EQ(program->exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(program->exitCode(), 1);
        const std::string errors = program->readAllStandardError().toStdString();
        EXPECT_NE(errors.find(c.said + " the program needs an X11 session to run.\n"),
                  std::string::npos)
            << errors;
        EXPECT_LT(errors.size(), 400u) << errors.substr(0, 400);
        EXPECT_EQ(errors.find("Reinstalling"), std::string::npos) << errors.substr(0, 400);
    }
}

// Where Qt would start, the program starts: a display named by Qt's own option, whose HotKeys
// it then holds as well, and Qt's double-dash spelling of its platform option.
TEST_F(X11ProgramEnding, AStartOnTheDisplayQtUsesRuns)
{
    const QString live = environment.value("DISPLAY");
    ASSERT_FALSE(live.isEmpty());
    struct Case
    {
        const char *tag;
        std::optional<QString> display;
        QStringList arguments;
        bool holdsHotKeys;
    };
    const Case cases[] = {
        {"emptyDisplayDashDisplay", "", {"-display", live}, true},
        {"doubleDashPlatform", std::nullopt, {"--platform", "offscreen"}, false},
    };
    const std::string socket = home + "/run/" + InstanceSocketName("ZN");
    for (const Case &c : cases) {
        SCOPED_TRACE(c.tag);
        fs::remove(socket);
        if (c.display)
            environment.insert("DISPLAY", *c.display);
        else
            environment.remove("DISPLAY");
        QProcess *program = startListening(c.arguments);
        ASSERT_NE(program, nullptr);
        if (c.holdsHotKeys) {
            testing::X11GrabProbe grabs;
            ASSERT_TRUE(grabs.ok());
            EXPECT_TRUE(WaitUntil([&] { return grabs.isHeld(kModCtrlShift, kVkF6); }));
        }
        program->terminate();
        ASSERT_TRUE(WaitUntil([&] { return program->state() == QProcess::NotRunning; }));
        EXPECT_EQ(program->exitStatus(), QProcess::NormalExit);
    }
}

// Started with the signal ignored (nohup, a shell's trap), the program keeps ignoring it.
TEST_F(X11ProgramEnding, ASignalIgnoredAtTheStartStaysIgnored)
{
    const QString program = testing::ProgramUnderTest();
    const std::string socket = home + "/run/" + InstanceSocketName("ZN");
    struct Case
    {
        int signal;
        QString starter;
        QStringList arguments;
    };
    const Case cases[] = {
        {SIGHUP, "nohup", {program}},
        {SIGINT, "sh", {"-c", "trap '' INT; exec \"$0\"", program}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.signal);
        fs::remove(socket);
        QProcess *started = start(c.arguments, {}, c.starter);
        ASSERT_TRUE(waitForListener());
        ::kill(static_cast<pid_t>(started->processId()), c.signal);
        EXPECT_FALSE(WaitUntil([&] { return started->state() == QProcess::NotRunning; }, 2000));
        started->kill();
        started->waitForFinished(testing::kReadyTimeoutMs);
    }
}

// Qt ends the program with exit() when its X server goes away: the settings are saved all the
// same, and a download's part file goes.
TEST_F(X11ProgramEnding, TheEndOfTheXConnectionSavesTheSettingsAndLeavesNoPartFile)
{
    testing::PrivateXvfb display("800x600");
    ASSERT_FALSE(display.display().isEmpty()) << "Xvfb did not start";
    environment.insert("DISPLAY", display.display());
    const std::string settings = home + "/config/Morvane/Zarnic/start.zns";
    fs::create_directories(fs::path(settings).parent_path());
    std::ofstream(settings, std::ios::binary) << "[settings]\r\nautosave=1\r\n";
    testing::SilentServer server;
    ASSERT_TRUE(server.ok());
    const std::string url = "http://127.0.0.1:" + std::to_string(server.port()) + "/file.bin";
    writeList(home + "/download.znal", {"DOWNLOAD_URL|A-FEO|" + url + " > " + out});
    QProcess *program = startListening({QString::fromStdString(home + "/download.znal")});
    ASSERT_NE(program, nullptr);
    ASSERT_TRUE(WaitUntil([&] { return !entriesWith(out, ".part").empty(); }));
    display.Stop();
    ASSERT_TRUE(WaitUntil([&] { return program->state() == QProcess::NotRunning; }));
    EXPECT_EQ(program->exitStatus(), QProcess::NormalExit);
    EXPECT_NE(contentOf(settings).find("[windowsize]"), std::string::npos) << contentOf(settings);
    EXPECT_TRUE(entriesWith(out, "file.bin").empty());
}

// The X server goes away during a copy: the copy stops as at a signal and leaves nothing of
// itself, neither its temporary file nor the copied file.
TEST_F(X11ProgramEnding, TheEndOfTheXConnectionStopsACopy)
{
    testing::PrivateXvfb display("800x600");
    ASSERT_FALSE(display.display().isEmpty()) << "Xvfb did not start";
    environment.insert("DISPLAY", display.display());
    const std::string source = home + "/big.bin";
    std::ofstream(source, std::ios::binary).close();
    fs::resize_file(source, uintmax_t{2} << 30);
    fs::create_directories(out + "/target");
    writeList(home + "/copy.znal", {"COPY_FILEORDIR|A-FEO|" + source + " > " + out + "/target"});
    QProcess *program = startListening({QString::fromStdString(home + "/copy.znal")});
    ASSERT_NE(program, nullptr);
    ASSERT_TRUE(WaitUntil([&] { return !entriesWith(out + "/target", ".tmp").empty(); }));
    display.Stop();
    ASSERT_TRUE(WaitUntil([&] { return program->state() == QProcess::NotRunning; }));
    EXPECT_TRUE(entriesWith(out + "/target", "big.bin").empty());
}

// The X server goes away while a list a later start had confirmed waits behind a busy one: it is
// named on standard error, as at a signal, whatever road the busy list came by.
TEST_F(X11ProgramEnding, TheEndOfTheXConnectionNamesTheListsItDrops)
{
    enum class Road { ownArgument, batchRun, handedOver };
    const std::string socket = home + "/run/" + InstanceSocketName("ZN");
    const std::string busy = busyList("busy");
    const std::string handed = home + "/handed.znal";
    writeList(handed, {"CREATE_TEXTFILE|A-FEO|" + out + " > handed > ran"});
    for (const Road road : {Road::ownArgument, Road::batchRun, Road::handedOver}) {
        SCOPED_TRACE(static_cast<int>(road));
        testing::PrivateXvfb display("800x600");
        ASSERT_FALSE(display.display().isEmpty()) << "Xvfb did not start";
        environment.insert("DISPLAY", display.display());
        fs::remove(socket);
        fs::remove(out + "/before");
        QStringList arguments;
        if (road != Road::handedOver)
            arguments << QString::fromStdString(busy);
        if (road == Road::batchRun)
            arguments.prepend("-batch");
        QProcess *program =
            start(arguments, {}, testing::ProgramUnderTest(), QProcess::SeparateChannels);
        ASSERT_TRUE(waitForListener());
        if (road == Road::handedOver) {
            QProcess *first = start({QString::fromStdString(busy)});
            ASSERT_TRUE(WaitUntil([&] { return first->state() == QProcess::NotRunning; }));
            ASSERT_EQ(first->exitCode(), 0) << "confirmed";
        }
        ASSERT_TRUE(WaitUntil([&] { return fs::exists(out + "/before"); }));
        QProcess *later = start({QString::fromStdString(handed)});
        ASSERT_TRUE(WaitUntil([&] { return later->state() == QProcess::NotRunning; }));
        ASSERT_EQ(later->exitCode(), 0) << "confirmed";
        display.Stop();
        ASSERT_TRUE(WaitUntil([&] { return program->state() == QProcess::NotRunning; }));
        const std::string errors = program->readAllStandardError().toStdString();
        EXPECT_NE(errors.find(handed), std::string::npos) << errors;
        EXPECT_FALSE(fs::exists(out + "/handed"));
    }
}

// A change an earlier run kept for a HotKey file that another program still writes is held
// again at the start; the X server goes away: standard error says it is kept for the next start,
// as at a signal.
TEST_F(X11ProgramEnding, TheEndOfTheXConnectionNamesTheHeldChanges)
{
    testing::PrivateXvfb display("800x600");
    ASSERT_FALSE(display.display().isEmpty()) << "Xvfb did not start";
    environment.insert("DISPLAY", display.display());
    const std::string heldFor = home + "/data/Morvane/Zarnic/mine.znhk";
    fs::create_directories(home + "/data/Morvane/Zarnic");
    const int writer = ::open(heldFor.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
    ASSERT_GE(writer, 0);
    struct Close
    {
        int fd;
        ~Close() { ::close(fd); }
    } closeWriter{writer};
    const std::string folder = home + "/config/Morvane/Zarnic/heldchanges";
    fs::create_directories(folder);
    std::ofstream(folder + "/0000000000000001.txt", std::ios::binary)
        << QRLHotKeyActions::SealKeptText(
               "[held]\r\nfile=" + heldFor + "\r\nexists=0\r\n[CTRL-F9]\r\nname=Mine\r\n" +
               "active=1\r\ntype=one\r\n[CTRL-F9|AL1]\r\nname=Default\r\nactive=1\r\n");
    QProcess *program = start({}, {}, testing::ProgramUnderTest(), QProcess::SeparateChannels);
    ASSERT_TRUE(waitForListener());
    // Held again, and kept under the file's own name.
    ASSERT_TRUE(WaitUntil([&] { return entriesWith(folder, "0000000000000001").empty(); }));
    ASSERT_EQ(entriesWith(folder, ".txt").size(), 1u);
    display.Stop();
    ASSERT_TRUE(WaitUntil([&] { return program->state() == QProcess::NotRunning; }));
    const std::string errors = program->readAllStandardError().toStdString();
    EXPECT_NE(errors.find("kept and saved at the next start:\n\n" + heldFor), std::string::npos)
        << errors;
    EXPECT_EQ(entriesWith(folder, ".txt").size(), 1u);
}

// What a save killed in its middle left in the program's own folders goes at the next start;
// a file of someone else's stays.
TEST_F(X11ProgramEnding, AStartRemovesTheTemporaryFilesOfAKilledSave)
{
    const std::string data = home + "/data/Morvane/Zarnic/";
    const std::string config = home + "/config/Morvane/Zarnic/";
    fs::create_directories(config);
    const std::vector<std::string> left = {data + ".hotkeys.znhk.0123456789ab.tmp",
                                           config + ".start.zns.00ff00ff00ff.tmp"};
    const std::vector<std::string> kept = {data + ".hotkeys.znhk.tmp", data + "notes.tmp",
                                           data + ".hotkeys.znhk.0123456789ab.part"};
    for (const std::string &file : left)
        std::ofstream(file) << "half";
    for (const std::string &file : kept)
        std::ofstream(file) << "mine";
    ASSERT_NE(startListening(), nullptr);
    EXPECT_TRUE(WaitUntil([&] {
        return std::none_of(left.begin(), left.end(),
                            [](const std::string &file) { return fs::exists(file); });
    }));
    for (const std::string &file : kept)
        EXPECT_TRUE(fs::exists(file)) << file;
}

} // namespace
} // namespace zarnic
