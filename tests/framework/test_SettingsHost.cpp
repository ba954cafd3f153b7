// The test host (host/SettingsHost.cpp) started as its own process: a program on the component
// with one settings tab, run with a temporary XDG_CONFIG_HOME.

#include "SettingsTestHome.h"

#include <gtest/gtest.h>

#include <QProcess>
#include <QProcessEnvironment>

namespace zarnic {
namespace {

using testing::SettingsTestHome;

// Outcome of one host run. ExitCode stays -1 when the host did not finish in time and was killed,
// with Out and Err left empty, and is -2 when it ended abnormally, so neither case can pass a
// check against 0.
struct HostRun
{
    int ExitCode = -1;
    std::string Out;
    std::string Err;

    // Matches a whole output line: the leading "\n" lets the first line match and the trailing one
    // rules out prefixes, so with Out "flag=10\n" the line "flag=1" is not found. A last line
    // without its newline never matches.
    bool has(const std::string &ALine) const
    {
        return ("\n" + Out).find("\n" + ALine + "\n") != std::string::npos;
    }
};

class SettingsHostRunner : public SettingsTestHome
{
protected:
    // Runs the host once, blocking until it exits, with XDG_CONFIG_HOME under this fixture's root
    // so every run within one test shares the same settings folder.
    HostRun run(const QStringList &AArgs, bool AOnDisplay,
                const std::vector<std::pair<QString, QString>> &AEnv = {})
    {
        QProcess process;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("XDG_CONFIG_HOME", QString::fromStdString(m_root + "/config"));
        // Dropped first so that runs without a display get no platform at all and display runs get
        // exactly xcb, whatever the calling environment set.
        env.remove("QT_QPA_PLATFORM");
        if (AOnDisplay)
            env.insert("QT_QPA_PLATFORM", "xcb");
        // Applied last, so a test's own variables override everything above.
        for (const auto &[name, value] : AEnv)
            env.insert(name, value);
        process.setProcessEnvironment(env);
        process.start(ZARNIC_SETTINGS_HOST, AArgs);
        HostRun result;
        // Waits up to 30 seconds; on a timeout the host is killed and reaped before the default
        // result is returned.
        if (!process.waitForFinished(30000)) {
            process.kill();
            process.waitForFinished();
            return result;
        }
        result.ExitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -2;
        result.Out = process.readAllStandardOutput().toStdString();
        result.Err = process.readAllStandardError().toStdString();
        return result;
    }
    // The start file the host loads and saves, in the user folder the base fixture's userDir gives
    // for the host.
    std::string startFile() const { return userDir("ZarnicHost") + "start.zns"; }
};

// ---- on a display ----

using X11SettingsHost = SettingsHostRunner;

// Stored flag and mode are read back, the mode text "two" as the number 2 with its text kept,
// while name, absent from the file, shows its default; without arguments the window is visible.
TEST_F(X11SettingsHost, ReadsStoredValuesAndDefaults)
{
    writeFile(startFile(), "[host]\nflag=1\nmode=two\n");
    const HostRun first = run({}, true);
    ASSERT_EQ(first.ExitCode, 0) << first.Err;
    EXPECT_TRUE(first.has("flag=1")) << first.Out;
    EXPECT_TRUE(first.has("name=abc")) << first.Out;
    EXPECT_TRUE(first.has("mode=2")) << first.Out;
    EXPECT_TRUE(first.has("modetext=two")) << first.Out;
    EXPECT_TRUE(first.has("visible=1")) << first.Out;
}

TEST_F(X11SettingsHost, HideShowsNoWindow)
{
    const HostRun hidden = run({"-hide"}, true);
    ASSERT_EQ(hidden.ExitCode, 0) << hidden.Err;
    EXPECT_TRUE(hidden.has("visible=0")) << hidden.Out;
}

// The first run takes its geometry from HOST_GEOMETRY and must store it as a windowsize section
// with CRLF line ends in the order top, left, width, height; the second run, without the variable,
// must report the same geometry, so it can only have come from the file.
TEST_F(X11SettingsHost, ASecondRunRestoresTheWindowOfTheFirst)
{
    const HostRun first = run({}, true, {{"HOST_GEOMETRY", "40,50,500,350"}});
    ASSERT_EQ(first.ExitCode, 0) << first.Err;
    ASSERT_TRUE(first.has("geometry=40,50,500,350")) << first.Out;
    const std::string stored = readFile(startFile());
    EXPECT_NE(stored.find("[windowsize]\r\ntop=50\r\nleft=40\r\nwidth=500\r\nheight=350\r\n"),
              std::string::npos)
        << stored;

    const HostRun second = run({}, true);
    ASSERT_EQ(second.ExitCode, 0) << second.Err;
    EXPECT_TRUE(second.has("geometry=40,50,500,350")) << second.Out;
}

// The stored left of 9000 must not come back as the x position, while the stored 480 by 320 size
// must; only the line's start and end are checked, since the test does not fix the position used
// instead.
TEST_F(X11SettingsHost, AWindowStoredOffTheScreensIsNotPlacedThere)
{
    writeFile(startFile(), "[windowsize]\ntop=5000\nleft=9000\nwidth=480\nheight=320\n");
    const HostRun run1 = run({}, true);
    ASSERT_EQ(run1.ExitCode, 0) << run1.Err;
    EXPECT_EQ(run1.Out.find("geometry=9000"), std::string::npos) << run1.Out;
    EXPECT_NE(run1.Out.find(",480,320\n"), std::string::npos) << run1.Out;
}

TEST_F(X11SettingsHost, OpensTheSettingsWindowAtAPageForAPicture)
{
    const QString dir = qEnvironmentVariable("ZARNIC_SCREENSHOT_DIR");
    const std::string picture =
        dir.isEmpty() ? path("settings.png") : dir.toStdString() + "/settings_window_save.png";
    const HostRun shown = run({}, true,
                              {{"HOST_SETTINGS_WINDOW", "7002"},
                               {"HOST_SCREENSHOT", QString::fromStdString(picture)}});
    ASSERT_EQ(shown.ExitCode, 0) << shown.Err;
    EXPECT_TRUE(shown.has("settings-window=1")) << shown.Out;
    EXPECT_TRUE(shown.has("screenshot=1")) << shown.Out;
    // Bytes 1 to 3 of a PNG file are the letters PNG, so this shows a real image was written.
    EXPECT_EQ(readFile(picture).substr(1, 3), "PNG");
}

// ---- batch mode, no display needed ----

using SettingsHostBatch = SettingsHostRunner;

// The start file names "stored", yet name reports its default, so the batch skips the start file;
// file, action and extra argument must each be reported, no visible line may appear and no
// temporary start file may be left.
TEST_F(SettingsHostBatch, ASuccessfulBatchEndsWithStatus0)
{
    writeFile(startFile(), "[host]\nname=stored\n");
    writeFile(path("input.txt"), "x");
    const HostRun batch =
        run({"-batch", path("input.txt").c_str(), "action=convert", "extra"}, false);
    EXPECT_EQ(batch.ExitCode, 0) << batch.Err;
    EXPECT_TRUE(batch.has("batch-file=" + path("input.txt"))) << batch.Out;
    EXPECT_TRUE(batch.has("batch-param=extra")) << batch.Out;
    EXPECT_TRUE(batch.has("batch-action=convert")) << batch.Out;
    EXPECT_TRUE(batch.has("name=abc")) << "the start file is not loaded in batch mode";
    EXPECT_TRUE(batch.has("started=0")) << batch.Out;
    EXPECT_EQ(batch.Out.find("visible="), std::string::npos) << "no window in batch mode";
    EXPECT_FALSE(exists(userDir("ZarnicHost") + "start.zns.tmp"));
}

TEST_F(SettingsHostBatch, SettingsFilesOnTheCommandLineApplyInBatchMode)
{
    writeFile(path("job.zns"), "[host]\nname=job\n");
    const HostRun batch = run({"-cl", path("job.zns").c_str()}, false);
    EXPECT_EQ(batch.ExitCode, 0) << batch.Err;
    EXPECT_TRUE(batch.has("name=job")) << batch.Out;
}

// The argument "fail" must end the batch with exit code 1 and the message on standard error.
TEST_F(SettingsHostBatch, AFailingBatchEndsWithAnErrorStatus)
{
    const HostRun batch = run({"-batch", "fail"}, false);
    EXPECT_EQ(batch.ExitCode, 1);
    EXPECT_NE(batch.Err.find("the batch was told to fail"), std::string::npos) << batch.Err;
}

TEST_F(SettingsHostBatch, AMissingSettingsFileFailsTheBatch)
{
    const HostRun batch = run({"-batch", path("missing.zns").c_str()}, false);
    EXPECT_EQ(batch.ExitCode, 1);
    EXPECT_NE(batch.Err.find("missing.zns"), std::string::npos) << batch.Err;
}

// With no further arguments the batch succeeds, and the start file must not be created, as batch
// mode does not save on exit.
TEST_F(SettingsHostBatch, BatchModeDoesNotSaveOnExit)
{
    const HostRun batch = run({"-batch"}, false);
    EXPECT_EQ(batch.ExitCode, 0) << batch.Err;
    EXPECT_FALSE(exists(startFile()));
}

} // namespace
} // namespace zarnic
