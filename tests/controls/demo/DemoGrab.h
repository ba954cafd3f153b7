#pragma once

#include <QApplication>
#include <QDialog>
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

// The command-line argument after ASwitch; empty when there is none.
inline QString DemoArgumentAfter(const char *ASwitch)
{
    const QStringList args = QApplication::arguments();
    const int at = static_cast<int>(args.indexOf(ASwitch));
    return at >= 0 && at + 1 < args.size() ? args[at + 1] : QString();
}

// "--grab FILE" for a modal dialog: after ADelayMs save a picture of it and cancel it.
inline void GrabModalDialogWhenAsked(int ADelayMs)
{
    const QString file = DemoArgumentAfter("--grab");
    if (file.isEmpty())
        return;
    QTimer::singleShot(ADelayMs, [file] {
        if (QWidget *window = QApplication::activeModalWidget()) {
            window->grab().save(file);
            static_cast<QDialog *>(window)->reject();
        }
    });
}
