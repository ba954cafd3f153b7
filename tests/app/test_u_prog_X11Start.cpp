#include "framework/QRLInstanceManager.h"
#include "../common/PosixInstance.h"
#include "../common/SilentServer.h"
#include "platform/x11/X11HotKeyObj.h"
#include "platform/x11/X11KeyboardInput.h"

#include "../common/WaitUntil.h"
#include "../common/X11GrabProbe.h"
#include "../platform/X11TestLock.h"
#include "../platform/XclipReader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <QClipboard>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QProcess>
#include <QProcessEnvironment>

#include <signal.h>
#include <sys/stat.h>

// X11 headers last: their macros clash with the others.
#include "../common/X11ClipboardManager.h"
#include "X11ProgramDesktop.h"
#include <X11/keysym.h>

namespace zarnic {
namespace {

namespace fs = std::filesystem;
using testing::kReadyTimeoutMs;
using testing::WaitUntil;

// The fixture's HotKeys: CTRL+SHIFT+F5 and F6 are active.
constexpr int32_t kCtrlShift = 2 | 4;
constexpr int32_t kVkF5 = 0x74, kVkF6 = 0x75, kVkF7 = 0x76;

// A start on a busy machine can take seconds; a start that waits out a time-out of its own, or
// never ends, takes longer than this on a quiet one.
constexpr qint64 kPromptStartMs = 10000;

// The bound above, stretched by how much more work than cores the machine has now: a start
// competes with every other runnable process, and a CI host may run many.
qint64 promptStartMs()
{
    double load = 0;
    const double cores = std::max(1u, std::thread::hardware_concurrency());
    if (::getloadavg(&load, 1) != 1)
        load = 0;
    return qint64(double(kPromptStartMs) * std::max(1.0, load / cores));
}

// What a person waits at most for a window to answer while the print system does not.
constexpr qint64 kAnswerMs = 5000;

class X11ProgramStart : public testing::X11ProgramRun
{
protected:
    // Points the program at a print server that takes the connection and never answers, as a
    // hung remote one.
    bool useSilentPrintServer()
    {
        cups.emplace();
        environment.insert("CUPS_SERVER", QStringLiteral("127.0.0.1:%1").arg(cups->port()));
        return cups->ok();
    }

    // The program under openbox against that print server, once it listens.
    bool startWithASilentPrintServer()
    {
        return useSilentPrintServer() && startShown({}) != nullptr && waitForListener();
    }

    // A list file with one list of the given action lines.
    static void writeList(const std::string &path, const std::vector<std::string> &actions)
    {
        std::ofstream file(path, std::ios::binary);
        file << "[List]\r\nname=Case\r\nactive=1\r\n";
        for (size_t i = 0; i < actions.size(); ++i)
            file << "actions|" << i << "=" << actions[i] << "\r\n";
    }

    // busy.znal: a wait (3 s unless given), then the token "token-0" in the folder it gives back.
    std::string busyList(int AWaitMs = 3000)
    {
        const std::string out = home + "/out";
        fs::create_directories(out);
        writeList(home + "/busy.znal", {"WAIT|A|" + std::to_string(AWaitMs),
                                        "CREATE_TEXTFILE|A-FEO|" + out + " > token-0 > waited"});
        return out;
    }

    // A later start with the arguments, until it has ended: true when it handed them over.
    bool handOver(const QStringList &arguments, const std::string &folder = {})
    {
        QProcess *second = start(arguments, folder);
        return WaitUntil([&] { return second->state() == QProcess::NotRunning; }) &&
               second->exitStatus() == QProcess::NormalExit && second->exitCode() == 0;
    }

