#include "../common/PosixInstance.h"
#include "../common/RowPrinter.h"
#include "../common/SilentServer.h"
#include "framework/QRLInstanceManager.h"
#include "platform/posix/PosixInstanceChannel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include <QElapsedTimer>
#include <QThread>
#include <QProcess>
#include <QProcessEnvironment>

#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>

namespace zarnic {
namespace {

using zarnic::testing::PrintTo;

namespace fs = std::filesystem;

// The program in batch mode against private runtime, config and data folders and a scratch
// tree W; no display: batch mode picks the offscreen platform itself.
class BatchRun : public ::testing::Test
{
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/zn-batch-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        home = pattern;
        for (const char *sub : {"/run", "/config", "/data", "/W/out"})
            fs::create_directories(home + sub);
        ::chmod((home + "/run").c_str(), 0700);
        write(home + "/W/a.txt", "alpha");
        write(home + "/W/b.txt", "beta");
        write(home + "/W/out/a.txt", "old");
        environment = QProcessEnvironment::systemEnvironment();
        environment.insert("XDG_RUNTIME_DIR", QString::fromStdString(home + "/run"));
        environment.insert("XDG_CONFIG_HOME", QString::fromStdString(home + "/config"));
        environment.insert("XDG_DATA_HOME", QString::fromStdString(home + "/data"));
        environment.remove("QT_QPA_PLATFORM");
        environment.remove("DISPLAY");
    }

    void TearDown() override { fs::remove_all(home); }

    static void write(const std::string &path, const std::string &text)
    {
        std::ofstream(path, std::ios::binary) << text;
    }

    // A list file with one list of the given action lines.
    std::string listFile(const std::vector<std::string> &actions)
    {
        std::string text = "[List]\r\nname=Case\r\nactive=1\r\n";
        for (size_t i = 0; i < actions.size(); ++i)
            text += "actions|" + std::to_string(i) + "=" + actions[i] + "\r\n";
        const std::string path = home + "/case.znal";
        write(path, text);
        return path;
    }

    struct Outcome
    {
        int code = -1;
        std::string errors;
        qint64 took = 0;
    };

    Outcome run(const QStringList &arguments, int timeoutMs = 30000)
    {
        QProcess process;
        process.setProcessEnvironment(environment);
        process.setWorkingDirectory(QString::fromStdString(home));
        QElapsedTimer timer;
        timer.start();
        process.start(ZARNIC_PROGRAM, arguments);
        Outcome outcome;
        if (!process.waitForFinished(timeoutMs)) {
            process.kill();
            process.waitForFinished(5000);
            return outcome;
        }
        outcome.took = timer.elapsed();
        outcome.code = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
        outcome.errors = process.readAllStandardError().toStdString();
        return outcome;
    }

