#pragma once

#include <QApplication>
#include <QStringList>
#include <QTimer>
#include <QWidget>

// "--grab FILE" on the command line: save a picture of the shown window and quit.
inline void GrabWindowWhenAsked(QWidget &AWindow)
{
    const QStringList args = QApplication::arguments();
    const int grab = static_cast<int>(args.indexOf("--grab"));
    if (grab < 0 || grab + 1 >= args.size())
        return;
    const QString file = args[grab + 1];
    QTimer::singleShot(300, &AWindow, [&AWindow, file] {
        AWindow.grab().save(file);
        QApplication::quit();
    });
}