    static std::string contentOf(const std::string &path)
    {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    // The first instance listens once its socket is there.
    bool waitForListener()
    {
        const std::string socket = home + "/run/" + InstanceSocketName("ZN");
        return WaitUntil([&] { return fs::exists(socket); });
    }

    // The program has registered its HotKeys once the server refuses their grabs to us.
    bool hotKeysHeld(bool held)
    {
        testing::X11GrabProbe grabs;
        return grabs.ok() && WaitUntil([&] {
                   return grabs.isHeld(kCtrlShift, kVkF5) == held &&
                          grabs.isHeld(kCtrlShift, kVkF6) == held;
               });
    }

    // The "one" HotKey CTRL+SHIFT+F6 writes a note; this points it into the test's folder and
    // gives the note's path.
    std::string redirectNote()
    {
        const std::string file = home + "/data/Morvane/Zarnic/hotkeys.znhk";
        std::string text;
        {
            std::ifstream in(file, std::ios::binary);
            text.assign(std::istreambuf_iterator<char>(in), {});
        }
        const std::string demo = "/tmp/zarnic-demo";
        text.replace(text.find(demo), demo.size(), home + "/out");
        std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
        return home + "/out/note.txt";
    }

    static bool fileAppears(const std::string &path)
    {
        return WaitUntil([&] { return fs::exists(path); });
    }

    std::optional<testing::SilentServer> cups;
};

TEST_F(X11ProgramStart, ASecondStartHandsItsArgumentsOverIntactAndEnds)
{
    // This test process is the first instance, through the same manager the program uses.
    const auto firstOwner = testing::posixInstanceManager("ZN");
    TInstanceManager &first = *firstOwner;
    first.Params = {};
    ASSERT_FALSE(first.CheckOtherInstance());
    TStrArray received;
    int notifications = 0;
    first.OnNewInstanceNotification = [&] { ++notifications; };
    first.OnNewInstanceParams = [&](const TStrArray &AParams, bool) { received = AParams; };

    // The later start reads the list before it hands it over.
    writeList(home + "/Ünï ✓ 日本.znal", {"WAIT|A|1"});
    const QStringList arguments{"", QString::fromUtf8("Ünï ✓ 日本.znal"), "x=y", ""};
    QElapsedTimer timer;
    timer.start();
    QProcess *second = start(arguments);
    ASSERT_TRUE(WaitUntil([&] { return second->state() == QProcess::NotRunning; }));
    const qint64 took = timer.elapsed();
    EXPECT_EQ(second->exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second->exitCode(), 0);
    EXPECT_LT(took, promptStartMs());
    EXPECT_TRUE(WaitUntil([&] { return !received.empty(); }));
    EXPECT_EQ(notifications, 1);
    // The name, relative to the later start's working folder, arrives absolute.
    EXPECT_EQ(received, (TStrArray{"", home + "/Ünï ✓ 日本.znal", "x=y", ""}));
}

TEST_F(X11ProgramStart, TheFirstInstanceRunsTheListFileOfASecondStart)
{
    start({});
    ASSERT_TRUE(waitForListener());
    fs::create_directories(home + "/out");
    const std::string listFile = home + "/Ünï ✓.znal";
    {
        std::ofstream file(listFile, std::ios::binary);
        file << "[List1]\r\nname=Make a note\r\nactive=1\r\nactions|0=CREATE_TEXTFILE|A-FEO|"
             << home << "/out > note ✓.txt > from the second start\r\n";
    }

    QElapsedTimer timer;
    timer.start();
    QProcess *second = start({"", QString::fromStdString(listFile)});
    ASSERT_TRUE(second->waitForFinished(kReadyTimeoutMs));
    EXPECT_LT(timer.elapsed(), promptStartMs());
    EXPECT_EQ(second->exitCode(), 0);

    const std::string note = home + "/out/note ✓.txt";
    ASSERT_TRUE(fileAppears(note));
    std::ifstream made(note, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(made)),
                           std::istreambuf_iterator<char>());
    EXPECT_EQ(text, "from the second start");
}

TEST_F(X11ProgramStart, ABatchStartRunsTheFileAndEndsWithoutTouchingTheHotKeys)
{
    fs::create_directories(home + "/out");
    const std::string listFile = home + "/batch.znal";
    {
        std::ofstream file(listFile, std::ios::binary);
        file << "[A]\r\nname=One\r\nactions|0=CREATE_TEXTFILE|A-FEO|" << home
             << "/out > one.txt > 1\r\n[B]\r\nname=Two\r\nactions|0=CREATE_TEXTFILE|A-FEO|" << home
             << "/out > two.txt > 2\r\n";
    }
    const std::string hotKeyFile = home + "/data/Morvane/Zarnic/hotkeys.znhk";
    const auto before = fs::last_write_time(hotKeyFile);
    QProcess *batch = start({"-batch", QString::fromStdString(listFile)});
    ASSERT_TRUE(batch->waitForFinished(kReadyTimeoutMs));
    EXPECT_EQ(batch->exitCode(), 0);
    EXPECT_TRUE(fs::exists(home + "/out/one.txt"));
    EXPECT_TRUE(fs::exists(home + "/out/two.txt"));
    EXPECT_EQ(fs::last_write_time(hotKeyFile), before);
}

// Two exported lists joined with cat: each ACTIONLIST section is a list of its own, run once and
// in document order, in batch mode and handed over alike. The first list reports a file that
// exists, so a second run of it fails; the second renames that file.
TEST_F(X11ProgramStart, TwoJoinedExportsRunBothListsOnceInTheirOrder)
{
    const std::string out = home + "/out";
    const std::string joined = home + "/both.znal";
    const auto exported = [](const std::string &AName, const std::string &AAction) {
        return "[ACTIONLIST]\r\nname=" + AName + "\r\nactive=1\r\nactions|0=" + AAction + "\r\n";
    };
    const auto filesIn = [&out] {
        std::map<std::string, std::string> files;
        for (const auto &entry : fs::directory_iterator(out))
            files.emplace(entry.path().filename().string(), contentOf(entry.path().string()));
        return files;
    };
    for (const bool handedOver : {false, true}) {
        SCOPED_TRACE(handedOver ? "handed over" : "batch");
        fs::remove_all(out);
        fs::create_directories(out);
        std::ofstream(joined, std::ios::binary | std::ios::trunc)
            << exported("A", "CREATE_TEXTFILE|A-FEC|" + out + " > a.txt > from A")
            << exported("B", "RENAME_FILEORDIR|A|" + out + "/a.txt > b.txt");
        if (handedOver) {
            ASSERT_NE(startShown({}), nullptr) << "needs openbox";
            ASSERT_TRUE(waitForListener());
            ASSERT_TRUE(handOver({QString::fromStdString(joined)}));
            EXPECT_TRUE(fileAppears(out + "/b.txt"));
        } else {
            QProcess *batch = start({"-batch", QString::fromStdString(joined)});
            ASSERT_TRUE(batch->waitForFinished(kReadyTimeoutMs));
            EXPECT_EQ(batch->exitCode(), 0);
        }
        EXPECT_EQ(filesIn(), (std::map<std::string, std::string>{{"b.txt", "from A"}}));
    }
}

// The first instance is busy with a list that waits 3 s when the later starts hand theirs over.
class X11HandOverWhileBusy : public X11ProgramStart
{
protected:
    void SetUp() override
    {
        X11ProgramStart::SetUp();
        out = busyList();
        start({});
        ASSERT_TRUE(waitForListener());
        ASSERT_TRUE(handOver({QString::fromStdString(home + "/busy.znal")}));
    }

    // List n passes the token on from n - 1 to n: it only gets through in order.
    QString tokenList(int n)
    {
        const std::string path = home + "/token-" + std::to_string(n) + ".znal";
        writeList(path, {"RENAME_FILEORDIR|A|" + out + "/token-" + std::to_string(n - 1) +
                         " > token-" + std::to_string(n)});
        return QString::fromStdString(path);
    }