    std::string home;
    QProcessEnvironment environment;
};

struct BatchCase
{
    const char *tag;
    std::vector<std::string> actions; // "W" stands for the scratch tree
    int code;
    const char *errorText; // a piece of what standard error must say
};

std::string withTree(std::string line, const std::string &tree)
{
    for (size_t at = line.find('W'); at != std::string::npos; at = line.find('W', at + 1))
        if (at + 1 < line.size() && line[at + 1] == '/') {
            line.replace(at, 1, tree);
            at += tree.size() - 1;
        }
    return line;
}

class BatchCases : public BatchRun, public ::testing::WithParamInterface<BatchCase>
{
protected:
    // The row's list in a file, run in batch mode.
    Outcome runRow()
    {
        std::vector<std::string> actions;
        for (const std::string &line : GetParam().actions)
            actions.push_back(withTree(line, home + "/W"));
        return run({"-batch", QString::fromStdString(listFile(actions))});
    }
};

TEST_P(BatchCases, EndsAtOnceWithItsStatusAndSaysWhy)
{
    const BatchCase &row = GetParam();
    const Outcome outcome = runRow();
    EXPECT_EQ(outcome.code, row.code) << outcome.errors;
    // Every wait of the run is 100 ms; a box that waits for a click would never end.
    EXPECT_LT(outcome.took, 5000);
    EXPECT_NE(outcome.errors.find(row.errorText), std::string::npos) << outcome.errors;
}

INSTANTIATE_TEST_SUITE_P(
    Lists, BatchCases,
    ::testing::Values(
        BatchCase{"good", {"COPY_FILEORDIR|A-FEO|W/b.txt > W/out"}, 0, ""},
        BatchCase{"missingSource", {"COPY_FILEORDIR|A-FEO|W/gone.txt > W/out"}, 1, "gone.txt"},
        BatchCase{"copyOntoItself", {"COPY_FILEORDIR|A-FEO|W/a.txt > W/"}, 1, "a.txt"},
        BatchCase{"renameOntoExisting", {"RENAME_FILEORDIR|A|W/a.txt > b.txt"}, 1, "b.txt"},
        BatchCase{"badWait", {"WAIT|A|soon"}, 1, "soon"},
        BatchCase{"missingProgram", {"RUN_PROGRAM|A|/nonexistent/zn-program"}, 1,
                  "zn-program"},
        BatchCase{"unknownType", {"FROBNICATE|A|x", "WAIT|A|1"}, 1, "FROBNICATE"},
        BatchCase{"existingTargetWithoutFlag", {"COPY_FILEORDIR|A|W/a.txt > W/out"}, 1,
                  "out/a.txt"},
        // Without a display nobody could paste what the run put on a clipboard of its own.
        BatchCase{"clipboardText", {"CLIPBOARD_TEXT|A|for nobody"}, 1, "no desktop clipboard"},
        BatchCase{"copyThenPaste", {"CLIPBOARD_COPY_FILEORDIR|A|W/a.txt", "CLIPBOARD_PASTE|A|"},
                  1, "no desktop clipboard"}),
    [](const ::testing::TestParamInfo<BatchCase> &info) { return std::string(info.param.tag); });

// DISPLAY names an X server that takes the connection and never answers, as a stopped one: the
// run goes on as without a display.
class BatchSilentDisplay : public BatchCases
{
protected:
    void SetUp() override
    {
        BatchCases::SetUp();
        std::string name;
        display = testing::SilentX11Display(name);
        ASSERT_TRUE(display);
        environment.insert("DISPLAY", QString::fromStdString(name));
    }

