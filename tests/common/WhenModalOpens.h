#pragma once

#include <functional>

#include <QApplication>
#include <QTimer>
#include <QWidget>

namespace zarnic::testing {

// Answers the next modal window once it is open (the code under test opens it after this call).
inline void WhenModalOpens(std::function<void(QWidget *)> AAnswer)
{
    QTimer::singleShot(0, [AAnswer] {
        if (QWidget *dialog = QApplication::activeModalWidget())
            AAnswer(dialog);
        else
            WhenModalOpens(AAnswer);
    });
}

} // namespace zarnic::testing