    std::string out;
};

TEST_F(X11HandOverWhileBusy, AListHandedOverDuringTheWaitRunsAfterIt)
{
    ASSERT_TRUE(handOver({tokenList(1)}));
    EXPECT_TRUE(fileAppears(out + "/token-1"));
    EXPECT_EQ(contentOf(out + "/token-1"), "waited");
}

TEST_F(X11HandOverWhileBusy, SixHandedOverInARowAllRunInTheirOrder)
{
    for (int n = 1; n <= 6; ++n)
        ASSERT_TRUE(handOver({tokenList(n)})) << n;
    EXPECT_TRUE(fileAppears(out + "/token-6"));
    EXPECT_EQ(contentOf(out + "/token-6"), "waited");
}

TEST_F(X11HandOverWhileBusy, SixHandedOverAtOnceAllRun)
{
    std::vector<QProcess *> seconds;
    for (int n = 1; n <= 6; ++n) {
        const std::string path = home + "/at-" + std::to_string(n) + ".znal";
        writeList(path, {"CREATE_TEXTFILE|A-FEO|" + out + " > at-" + std::to_string(n) +
                         ".txt > " + std::to_string(n)});
        seconds.push_back(start({QString::fromStdString(path)}));
    }
    for (QProcess *second : seconds) {
        ASSERT_TRUE(WaitUntil([&] { return second->state() == QProcess::NotRunning; }));
        EXPECT_EQ(second->exitCode(), 0);
    }
    for (int n = 1; n <= 6; ++n)
        EXPECT_TRUE(fileAppears(out + "/at-" + std::to_string(n) + ".txt")) << n;
    EXPECT_TRUE(fs::exists(out + "/token-0"));
}

// A batch run on the desktop, busy in an 8 s wait, with later starts against it. A later start
// on a loaded machine can take seconds to come: a shorter wait let the batch run end first.
class X11LaterStartsDuringABatchRun : public X11ProgramStart
{
protected:
    void SetUp() override
    {
        X11ProgramStart::SetUp();
        out = busyList(8000);
        batch = start({"-batch", QString::fromStdString(home + "/busy.znal")});
        ASSERT_TRUE(waitForListener());
    }