    std::unique_ptr<testing::SilentServer> display;
};

TEST_P(BatchSilentDisplay, CountsAsNoDisplay)
{
    const BatchCase &row = GetParam();
    // A run that never ends is ended after 30 s and gives -1.
    const Outcome outcome = runRow();
    EXPECT_EQ(outcome.code, row.code) << outcome.errors;
    EXPECT_NE(outcome.errors.find(row.errorText), std::string::npos) << outcome.errors;
}

INSTANTIATE_TEST_SUITE_P(
    Lists, BatchSilentDisplay,
    ::testing::Values(
        BatchCase{"good", {"CREATE_TEXTFILE|A-FEO|W/out > made.txt > x"}, 0, "does not answer"},
        BatchCase{"clipboardText", {"CLIPBOARD_TEXT|A|for nobody"}, 1, "no desktop clipboard"}),
    [](const ::testing::TestParamInfo<BatchCase> &info) { return std::string(info.param.tag); });

// The program ends with the run: a print the print system has not answered yet must not be
// left behind as done.
TEST_F(BatchRun, APrintToASilentPrintServerFailsTheRunWithTheReason)
{
    testing::SilentServer cups;
    ASSERT_TRUE(cups.ok());
    environment.insert("CUPS_SERVER", QStringLiteral("127.0.0.1:%1").arg(cups.port()));
    const std::string list = listFile({"PRINT_FILEORDIRCONTENT|A|" + home + "/W/a.txt > Office"});
    const Outcome outcome = run({"-batch", QString::fromStdString(list)}, 90000);
    EXPECT_EQ(outcome.code, 1) << outcome.errors;
    EXPECT_NE(outcome.errors.find("The print system did not answer."), std::string::npos)
        << outcome.errors;
}

TEST_F(BatchRun, AListFileThatCannotBeReadOrHoldsNoListGivesTwo)
{
    const Outcome missing = run({"-batch", QString::fromStdString(home + "/missing.znal")});
    EXPECT_EQ(missing.code, 2);
    EXPECT_NE(missing.errors.find("missing.znal"), std::string::npos) << missing.errors;

    write(home + "/empty.znal", "");
    const Outcome empty = run({"-batch", QString::fromStdString(home + "/empty.znal")});
    EXPECT_EQ(empty.code, 2);
    EXPECT_NE(empty.errors.find("empty.znal"), std::string::npos) << empty.errors;
}

// A name given as a list file that is no file says what it is, by its name, and gives two.
TEST_F(BatchRun, ANamedListThatIsNoFileSaysWhatItIs)
{
    fs::create_directories(home + "/dir.znal");
    ASSERT_EQ(::mkfifo((home + "/pipe.znal").c_str(), 0600), 0);
    const std::string longName =
        home + "/a\nb/" + std::string(200, 'n') + "/" + std::string(200, 'n');
    fs::create_directories(longName + ".znal");
    struct Row
    {
        const char *tag;
        std::string argument;
        std::string said;
    };
    const Row rows[] = {
        {"folder", "dir.znal", "Zarnic: not an action-list file but a folder: dir.znal\n"},
        {"folderWithSlash", home + "/dir.znal/",
         "Zarnic: not an action-list file but a folder: " + home + "/dir.znal\n"},
        {"pipe", home + "/pipe.znal",
         "Zarnic: not an action-list file but a named pipe: " + home + "/pipe.znal\n"},
        // Cut to one line: the break in the name shown as "?", the rest cut.
        {"longNameWithABreak", longName + ".znal",
         "Zarnic: not an action-list file but a folder: " + home + "/a?b/nnn"}};
    for (const Row &row : rows) {
        const Outcome outcome = run({"-batch", QString::fromStdString(row.argument)});
        EXPECT_EQ(outcome.code, 2) << row.tag << ": " << outcome.errors;
        EXPECT_NE(outcome.errors.find(row.said), std::string::npos) << row.tag << outcome.errors;
        EXPECT_EQ(outcome.errors.find("no action-list file (.znal) to run"), std::string::npos)
            << row.tag << outcome.errors;
        EXPECT_EQ(std::count(outcome.errors.begin(), outcome.errors.end(), '\n'), 1)
            << row.tag << outcome.errors;
    }
}

TEST_F(BatchRun, AnExistingTargetWithoutAnOverwriteFlagIsLeftAlone)
{
    const std::string list = listFile({"COPY_FILEORDIR|A|" + home + "/W/a.txt > " + home + "/W/out"});
    EXPECT_EQ(run({"-batch", QString::fromStdString(list)}).code, 1);
    std::ifstream kept(home + "/W/out/a.txt", std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), "old");
}

// A batch run as the first instance, busy in a wait, with later starts against it.
class BatchRunWithLaterStarts : public BatchRun
{
protected:
    void TearDown() override
    {
        for (QProcess *process : processes) {
            // An ended process has no id: a signal to 0 would reach the whole process group.
            if (process->processId() > 0)
                ::kill(static_cast<pid_t>(process->processId()), SIGCONT);
            process->kill();
            process->waitForFinished(5000);
            delete process;
        }
        BatchRun::TearDown();
    }

    QProcess *start(const QStringList &arguments)
    {
        auto *process = new QProcess;
        processes.push_back(process);
        process->setProcessEnvironment(environment);
        process->setWorkingDirectory(QString::fromStdString(home));
        process->start(ZARNIC_PROGRAM, arguments);
        process->waitForStarted(5000);
        return process;
    }

    // A batch run that waits, then leaves a token; it listens once its socket is there. The
    // wait leaves room for later starts on a machine busy with other tests.
    QProcess *startFirst(int waitMs = 8000)
    {
        const std::string list = home + "/first.znal";
        write(list, "[First]\r\nname=First\r\nactive=1\r\nactions|0=WAIT|A|" +
                        std::to_string(waitMs) + "\r\nactions|1=CREATE_TEXTFILE|A-FEO|" + home +
                        "/W/out > token > first\r\n");
        QProcess *first = start({"-batch", QString::fromStdString(list)});
        const std::string socket = home + "/run/" + InstanceSocketName("ZN");
        for (int i = 0; i < 300 && !fs::exists(socket); ++i)
            QThread::msleep(50);
        EXPECT_TRUE(fs::exists(socket));
        return first;
    }

