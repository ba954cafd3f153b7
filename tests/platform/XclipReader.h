#pragma once

#include "../common/WaitUntil.h"

#include <QEventLoop>
#include <QProcess>
#include <QStringList>
#include <QTimer>

#include <string>

namespace zarnic::testing {

// Reads the clipboard in one format through xclip, another X client. The event loop runs
// meanwhile, so that this process can answer xclip's request for its own clipboard.
inline std::string readClipboardWithXclip(const std::string &format)
{
    QProcess xclip;
    QEventLoop loop;
    QObject::connect(&xclip, &QProcess::finished, &loop, &QEventLoop::quit);
    QTimer::singleShot(kReadyTimeoutMs, &loop, &QEventLoop::quit);
    xclip.start(QStringLiteral("xclip"),
                {QStringLiteral("-o"), QStringLiteral("-selection"), QStringLiteral("clipboard"),
                 QStringLiteral("-t"), QString::fromStdString(format)});
    loop.exec();
    if (xclip.state() != QProcess::NotRunning) {
        xclip.kill();
        xclip.waitForFinished();
        return "<timeout>";
    }
    return xclip.readAllStandardOutput().toStdString();
}

} // namespace zarnic::testing
