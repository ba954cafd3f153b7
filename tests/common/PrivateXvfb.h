#pragma once

#include "WaitUntil.h"

#include <string>

#include <QCoreApplication>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

namespace zarnic::testing {

// A private X server of the given size ("1024x768") for the length of a test; Stop ends it
// before that, as a server that dies under its clients.
class PrivateXvfb
{
public:
    explicit PrivateXvfb(const QString &ASize)
    {
        // Xvfb writes its display number to the descriptor it is given: here its output.
        m_server.start("Xvfb",
                       {"-displayfd", "1", "-screen", "0", ASize + "x24", "-nolisten", "tcp"});
        if (m_server.waitForStarted(5000) &&
            WaitUntil([&] { return m_server.canReadLine(); }, 10000))
            m_display = ":" + QString::fromLatin1(m_server.readLine()).trimmed();
    }
    ~PrivateXvfb() { Stop(); }
    void Stop()
    {
        if (m_server.state() == QProcess::NotRunning)
            return;
        m_server.terminate();
        if (!m_server.waitForFinished(5000))
            m_server.kill();
        m_server.waitForFinished(5000);
    }
    PrivateXvfb(const PrivateXvfb &) = delete;
    PrivateXvfb &operator=(const PrivateXvfb &) = delete;

    const QString &display() const { return m_display; }

private:
    QProcess m_server;
    QString m_display;
};

// What the tests of this program that AFilter names gave on another display, run in a
// process of their own.
struct TestsElsewhere
{
    bool ended = false;
    int exitCode = -1;
    std::string output;
};

inline TestsElsewhere RunTestsOnDisplay(const QString &ADisplay, const QString &AFilter,
                                        int ATimeoutMs)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("DISPLAY", ADisplay);
    environment.insert("ZARNIC_TEST_X11", "1");
    environment.remove("QT_QPA_PLATFORM");
    QProcess tests;
    tests.setProcessEnvironment(environment);
    tests.setProcessChannelMode(QProcess::MergedChannels);
    tests.start(QCoreApplication::applicationFilePath(),
                {"--gtest_filter=" + AFilter, "--gtest_brief=1"});
    TestsElsewhere result;
    if (!tests.waitForStarted(5000))
        return result;
    result.ended = tests.waitForFinished(ATimeoutMs);
    result.output = tests.readAll().toStdString();
    if (!result.ended) {
        tests.kill();
        tests.waitForFinished(5000);
    }
    result.exitCode = tests.exitCode();
    return result;
}

} // namespace zarnic::testing