    static Outcome ended(QProcess *process, int timeoutMs = 30000)
    {
        Outcome outcome;
        if (!process->waitForFinished(timeoutMs))
            return outcome;
        outcome.code = process->exitStatus() == QProcess::NormalExit ? process->exitCode() : -1;
        outcome.errors = process->readAllStandardError().toStdString();
        return outcome;
    }

    // A list that renames the first list's token: it gets through only after the first list.
    std::string tokenList(const std::string &name)
    {
        const std::string path = home + "/" + name + ".znal";
        write(path, "[L]\r\nname=L\r\nactive=1\r\nactions|0=RENAME_FILEORDIR|A|" + home +
                        "/W/out/token > " + name + "\r\n");
        return path;
    }

    std::vector<QProcess *> processes;
};

TEST_F(BatchRunWithLaterStarts, AListHandedToTheBatchRunDuringItsWaitRunsBeforeItEnds)
{
    QProcess *first = startFirst();
    const Outcome later = run({"-batch", QString::fromStdString(tokenList("second"))});
    EXPECT_EQ(later.code, 0) << later.errors;
    EXPECT_NE(later.errors.find("handed over"), std::string::npos) << later.errors;
    const Outcome batch = ended(first);
    EXPECT_EQ(batch.code, 0) << batch.errors;
    // Done by the time the batch run has ended, after its own list.
    EXPECT_TRUE(fs::exists(home + "/W/out/second")) << batch.errors;
}

TEST_F(BatchRunWithLaterStarts, AFailingHandedOverListFailsTheBatchRun)
{
    QProcess *first = startFirst();
    write(home + "/fails.znal", "[L]\r\nname=L\r\nactive=1\r\nactions|0=COPY_FILEORDIR|A-FEO|" +
                                    home + "/W/gone.txt > " + home + "/W/out\r\n");
    EXPECT_EQ(run({"-batch", QString::fromStdString(home + "/fails.znal")}).code, 0);
    const Outcome batch = ended(first);
    EXPECT_EQ(batch.code, 1) << batch.errors;
    EXPECT_NE(batch.errors.find("gone.txt"), std::string::npos) << batch.errors;
}

// The later start answers as it would alone, and nothing reaches the batch run.
TEST_F(BatchRunWithLaterStarts, AListThatIsMissingOrHoldsNoListIsRefusedByTheLaterStart)
{
    write(home + "/empty.znal", "");
    write(home + "/notes.txt", "not a list");
    write(home + "/text.znal", "some words\r\nkey=value\r\n[]\r\n");
    fs::create_directories(home + "/dir.znal");
    ASSERT_EQ(::mkfifo((home + "/pipe.znal").c_str(), 0600), 0);
    struct Row
    {
        const char *tag;
        QStringList arguments;
        std::string reason;
    };
    const std::vector<Row> rows{
        {"missing", {"-batch", QString::fromStdString(home + "/typo.znal")}, "typo.znal"},
        {"relativeMissing", {"-batch", "typo.znal"}, "typo.znal"},
        {"noList", {"-batch", QString::fromStdString(home + "/empty.znal")}, "empty.znal"},
        {"textWithoutASection", {"-batch", QString::fromStdString(home + "/text.znal")},
         "text.znal"},
        {"noListFile", {"-batch", QString::fromStdString(home + "/notes.txt")}, ".znal"},
        {"folder",
         {"-batch", QString::fromStdString(home + "/dir.znal")},
         "but a folder: " + home + "/dir.znal"},
        {"pipe", {"-batch", QString::fromStdString(home + "/pipe.znal")},
         "but a named pipe: " + home + "/pipe.znal"}};
    QProcess *first = startFirst(60000);
    for (const Row &row : rows) {
        const Outcome later = run(row.arguments);
        EXPECT_EQ(later.code, 2) << row.tag << ": " << later.errors;
        EXPECT_NE(later.errors.find(row.reason), std::string::npos) << row.tag << later.errors;
        EXPECT_EQ(later.errors.find("Zarnic: handed over"), std::string::npos) << row.tag;
    }
    EXPECT_EQ(first->state(), QProcess::Running) << "the rows ran against a running instance";
    first->kill();
    const Outcome batch = ended(first);
    EXPECT_EQ(batch.errors.find("typo.znal"), std::string::npos) << batch.errors;
}