    // A later start whose standard error the test reads.
    std::string out;
    QProcess *batch = nullptr;
};

TEST_F(X11LaterStartsDuringABatchRun, AListOfAStartWithoutBatchRunsBeforeTheBatchRunEnds)
{
    const std::string list = home + "/second.znal";
    writeList(list, {"RENAME_FILEORDIR|A|" + out + "/token-0 > token-1"});
    ASSERT_TRUE(handOver({QString::fromStdString(list)}));
    ASSERT_TRUE(batch->waitForFinished(kReadyTimeoutMs));
    EXPECT_EQ(batch->exitCode(), 0);
    EXPECT_EQ(contentOf(out + "/token-1"), "waited");
}

TEST_F(X11LaterStartsDuringABatchRun, AMissingListOfAStartWithoutBatchIsRefusedWithItsName)
{
    QProcess *later = start({"typo.znal"}, {}, testing::ProgramUnderTest(), QProcess::SeparateChannels);
    ASSERT_TRUE(later->waitForFinished(kReadyTimeoutMs));
    EXPECT_EQ(later->exitCode(), 2);
    EXPECT_NE(later->readAllStandardError().indexOf("typo.znal"), -1);
    EXPECT_EQ(batch->state(), QProcess::Running);
}

// A batch run shows no window; a plain start says so instead of ending without a word.
TEST_F(X11LaterStartsDuringABatchRun, APlainStartEndsWithAMessageSayingWhyNoWindowCame)
{
    QProcess *plain = startShown({}, QProcess::SeparateChannels);
    ASSERT_NE(plain, nullptr) << "needs openbox";
    ASSERT_TRUE(
        desktop->pressUntil(XK_Escape, [&] { return plain->state() == QProcess::NotRunning; }));
    EXPECT_EQ(plain->exitCode(), 1);
    EXPECT_NE(plain->readAllStandardError().indexOf("batch mode"), -1);
    ASSERT_TRUE(batch->waitForFinished(kReadyTimeoutMs));
    EXPECT_EQ(batch->exitCode(), 0);
}

TEST_F(X11ProgramStart, AListFileGivenToTheFirstStartRunsAfterItsStart)
{
    const std::string out = home + "/out";
    fs::create_directories(out);
    writeList(home + "/own.znal", {"CREATE_TEXTFILE|A-FEO|" + out + " > own.txt > ran"});
    writeList(home + "/own.txt", {"CREATE_TEXTFILE|A-FEO|" + out + " > other.txt > ran"});
    start({"own.znal", "own.txt"});
    ASSERT_TRUE(fileAppears(out + "/own.txt"));
    EXPECT_EQ(contentOf(out + "/own.txt"), "ran");
    EXPECT_FALSE(fs::exists(out + "/other.txt"));
}

// Rounds of the race below; ZARNIC_START_RACE_ROUNDS asks for more than CI runs.
int raceRounds()
{
    const char *rounds = std::getenv("ZARNIC_START_RACE_ROUNDS");
    return rounds && std::atoi(rounds) > 0 ? std::atoi(rounds) : 8;
}

// Later starts hand over while the first is still starting, and its splash screen lets
// queued calls in; a batch run races them all for the lock.
TEST_F(X11ProgramStart, FirstStartsRacedByLaterStartsAndABatchRunLiveAndRunEveryList)
{
    const std::string out = home + "/out";
    fs::create_directories(out);
    const int rounds = raceRounds();
    constexpr int kStarts = 4;
    for (int round = 0; round < rounds; ++round) {
        std::vector<std::string> tokens;
        std::vector<QStringList> arguments;
        for (int n = 0; n < kStarts; ++n) {
            const std::string token = "r" + std::to_string(round) + "-" + std::to_string(n);
            const std::string list = home + "/t" + std::to_string(n) + ".znal";
            std::vector<std::string> actions{"CREATE_TEXTFILE|A-FEO|" + out + " > " + token +
                                             " > x"};
            // Outlasts the splash screen, which closes meanwhile.
            if (n == 1)
                actions.insert(actions.begin(), "WAIT|A|2800");
            writeList(list, actions);
            tokens.push_back(out + "/" + token);
            arguments.push_back(n == kStarts - 1 ? QStringList{"-batch", QString::fromStdString(list)}
                                                 : QStringList{QString::fromStdString(list)});
        }
        std::vector<QProcess *> starts;
        for (const QStringList &argument : arguments)
            starts.push_back(start(argument));
        for (const std::string &token : tokens)
            EXPECT_TRUE(fileAppears(token)) << token;
        for (QProcess *process : starts) {
            if (process->state() == QProcess::NotRunning) {
                EXPECT_EQ(process->exitStatus(), QProcess::NormalExit)
                    << "round " << round << ": " << process->arguments().join(' ').toStdString();
            }
            process->kill();
            process->waitForFinished(kReadyTimeoutMs);
        }
    }
}

// A close while a handed-over list waits: the window goes at once, the program ends once that
// list and the one confirmed behind it have run as written.
TEST_F(X11ProgramStart, ACloseDuringAWaitEndsTheProgramAfterTheListsAsWritten)
{
    const std::string out = home + "/out";
    fs::create_directories(out);
    writeList(home + "/waits.znal", {"CREATE_TEXTFILE|A-FEO|" + out + " > before > 1",
                                     "WAIT|A|8000", "CREATE_TEXTFILE|A-FEO|" + out + " > after > 2"});
    writeList(home + "/behind.znal", {"CREATE_TEXTFILE|A-FEO|" + out + " > behind > 3"});
    QProcess *first = startShown({});
    ASSERT_NE(first, nullptr) << "needs openbox";
    ASSERT_TRUE(waitForListener());
    ASSERT_TRUE(handOver({QString::fromStdString(home + "/waits.znal")}));
    ASSERT_TRUE(fileAppears(out + "/before"));
    ASSERT_TRUE(handOver({QString::fromStdString(home + "/behind.znal")}));
    ASSERT_TRUE(desktop->pressUntil(XK_Escape, [&] { return !desktop->shows("Zarnic"); }));
    ASSERT_TRUE(WaitUntil([&] { return first->state() == QProcess::NotRunning; }, 60000));
    EXPECT_EQ(first->exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(first->exitCode(), 0);
    ASSERT_TRUE(fs::exists(out + "/after"));
    EXPECT_GE(fs::last_write_time(out + "/after") - fs::last_write_time(out + "/before"),
              std::chrono::milliseconds(8000));
    EXPECT_TRUE(fs::exists(out + "/behind"));
}

// The window closed during a list's wait puts the end off; a later start brings it back, and
// the program stays as after a plain start, also long after the list has ended.
TEST_F(X11ProgramStart, ALaterStartDuringAPutOffEndKeepsTheProgramRunning)
{
    const std::string out = home + "/out";
    fs::create_directories(out);
    writeList(home + "/waits.znal", {"CREATE_TEXTFILE|A-FEO|" + out + " > before > 1",
                                     "WAIT|A|8000", "CREATE_TEXTFILE|A-FEO|" + out + " > after > 2"});
    QProcess *first = startShown({});
    ASSERT_NE(first, nullptr) << "needs openbox";
    ASSERT_TRUE(waitForListener());
    ASSERT_TRUE(handOver({QString::fromStdString(home + "/waits.znal")}));
    ASSERT_TRUE(fileAppears(out + "/before"));
    ASSERT_TRUE(desktop->pressUntil(XK_Escape, [&] { return !desktop->shows("Zarnic"); }));
    ASSERT_TRUE(handOver({}));
    ASSERT_TRUE(WaitUntil([&] { return desktop->shows("Zarnic"); }));
    ASSERT_FALSE(fs::exists(out + "/after")) << "the later start came after the list";
    ASSERT_TRUE(fileAppears(out + "/after"));
    // A program still about to end would have ended by now.
    EXPECT_FALSE(WaitUntil([&] { return first->state() == QProcess::NotRunning; }, 10000));
    EXPECT_TRUE(desktop->shows("Zarnic"));
    EXPECT_TRUE(hotKeysHeld(true));
}

// Lists handed over one behind the other; the second's file holds a line the program does not
// know, and its note comes up as the first list ends, after the window was closed. The end
// waits for the person's answer and for the whole list.
TEST_F(X11ProgramStart, ACloseWaitsForAListWhoseFileShowsANote)
{
    const std::string out = home + "/out";
    fs::create_directories(out);
    writeList(home + "/waits.znal",
              {"WAIT|A|6000", "CREATE_TEXTFILE|A-FEO|" + out + " > waited > 0"});
    writeList(home + "/odd.znal",
              {"NO_SUCH_ACTION|A|x", "CREATE_TEXTFILE|A-FEO|" + out + " > before > 1",
               "WAIT|A|1500", "CREATE_TEXTFILE|A-FEO|" + out + " > after > 2"});
    QProcess *first = startShown({});
    ASSERT_NE(first, nullptr) << "needs openbox";
    ASSERT_TRUE(waitForListener());
    ASSERT_TRUE(handOver({QString::fromStdString(home + "/waits.znal")}));
    ASSERT_TRUE(handOver({QString::fromStdString(home + "/odd.znal")}));
    ASSERT_TRUE(desktop->pressUntil(XK_Escape, [&] { return !desktop->shows("Zarnic"); }));
    ASSERT_FALSE(fs::exists(out + "/waited")) << "the close came after the first list";
    ASSERT_TRUE(WaitUntil([&] { return desktop->shows("String"); }));
    // Nothing but the person closes it.
    EXPECT_FALSE(WaitUntil([&] { return !desktop->shows("String"); }, 1500));
    ASSERT_TRUE(desktop->pressUntil(XK_Return, [&] { return !desktop->shows("String"); }));
    ASSERT_TRUE(WaitUntil([&] { return first->state() == QProcess::NotRunning; }, 60000));
    EXPECT_EQ(first->exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(first->exitCode(), 0);
    ASSERT_TRUE(fs::exists(out + "/after"));
    EXPECT_GE(fs::last_write_time(out + "/after") - fs::last_write_time(out + "/before"),
              std::chrono::milliseconds(1500));
}

TEST_F(X11ProgramStart, APrintToASilentPrintServerHoldsUpNeitherHandOversNorTheProgram)
{
    ASSERT_TRUE(startWithASilentPrintServer()) << "needs openbox";
    const std::string out = home + "/out";
    fs::create_directories(out);
    std::ofstream(home + "/doc.txt", std::ios::binary) << "to print";
    writeList(home + "/print.znal", {"PRINT_FILEORDIRCONTENT|A|" + home + "/doc.txt > Office"});
    writeList(home + "/later.znal", {"CREATE_TEXTFILE|A-FEO|" + out + " > later.txt > ran"});

    QElapsedTimer sincePrint;
    sincePrint.start();
    ASSERT_TRUE(handOver({QString::fromStdString(home + "/print.znal")}));
    WaitKeepingEventsAlive([] { return false; }, 5000);
    QElapsedTimer sinceHandOver;
    sinceHandOver.start();
    ASSERT_TRUE(handOver({QString::fromStdString(home + "/later.znal")}));
    ASSERT_TRUE(fileAppears(out + "/later.txt"));
    EXPECT_LT(sinceHandOver.elapsed(), 10000);

    const auto failureShown = [&] {
        const auto names = desktop->windows.viewableTopLevelNames();
        return std::find(names.begin(), names.end(), "Error - Print File or Folder Content") !=
               names.end();
    };
    EXPECT_TRUE(WaitUntil(failureShown, 90000));
    EXPECT_LT(sincePrint.elapsed(), 90000);
}

// The action editor asks the print system for its printers; against the silent server it opens
// at once, and a list handed over while it is open runs.
TEST_F(X11ProgramStart, TheActionEditorOpensAndAHandOverRunsAgainstASilentPrintServer)
{
    std::ofstream(home + "/data/Morvane/Zarnic/hotkeys.znhk", std::ios::binary | std::ios::trunc)
        << "[CTRLSHIFT-F5]\r\nname=Waits\r\nactive=1\r\ntype=one\r\n[CTRLSHIFT-F5|AL1]\r\n"
           "name=Default\r\nactive=1\r\nactions|0=WAIT|A|1000\r\n";
    const std::string out = home + "/out";
    fs::create_directories(out);
    writeList(home + "/later.znal", {"CREATE_TEXTFILE|A-FEO|" + out + " > later.txt > ran"});
    ASSERT_TRUE(startWithASilentPrintServer()) << "needs openbox";
    ASSERT_TRUE(WaitUntil([&] { return desktop->windows.focusedWindowName() == "Zarnic"; }));
    const auto editorOpen = [&] {
        const auto names = desktop->windows.managedWindowNames();
        return std::find(names.begin(), names.end(), "New Action") != names.end();
    };

    // Select the HotKey, then Tab past the actions and "New HotKey..." to "Add Action...".
    desktop->typist.type({XK_Down});
    for (int i = 0; i < 3; ++i)
        desktop->typist.type({XK_Tab});
    QElapsedTimer sincePress;
    sincePress.start();
    desktop->typist.type({XK_space});
    ASSERT_TRUE(WaitUntil(editorOpen));
    EXPECT_LT(sincePress.elapsed(), kAnswerMs);

    QElapsedTimer sinceHandOver;
    sinceHandOver.start();
    ASSERT_TRUE(handOver({QString::fromStdString(home + "/later.znal")}));
    ASSERT_TRUE(fileAppears(out + "/later.txt"));
    EXPECT_LT(sinceHandOver.elapsed(), kAnswerMs);
    EXPECT_TRUE(editorOpen());
}

// A folder printed to the silent server: its first file waits for an answer, the others are not
// sent, and one box tells them all, also after the first file's own give-up (60 s).
TEST_F(X11ProgramStart, AFolderPrintedToASilentPrintServerGivesOneBox)
{
    ASSERT_TRUE(startWithASilentPrintServer()) << "needs openbox";
    const std::string docs = home + "/docs";
    fs::create_directories(docs);
    for (const char *name : {"a.txt", "b.txt", "c.txt", "d.txt"})
        std::ofstream(docs + "/" + name, std::ios::binary) << "to print";
    writeList(home + "/print.znal", {"PRINT_FILEORDIRCONTENT|A|" + docs + " > Office"});
    const auto boxes = [&] {
        const auto names = desktop->windows.viewableTopLevelNames();
        return std::count(names.begin(), names.end(), "Error - Print File or Folder Content");
    };

    QElapsedTimer sincePrint;
    sincePrint.start();
    ASSERT_TRUE(handOver({QString::fromStdString(home + "/print.znal")}));
    ASSERT_TRUE(WaitUntil([&] { return boxes() > 0; }));
    constexpr qint64 kPastTheGiveUpMs = 70000;
    WaitKeepingEventsAlive([&] { return boxes() > 1; },
                           static_cast<int32_t>(kPastTheGiveUpMs - sincePrint.elapsed()));
    EXPECT_EQ(boxes(), 1);
}

// The start-up printer check, with a print action that names a printer, against a print server
// that never answers: the start goes on and tells that printers were not checked.
TEST_F(X11ProgramStart, AStartUpPrinterCheckAgainstASilentPrintServerAnswersAtOnce)
{
    ASSERT_TRUE(useSilentPrintServer());
    fs::create_directories(home + "/config/Morvane/Zarnic");
    std::ofstream(home + "/config/Morvane/Zarnic/start.zns", std::ios::binary)
        << "[checkfunction]\r\nprintercheck_at_startup=1\r\n";
    std::ofstream(home + "/data/Morvane/Zarnic/hotkeys.znhk", std::ios::binary | std::ios::app)
        << "[CTRLSHIFT-F9]\r\nname=Prints\r\nactive=1\r\ntype=one\r\n[CTRLSHIFT-F9|AL1]\r\n"
           "name=Default\r\nactive=1\r\nactions|0=PRINT_FILEORDIRCONTENT|A|"
        << home << "/doc.txt > Office\r\n";
    testing::X11GrabProbe windows;
    ASSERT_TRUE(windows.ok());
    const auto zarnicWindows = [&] {
        int n = 0;
        for (const std::string &name : windows.viewableTopLevelNames())
            n += name == "Zarnic" ? 1 : 0;
        return n;
    };
    QElapsedTimer sinceStart;
    sinceStart.start();
    start({});
    // The main window and the notification that says so.
    ASSERT_TRUE(WaitUntil([&] { return zarnicWindows() == 2; }));
    EXPECT_LT(sinceStart.elapsed(), promptStartMs());
}

// A list the first instance's own HotKey started is still busy when a later start hands a list
// over: in its wait (CTRL+SHIFT+F5) or with its error box open (CTRL+SHIFT+F6; the list goes on
// after an error). The handed-over list renames the busy list's last file, so it only gets
// through once that list has ended.
struct PressedBusyCase
{
    const char *Tag;
    uint16_t Key;
    bool ErrorBox;
};

void PrintTo(const PressedBusyCase &ACase, std::ostream *AOut)
{
    *AOut << ACase.Tag;
}

class X11HandOverWhilePressed : public X11ProgramStart,
                                public ::testing::WithParamInterface<PressedBusyCase>
{
protected:
    void SetUp() override
    {
        X11ProgramStart::SetUp();
        out = home + "/out";
        fs::create_directories(out);
        const std::string started = "actions|0=CREATE_TEXTFILE|A-FEO|" + out + " > started > 1\r\n";
        const std::string last =
            "actions|2=CREATE_TEXTFILE|A-FEO|" + out + " > token-0 > waited\r\n";
        std::ofstream(home + "/data/Morvane/Zarnic/hotkeys.znhk", std::ios::binary | std::ios::trunc)
            << "[CTRLSHIFT-F5]\r\nname=Waits\r\nactive=1\r\ntype=one\r\n[CTRLSHIFT-F5|AL1]\r\n"
               "name=Default\r\nactive=1\r\n"
            << started << "actions|1=WAIT|A|4000\r\n"
            << last
            << "[CTRLSHIFT-F6]\r\nname=Fails\r\nactive=1\r\ntype=one\r\n[CTRLSHIFT-F6|AL1]\r\n"
               "name=Default\r\nactive=1\r\n"
            << started << "actions|1=RENAME_FILEORDIR|A|" << out << "/missing.txt > moved.txt\r\n"
            << last;
        fs::create_directories(home + "/config/Morvane/Zarnic");
        std::ofstream(home + "/config/Morvane/Zarnic/start.zns", std::ios::binary)
            << "[general]\r\nabort_actionlist_aftererror=0\r\n";
    }

    std::string out;
};

TEST_P(X11HandOverWhilePressed, AListHandedOverRunsAfterTheListOfTheKeyPress)
{
    // The error box gets the keyboard focus from the window manager.
    std::optional<testing::WindowManager> windowManager;
    if (GetParam().ErrorBox) {
        windowManager.emplace();
        ASSERT_TRUE(testing::WindowManager::managed()) << "needs openbox";
    }
    testing::X11GrabProbe windows;
    testing::XTestTypist typist;
    ASSERT_TRUE(windows.ok() && typist.ok());
    start({});
    ASSERT_TRUE(waitForListener());
    ASSERT_TRUE(hotKeysHeld(true));

    TX11KeyboardInput keys;
    ASSERT_TRUE(keys.isAvailable());
    for (uint16_t key : {uint16_t{0x11}, uint16_t{0x10}, GetParam().Key})
        keys.SendKeyInput(0, key);
    for (uint16_t key : {GetParam().Key, uint16_t{0x10}, uint16_t{0x11}})
        keys.SendKeyInput(2, key);
    ASSERT_TRUE(fileAppears(out + "/started"));
    const auto errorBoxFocused = [&] {
        return WaitUntil([&] { return windows.focusedWindowName().rfind("Error", 0) == 0; });
    };
    if (GetParam().ErrorBox) {
        ASSERT_TRUE(errorBoxFocused());
    }

    const std::string list = home + "/handed.znal";
    writeList(list, {"RENAME_FILEORDIR|A|" + out + "/token-0 > token-1"});
    ASSERT_TRUE(handOver({QString::fromStdString(list)}));
    if (GetParam().ErrorBox) {
        EXPECT_FALSE(fs::exists(out + "/token-0"));
        ASSERT_TRUE(errorBoxFocused());
        typist.type({XK_Return});
    }
    EXPECT_TRUE(fileAppears(out + "/token-1"));
    EXPECT_EQ(contentOf(out + "/token-1"), "waited");
}

INSTANTIATE_TEST_SUITE_P(BusyWith, X11HandOverWhilePressed,
                         ::testing::Values(PressedBusyCase{"itsWait", kVkF5, false},
                                           PressedBusyCase{"itsErrorBox", kVkF6, true}),
                         [](const auto &AInfo) { return std::string(AInfo.param.Tag); });

// The list of CTRL+SHIFT+F5 waits; the "one" HotKeys F6 and F7 pressed meanwhile pass its last
// file on, F6 to token-1 and F7 from there to token-2: they run after it, in the order pressed.
TEST_F(X11ProgramStart, TypeOnePressesDuringAWaitRunAfterItInTheOrderPressed)
{
    const std::string out = home + "/out";
    fs::create_directories(out);
    const auto hotKey = [](const char *AKey, const char *AName, const std::string &AActions) {
        return std::string("[CTRLSHIFT-") + AKey + "]\r\nname=" + AName +
               "\r\nactive=1\r\ntype=one\r\n[CTRLSHIFT-" + AKey +
               "|AL1]\r\nname=Default\r\nactive=1\r\n" + AActions;
    };
    std::ofstream(home + "/data/Morvane/Zarnic/hotkeys.znhk", std::ios::binary | std::ios::trunc)
        << hotKey("F5", "Waits",
                  "actions|0=CREATE_TEXTFILE|A-FEO|" + out + " > started > 1\r\n"
                  "actions|1=WAIT|A|6000\r\nactions|2=CREATE_TEXTFILE|A-FEO|" + out +
                      " > token-0 > waited\r\n")
        << hotKey("F6", "First", "actions|0=RENAME_FILEORDIR|A|" + out + "/token-0 > token-1\r\n")
        << hotKey("F7", "Second",
                  "actions|0=RENAME_FILEORDIR|A|" + out + "/token-1 > token-2\r\n");
    start({});
    ASSERT_TRUE(hotKeysHeld(true));
    TX11KeyboardInput keys;
    ASSERT_TRUE(keys.isAvailable());
    const auto press = [&](uint16_t AKey) {
        for (uint16_t key : {uint16_t{0x11}, uint16_t{0x10}, AKey})
            keys.SendKeyInput(0, key);
        for (uint16_t key : {AKey, uint16_t{0x10}, uint16_t{0x11}})
            keys.SendKeyInput(2, key);
    };

    press(kVkF5);
    ASSERT_TRUE(fileAppears(out + "/started"));
    press(kVkF6);
    press(kVkF7);
    ASSERT_FALSE(fs::exists(out + "/token-0")) << "the presses came after the wait";
    EXPECT_TRUE(fileAppears(out + "/token-2"));
    EXPECT_EQ(contentOf(out + "/token-2"), "waited");
}

TEST_F(X11ProgramStart, ARelativeNameOfALaterStartInAnotherFolderRuns)
{
    start({});
    ASSERT_TRUE(waitForListener());
    fs::create_directories(home + "/lists");
    writeList(home + "/lists/rel.znal",
              {"CREATE_TEXTFILE|A-FEO|" + home + " > rel.txt > from the lists folder"});
    ASSERT_TRUE(handOver({"rel.znal"}, home + "/lists"));
    EXPECT_TRUE(fileAppears(home + "/rel.txt"));
}

// A batch run on a desktop copies a file to the desktop's clipboard and pastes it into the
// focused window, which held something else on the clipboard before.
TEST_F(X11ProgramStart, ABatchRunPastesItsOwnFileListIntoTheFocusedWindow)
{
    const std::string pasted = home + "/pasted";
    start({QString::fromStdString(pasted)}, {}, ZARNIC_PASTE_HOST);
    ASSERT_TRUE(fileAppears(pasted + ".ready"));
    QGuiApplication::clipboard()->setText("an earlier copy");
    std::ofstream(home + "/k1.txt") << "k1";
    writeList(home + "/paste.znal",
              {"CLIPBOARD_COPY_FILEORDIR|A|" + home + "/k1.txt", "CLIPBOARD_PASTE|A|"});

    QProcess *batch = start({"-batch", QString::fromStdString(home + "/paste.znal")});
    ASSERT_TRUE(WaitUntil([&] { return batch->state() == QProcess::NotRunning; }));
    EXPECT_EQ(batch->exitCode(), 0);
    ASSERT_TRUE(fileAppears(pasted));
    EXPECT_EQ(contentOf(pasted), home + "/k1.txt\n");
}

// A batch run ends right after its list: what it put on the clipboard lives on in the
// desktop's clipboard manager.
TEST_F(X11ProgramStart, TheClipboardOfABatchRunGoesToTheClipboardManagerAtItsEnd)
{
    testing::X11ClipboardManager manager;
    ASSERT_TRUE(manager.ok());
    std::ofstream(home + "/k1.txt") << "k1";
    writeList(home + "/copy.znal", {"CLIPBOARD_COPY_FILEORDIR|A|" + home + "/k1.txt"});
    QProcess *batch = start({"-batch", QString::fromStdString(home + "/copy.znal")});
    ASSERT_TRUE(WaitUntil([&] { return batch->state() == QProcess::NotRunning; }));
    EXPECT_EQ(batch->exitCode(), 0);
    EXPECT_EQ(manager.saves(), 1);
    EXPECT_EQ(testing::readClipboardWithXclip("text/uri-list"), "file://" + home + "/k1.txt\r\n");
}

TEST_F(X11ProgramStart, TheProgramRegistersItsActiveHotKeysAndHoldsTheInstance)
{
    QProcess *program = start({});
    ASSERT_TRUE(waitForListener());
    ASSERT_TRUE(hotKeysHeld(true));
    EXPECT_EQ(program->state(), QProcess::Running);

    // The program's grabs keep ours away: CTRL+SHIFT+F5 and F6 are taken, the inactive CTRL+F7
    // is free.
    QRLHotKeyObjects::TX11HotKeyObj mine;
    ASSERT_TRUE(mine.isAvailable());
    EXPECT_EQ(mine.AddHotKey(kCtrlShift, kVkF5), -1);
    EXPECT_EQ(mine.AddHotKey(kCtrlShift, kVkF6), -1);
    EXPECT_NE(mine.AddHotKey(2, 0x76), -1);

    const auto probeOwner = testing::posixInstanceManager("ZN");
    TInstanceManager &probe = *probeOwner;
    probe.Params = {};
    probe.NotifyFirstInstance = false;
    EXPECT_TRUE(probe.CheckOtherInstance());
}

TEST_F(X11ProgramStart, APressOfATypeOneHotKeyRunsItsList)
{
    const std::string note = redirectNote();
    QProcess *program = start({});
    ASSERT_TRUE(hotKeysHeld(true));
    ASSERT_EQ(program->state(), QProcess::Running);

    TX11KeyboardInput keys;
    ASSERT_TRUE(keys.isAvailable());
    for (uint16_t key : {0x11, 0x10, kVkF6})
        keys.SendKeyInput(0, key);
    for (uint16_t key : {kVkF6, 0x10, 0x11})
        keys.SendKeyInput(2, key);

    ASSERT_TRUE(fileAppears(note));
    std::ifstream in(note, std::ios::binary);
    const std::string written((std::istreambuf_iterator<char>(in)), {});
    EXPECT_NE(written.find("pressed"), std::string::npos);
}

TEST_F(X11ProgramStart, TheHotKeyEditorsKeyBoxRecordsAHotKeyInsteadOfRunningIt)
{
    testing::WindowManager windowManager;
    ASSERT_TRUE(testing::WindowManager::managed()) << "needs openbox";
    const std::string note = redirectNote();
    testing::X11GrabProbe windows;
    testing::XTestTypist typist;
    ASSERT_TRUE(windows.ok() && typist.ok());
    const auto focused = [&](const std::string &name) {
        return WaitUntil([&] { return windows.focusedWindowName() == name; });
    };
    const auto windowCount = [&] { return windows.viewableTopLevelNames().size(); };

    start({});
    ASSERT_TRUE(hotKeysHeld(true));
    ASSERT_TRUE(focused("Zarnic"));
    typist.type({XK_Control_L, XK_n});
    ASSERT_TRUE(focused("New HotKey"));
    // From the name over the modifiers to the key box; its list opening on Space shows that
    // the box has the focus.
    const size_t shown = windowCount();
    typist.type({XK_Tab});
    typist.type({XK_Tab});
    typist.type({XK_space});
    ASSERT_TRUE(WaitUntil([&] { return windowCount() > shown; }));
    typist.type({XK_Escape});
    ASSERT_TRUE(WaitUntil([&] { return windowCount() == shown; }));

    typist.type({XK_Control_L, XK_Shift_L, XK_F6});
    // The boxes hold the combination: Save finds it taken.
    typist.type({XK_Return});
    ASSERT_TRUE(focused("Error"));
    typist.type({XK_Return});
    ASSERT_TRUE(focused("New HotKey"));
    typist.type({XK_Escape});
    ASSERT_TRUE(focused("Zarnic"));
    EXPECT_FALSE(fs::exists(note));

    // With the editor closed the HotKey acts again.
    typist.type({XK_Control_L, XK_Shift_L, XK_F6});
    EXPECT_TRUE(fileAppears(note));
}

TEST_F(X11ProgramStart, AfterTheFirstIsKilledTheNextStartBecomesTheFirst)
{
    QProcess *killed = start({});
    ASSERT_TRUE(hotKeysHeld(true));
    ::kill(static_cast<pid_t>(killed->processId()), SIGKILL);
    ASSERT_TRUE(killed->waitForFinished(kReadyTimeoutMs));
    // The server lets the grabs of the dead program go once it sees the connection closed.
    ASSERT_TRUE(hotKeysHeld(false));

    QProcess *next = start({});
    // It does not end as a later start would: it registers the HotKeys and listens (over the
    // stale socket file).
    ASSERT_TRUE(hotKeysHeld(true));
    EXPECT_EQ(next->state(), QProcess::Running);

    const auto probeOwner = testing::posixInstanceManager("ZN");
    TInstanceManager &probe = *probeOwner;
    probe.Params = {"probe.znal"};
    probe.NotifyFirstInstance = false;
    EXPECT_TRUE(probe.CheckOtherInstance());
    EXPECT_TRUE(probe.SendParamsToFirstInstance());
}

TEST_F(X11ProgramStart, StartUpReplacementsAndCheckOpenTheNotification)
{
    const std::string data = home + "/data/Morvane/Zarnic/";
    fs::create_directories(home + "/config/Morvane/Zarnic");
    std::ofstream(home + "/config/Morvane/Zarnic/start.zns", std::ios::binary)
        << "[checkfunction]\r\nsyntaxcheck_at_startup=1\r\nreplacements_at_startup=1\r\n";
    // The second replacement makes the wait of the fixture a syntax error.
    std::ofstream(data + "startup_replacements.csv", std::ios::binary)
        << "http://example.org/,https://example.org/,0\r\n1500,soon,0\r\n";
    testing::X11GrabProbe windows;
    ASSERT_TRUE(windows.ok());
    const auto zarnicWindows = [&] {
        int n = 0;
        for (const std::string &name : windows.viewableTopLevelNames())
            n += name == "Zarnic" ? 1 : 0;
        return n;
    };
    ASSERT_EQ(zarnicWindows(), 0);

    start({});
    // The main window and the notification.
    ASSERT_TRUE(WaitUntil([&] { return zarnicWindows() == 2; }));
    std::ifstream historyFile(data + "action_replacements.csv", std::ios::binary);
    const std::string history((std::istreambuf_iterator<char>(historyFile)),
                              std::istreambuf_iterator<char>());
    EXPECT_NE(history.find(",All HotKeys,1500,soon,1\r\n"), std::string::npos) << history;
    EXPECT_NE(history.find(",All HotKeys,http://example.org/,https://example.org/,1"),
              std::string::npos)
        << history;
    std::ifstream hotKeyFile(data + "hotkeys.znhk", std::ios::binary);
    const std::string hotKeys((std::istreambuf_iterator<char>(hotKeyFile)),
                              std::istreambuf_iterator<char>());
    EXPECT_NE(hotKeys.find("actions|2=WAIT|A|soon"), std::string::npos);
}

TEST_F(X11ProgramStart, InTheTrayTheProgramOutlivesItsOtherWindows)
{
    testing::WindowManager windowManager;
    testing::TrayHost tray;
    ASSERT_TRUE(testing::WindowManager::managed()) << "needs openbox";
    ASSERT_TRUE(testing::TrayHost::present()) << "needs trayer";
    fs::create_directories(home + "/config/Morvane/Zarnic");
    std::ofstream(home + "/config/Morvane/Zarnic/start.zns", std::ios::binary)
        << "[general]\r\nshowintrayafterclosing=1\r\n";
    testing::X11GrabProbe windows;
    testing::XTestTypist typist;
    ASSERT_TRUE(windows.ok() && typist.ok());
    const auto shown = [&](const std::string &name) {
        const auto names = windows.viewableTopLevelNames();
        return std::find(names.begin(), names.end(), name) != names.end();
    };

    QProcess *program = start({});
    ASSERT_TRUE(hotKeysHeld(true));
    ASSERT_TRUE(WaitUntil([&] { return shown("Zarnic"); }));
    // Esc is the window's Exit, which closes it to the tray.
    ASSERT_TRUE(WaitUntil([&] {
        typist.type({XK_Escape});
        return WaitUntil([&] { return !shown("Zarnic"); }, 1000);
    }));
    for (int press = 1; press <= 2; ++press) {
        typist.type({XK_Control_L, XK_Shift_L, XK_F5});
        ASSERT_TRUE(WaitUntil([&] { return shown("Copy things"); })) << "press " << press;
        ASSERT_TRUE(WaitUntil([&] {
            typist.type({XK_Escape});
            return WaitUntil([&] { return !shown("Copy things"); }, 1000);
        })) << "press " << press;
        // A program about to end would have done so by now.
        EXPECT_FALSE(WaitUntil([&] { return program->state() == QProcess::NotRunning; }, 1500))
            << "ended after the chooser of press " << press << " closed";
        ASSERT_EQ(program->state(), QProcess::Running);
    }
}

} // namespace
} // namespace zarnic
