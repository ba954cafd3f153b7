#pragma once

#include "../common/WaitUntil.h"
#include "../common/WrittenLongAgo.h"
#include "../common/X11GrabProbe.h"
#include "../platform/X11TestLock.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

#include <sys/stat.h>

// X11 headers define macros such as None: include this header last.
#include "../common/X11Desktop.h"
#include "../platform/XTestTypist.h"

namespace zarnic::testing {

// The built program, or the one ZARNIC_PROGRAM_UNDER_TEST names (an older build, to see what
// it did).
inline QString ProgramUnderTest()
{
    const char *other = std::getenv("ZARNIC_PROGRAM_UNDER_TEST");
    return other && *other ? QString::fromLocal8Bit(other) : QStringLiteral(ZARNIC_PROGRAM);
}

// Ends a process the test started on every path out of the test.
struct ProcessEnder
{
    void operator()(QProcess *process) const
    {
        process->kill();
        process->waitForFinished(kReadyTimeoutMs);
        delete process;
    }
};

// openbox, a look at the windows and a keyboard, to work the program as a person would.
struct Desktop
{
    bool ok() { return WindowManager::managed() && windows.ok() && typist.ok(); }

    // Whether a viewable window's name holds the text.
    bool shows(const std::string &text)
    {
        for (const std::string &name : windows.viewableTopLevelNames())
            if (name.find(text) != std::string::npos)
                return true;
        return false;
    }

    // Presses the key again until the condition holds within a second: a press may come before
    // the window that should take it has the keyboard.
    bool pressUntil(KeySym key, const std::function<bool()> &done)
    {
        return WaitUntil([&] {
            typist.type({key});
            return WaitUntil(done, 1000);
        });
    }

    WindowManager windowManager;
    X11GrabProbe windows;
    XTestTypist typist;
};

// Runs the real program against private runtime, config and data folders, so nothing here
// meets the user's files or a running instance.
class X11ProgramRun : public ::testing::Test
{
protected:
    void SetUp() override
    {
        namespace fs = std::filesystem;
        char pattern[] = "/tmp/zn-start-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        home = pattern;
        for (const char *sub : {"/run", "/config", "/data/Morvane/Zarnic"})
            fs::create_directories(home + sub);
        ::chmod((home + "/run").c_str(), 0700);
        fs::copy_file(std::string(ZARNIC_FIXTURES_DIR) + "/hotkeys/hotkeys.znhk",
                      home + "/data/Morvane/Zarnic/hotkeys.znhk");
        zarnic::testing::WrittenLongAgo(home + "/data/Morvane/Zarnic/hotkeys.znhk");
        environment = QProcessEnvironment::systemEnvironment();
        environment.insert("XDG_RUNTIME_DIR", QString::fromStdString(home + "/run"));
        environment.insert("XDG_CONFIG_HOME", QString::fromStdString(home + "/config"));
        environment.insert("XDG_DATA_HOME", QString::fromStdString(home + "/data"));
        environment.remove("QT_QPA_PLATFORM");
        saved = std::getenv("XDG_RUNTIME_DIR") ? std::getenv("XDG_RUNTIME_DIR") : "";
        hadRuntime = std::getenv("XDG_RUNTIME_DIR") != nullptr;
        ::setenv("XDG_RUNTIME_DIR", (home + "/run").c_str(), 1);
    }

    void TearDown() override
    {
        processes.clear();
        if (hadRuntime)
            ::setenv("XDG_RUNTIME_DIR", saved.c_str(), 1);
        else
            ::unsetenv("XDG_RUNTIME_DIR");
        std::filesystem::remove_all(home);
    }

    QProcess *start(const QStringList &arguments, const std::string &folder = {},
                    const QString &program = ProgramUnderTest(),
                    QProcess::ProcessChannelMode channels = QProcess::ForwardedErrorChannel)
    {
        auto *process = new QProcess;
        processes.emplace_back(process);
        process->setProcessEnvironment(environment);
        process->setProcessChannelMode(channels);
        process->setWorkingDirectory(QString::fromStdString(folder.empty() ? home : folder));
        process->start(program, arguments);
        process->waitForStarted(kReadyTimeoutMs);
        return process;
    }

    // The program started under openbox, once a window of it shows; null when none came.
    QProcess *startShown(const QStringList &arguments,
                         QProcess::ProcessChannelMode channels = QProcess::ForwardedErrorChannel,
                         const QString &program = ProgramUnderTest())
    {
        desktop.emplace();
        if (!desktop->ok())
            return nullptr;
        QProcess *process = start(arguments, {}, program, channels);
        return WaitUntil([&] { return desktop->shows("Zarnic"); }) ? process : nullptr;
    }

    std::string home;
    std::string saved;
    bool hadRuntime = false;
    QProcessEnvironment environment;
    // The program grabs keys other x11 tests use.
    X11TestLock lock;
    std::vector<std::unique_ptr<QProcess, ProcessEnder>> processes;
    std::optional<Desktop> desktop;
};

} // namespace zarnic::testing
