#pragma once

#include "WaitUntil.h"

#include <QProcess>
#include <QString>
#include <QStringList>

namespace zarnic::testing {

// A private X server of the given size for the length of a test; Stop ends it before that,
// as a server that dies under its clients.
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

} // namespace zarnic::testing