// A 2 GB file is answered without being read whole or held in memory.
TEST_F(BatchRunWithLaterStarts, AHugeListFileWithoutAListIsRefusedWithoutReadingItWhole)
{
    const std::string big = home + "/big.znal";
    write(big, "");
    fs::resize_file(big, 2ull << 30);
    QProcess *first = startFirst(60000);
    const Outcome later = run({"-batch", QString::fromStdString(big)});
    EXPECT_EQ(later.code, 2) << later.errors;
    EXPECT_NE(later.errors.find("big.znal"), std::string::npos) << later.errors;
    rusage usage{};
    ASSERT_EQ(::getrusage(RUSAGE_CHILDREN, &usage), 0);
    EXPECT_LT(usage.ru_maxrss, 512 * 1024) << "KiB at the peak of a start";
    EXPECT_EQ(first->state(), QProcess::Running);
}

TEST_F(BatchRunWithLaterStarts, AnOverFullQueueRefusesTheNextLaterStart)
{
    QProcess *first = startFirst();
    const char *saved = std::getenv("XDG_RUNTIME_DIR");
    const std::string previous = saved ? saved : "";
    ::setenv("XDG_RUNTIME_DIR", (home + "/run").c_str(), 1);
    // Hand-overs of 2 MiB each (a command line's worth) until the queue lacks 10 bytes of
    // being full: a list's name no longer fits.
    TPosixInstanceChannel filler(InstanceLockName("ZN"), InstanceSocketName("ZN"));
    constexpr size_t kPart = 2u << 20;
    for (size_t queued = 0; queued < kInstanceFrameMaxBody - 10;) {
        const size_t size = std::min(kPart, kInstanceFrameMaxBody - 10 - queued);
        int32_t answer = -1;
        ASSERT_TRUE(filler.Send(
            {kInstanceCopyDataMessage, kInstanceParamsTag, {std::string(size, 'n')}}, answer));
        ASSERT_EQ(answer, 1) << queued;
        queued += size;
    }
    if (saved)
        ::setenv("XDG_RUNTIME_DIR", previous.c_str(), 1);
    else
        ::unsetenv("XDG_RUNTIME_DIR");

    const Outcome later = run({"-batch", QString::fromStdString(tokenList("second"))});
    EXPECT_EQ(later.code, 1) << later.errors;
    EXPECT_NE(later.errors.find("nothing was done"), std::string::npos) << later.errors;
    EXPECT_NE(later.errors.find("too many"), std::string::npos) << later.errors;
    EXPECT_EQ(ended(first).code, 0);
    EXPECT_FALSE(fs::exists(home + "/W/out/second"));
}

// A first instance that does not answer at all (stopped): every later start, however many come
// at once, gives up within a bounded time and says nothing was done.
TEST_F(BatchRunWithLaterStarts, TwelveLaterStartsAgainstAStoppedFirstInstanceEachEndInTime)
{
    QProcess *first = startFirst();
    ASSERT_EQ(::kill(static_cast<pid_t>(first->processId()), SIGSTOP), 0);
    const std::string list = tokenList("second");
    QElapsedTimer timer;
    timer.start();
    std::vector<QProcess *> laters;
    for (int i = 0; i < 12; ++i)
        laters.push_back(start({"-batch", QString::fromStdString(list)}));
    for (QProcess *later : laters) {
        const Outcome outcome = ended(later, 15000);
        EXPECT_EQ(outcome.code, 1) << outcome.errors;
        EXPECT_NE(outcome.errors.find("nothing was done"), std::string::npos) << outcome.errors;
    }
    EXPECT_LT(timer.elapsed(), 15000);
    ::kill(static_cast<pid_t>(first->processId()), SIGCONT);
    EXPECT_EQ(ended(first).code, 0);
    EXPECT_FALSE(fs::exists(home + "/W/out/second"));
}

} // namespace
} // namespace zarnic
