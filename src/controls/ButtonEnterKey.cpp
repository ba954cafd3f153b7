/*
 * Installs one application-wide event filter that turns an unmodified Enter or Return key press on
 * a push or tool button into a click of that button. A static QPointer remembers the filter, so
 * later calls do nothing while it lives.
 */
#include "controls/ButtonEnterKey.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>

namespace zarnic {

namespace {

bool isEnter(const QKeyEvent &AKey)
{
    // The keypad flag is masked out so that the numeric keypad's Enter counts; Shift, Ctrl or any
    // other modifier leaves the key alone.
    return (AKey.key() == Qt::Key_Return || AKey.key() == Qt::Key_Enter) &&
           (AKey.modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
}

class TButtonEnterKeys final : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *AWatched, QEvent *AEvent) override
    {
        if (AEvent->type() != QEvent::KeyPress || !isEnter(*static_cast<QKeyEvent *>(AEvent)))
            return false;
        auto *button = qobject_cast<QAbstractButton *>(AWatched);
        if (!button ||
            (!qobject_cast<QPushButton *>(button) && !qobject_cast<QToolButton *>(button)))
            return false;
        // Taken here in any case: a dialog would otherwise hand Enter on to its default button.
        button->click();
        return true;
    }
};

QPointer<TButtonEnterKeys> &installed()
{
    // QPointer becomes null when the filter, a child of qApp, is destroyed.
    static QPointer<TButtonEnterKeys> keys;
    return keys;
}

} // namespace

void InstallButtonEnterKeys()
{
    // Without a QApplication there is nothing to install on or to own the filter.
    if (installed() || !qApp)
        return;
    installed() = new TButtonEnterKeys(qApp);
    qApp->installEventFilter(installed());
}

} // namespace zarnic
