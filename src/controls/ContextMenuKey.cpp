/*
 * Installs one application-wide event filter that turns Shift+F10 into a Menu-key press followed
 * by a keyboard context-menu event. The filter object is parented to qApp, and a static QPointer
 * remembers it so a second install does nothing.
 */
#include "controls/ContextMenuKey.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QPointer>
#include <QWidget>

namespace zarnic {

namespace {

bool isShiftF10(const QKeyEvent &AKey)
{
    // Keypad state is masked out; any other modifier besides Shift, such as Ctrl, stops the match.
    return AKey.key() == Qt::Key_F10 &&
           (AKey.modifiers() & ~Qt::KeypadModifier) == Qt::ShiftModifier;
}

// Where the windowing system sends the context-menu event of the key: the keyboard's grabber,
// an open popup, else the focused control.
QWidget *menuReceiver(QWidget *AFallback)
{
    if (QWidget *grabber = QWidget::keyboardGrabber())
        return grabber;
    if (QWidget *popup = QApplication::activePopupWidget())
        return popup->focusWidget() ? popup->focusWidget() : popup;
    if (QWidget *focused = QApplication::focusWidget())
        return focused;
    return AFallback;
}

class TContextMenuKeys final : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *AWatched, QEvent *AEvent) override
    {
        // Key presses reach the window first, then the control: taken at the control.
        if (AEvent->type() != QEvent::KeyPress || !AWatched->isWidgetType() ||
            !isShiftF10(*static_cast<QKeyEvent *>(AEvent)))
            return false;
        // QPointer because the sent Menu key may destroy the control, which then makes the
        // fallback passed to menuReceiver null.
        QPointer<QWidget> control = static_cast<QWidget *>(AWatched);
        QKeyEvent menuKey(QEvent::KeyPress, Qt::Key_Menu, Qt::NoModifier);
        QCoreApplication::sendEvent(control, &menuKey);
        QWidget *receiver = menuReceiver(control);
        if (receiver && receiver->isEnabled()) {
            // The menu opens at the centre of the receiver's cursor rectangle, mapped to screen
            // coordinates for the global position.
            const QPoint at = receiver->inputMethodQuery(Qt::ImCursorRectangle).toRect().center();
            QContextMenuEvent menu(QContextMenuEvent::Keyboard, at, receiver->mapToGlobal(at),
                                   Qt::NoModifier);
            QCoreApplication::sendEvent(receiver, &menu);
        }
        // The Shift+F10 press is consumed even when no enabled receiver gets a menu.
        return true;
    }
};

QPointer<TContextMenuKeys> &installed()
{
    static QPointer<TContextMenuKeys> keys;
    return keys;
}

} // namespace

void InstallContextMenuKeys()
{
    // Does nothing before a QApplication exists; the QPointer clears if qApp deletes the filter.
    if (installed() || !qApp)
        return;
    installed() = new TContextMenuKeys(qApp);
    qApp->installEventFilter(installed());
}

} // namespace zarnic
