#pragma once

#include <gtest/gtest.h>

#include <functional>

#include <QApplication>
#include <QDialog>
#include <QPushButton>
#include <QTimer>
#include <QString>
#include <QWidget>

namespace zarnic::testing {

// The push button of a dialog that carries ACaption; a test failure when there is none.
inline QPushButton *buttonNamed(QWidget *ADialog, const QString &ACaption)
{
    for (QPushButton *button : ADialog->findChildren<QPushButton *>())
        if (button->text() == ACaption)
            return button;
    ADD_FAILURE() << "no button " << ACaption.toStdString();
    return nullptr;
}

// Clicks the button with ACaption. A dialog without it is closed unanswered, so a changed
// dialog flow fails the test instead of waiting in the dialog's event loop until the time-out.
inline void press(QWidget *ADialog, const QString &ACaption)
{
    if (QPushButton *button = buttonNamed(ADialog, ACaption)) {
        button->click();
        return;
    }
    if (auto *dialog = qobject_cast<QDialog *>(ADialog))
        dialog->done(QDialog::Rejected);
    else
        ADialog->close();
}

// Answers the next modal dialog once it is open (from the event loop of the dialog itself).
inline void whenDialogOpens(std::function<void(QWidget *)> AAnswer)
{
    QTimer::singleShot(0, [AAnswer] {
        QWidget *dialog = QApplication::activeModalWidget();
        if (!dialog) {
            whenDialogOpens(AAnswer);
            return;
        }
        AAnswer(dialog);
    });
}

} // namespace zarnic::testing
