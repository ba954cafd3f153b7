#include "controls/WindowPlacement.h"

#include <algorithm>
#include <vector>

#include <QApplication>
#include <QDateTime>
#include <QDialog>
#include <QEvent>
#include <QFontMetrics>
#include <QGridLayout>
#include <QGuiApplication>
#include <QLayout>
#include <QMainWindow>
#include <QMessageBox>
#include <QPointer>
#include <QScreen>
#include <QSpacerItem>
#include <QTimer>
#include <QVariant>
#include <QWidget>
#include <QWindow>

namespace zarnic {
namespace {

// Until the window manager has framed a window its frame is unknown; a title bar and a thin
// border of this size are kept free for it.
const QMargins kAssumedFrame(6, 32, 6, 6);

// While the window manager is still building a frame, Qt may report the margins of a frame
// that does not yet hold the window (negative sides) and a position within it.
bool frameSettled(const QWidget *AWindow)
{
    const QWindow *handle = AWindow->windowHandle();
    if (!handle || !AWindow->isVisible())
        return false;
    const QMargins margins = handle->frameMargins();
    return !margins.isNull() && margins.left() >= 0 && margins.top() >= 0 &&
           margins.right() >= 0 && margins.bottom() >= 0;
}

// The frame as the window manager holds it now. A widget keeps the frame margins it read last
// until it is moved: read while the frame was still being built, they stay wrong as long as the
// window stays put, and a window placed by them lands far off.
QRect frameNow(const QWidget *AWindow)
{
    const QWindow *handle = AWindow->windowHandle();
    return handle ? handle->frameGeometry() : AWindow->frameGeometry();
}

QMargins frameOf(const QWidget *AWindow)
{
    if (frameSettled(AWindow))
        return AWindow->windowHandle()->frameMargins();
    // Another window of the program shows what the window manager puts around a window.
    for (const QWidget *other : QApplication::topLevelWidgets())
        if (other != AWindow && frameSettled(other))
            return other->windowHandle()->frameMargins();
    return kAssumedFrame;
}

// A window fitted before its frame settled is placed once more when it has: until then its
// position may be one the window manager never meant to keep.
const char *const kPlaceWhenFramed = "zarnicPlaceWhenFramed";

QScreen *screenOf(const QWidget *AWindow)
{
    if (AWindow->testAttribute(Qt::WA_Moved) || AWindow->isVisible())
        if (QScreen *screen = QGuiApplication::screenAt(AWindow->geometry().center()))
            return screen;
    return AWindow->screen();
}

// The smallest size the window's layout lets it have at the given width.
QSize leastSize(QWidget *AWindow, int AWidth)
{
    QLayout *layout = AWindow->layout();
    if (!layout)
        return AWindow->minimumSizeHint().expandedTo(QSize(0, 0));
    layout->activate();
    const QSize least = layout->totalMinimumSize();
    const int height =
        layout->hasHeightForWidth() ? layout->totalMinimumHeightForWidth(AWidth) : least.height();
    return QSize(least.width(), std::max(height, least.height()));
}

int clampInto(int AStart, int ALength, int AFirst, int ALast)
{
    if (ALength > ALast - AFirst)
        return AFirst;
    return std::clamp(AStart, AFirst, ALast - ALength);
}

void setHeightWithin(QWidget *AWindow, int AHeight)
{
    if (AWindow->minimumHeight() == AWindow->maximumHeight())
        AWindow->setFixedHeight(AHeight);
    else
        AWindow->setMinimumHeight(std::min(AWindow->minimumHeight(), AHeight));
    AWindow->resize(AWindow->width(), AHeight);
}

void setWidthWithin(QWidget *AWindow, int AWidth)
{
    if (AWindow->minimumWidth() == AWindow->maximumWidth())
        AWindow->setFixedWidth(AWidth);
    else
        AWindow->setMinimumWidth(std::min(AWindow->minimumWidth(), AWidth));
    AWindow->resize(AWidth, AWindow->height());
}

bool staysOnTop(const QWidget *AWindow)
{
    if (AWindow->windowFlags().testFlag(Qt::WindowStaysOnTopHint))
        return true;
    const QWindow *handle = AWindow->windowHandle();
    return handle && handle->flags().testFlag(Qt::WindowStaysOnTopHint);
}

QWidget *widgetOf(const QWindow *AHandle)
{
    if (!AHandle)
        return nullptr;
    for (QWidget *widget : QApplication::topLevelWidgets())
        if (widget->windowHandle() == AHandle)
            return widget;
    return nullptr;
}

// Menus, tips and the splash screen come and go on their own. A window that bypasses the window
// manager, such as the tray icon's, lives inside another program's window, which places it.
bool isPassing(const QWidget *AWindow)
{
    if (AWindow->windowFlags().testFlag(Qt::BypassWindowManagerHint))
        return true;
    switch (AWindow->windowType()) {
    case Qt::Popup:
    case Qt::ToolTip:
    case Qt::SplashScreen:
    case Qt::Desktop:
        return true;
    default:
        return false;
    }
}

// Windows that belong to another: dialogs, boxes and questions, and windows made with a
// parent. The main window and the windows of its own standing belong to none.
bool isOwnedKind(const QWidget *AWindow)
{
    return !isPassing(AWindow) &&
           (AWindow->parentWidget() != nullptr || qobject_cast<const QDialog *>(AWindow));
}

// The main window keeps the placement it restores for itself.
bool isFittedKind(const QWidget *AWindow)
{
    return !isPassing(AWindow) &&
           !(qobject_cast<const QMainWindow *>(AWindow) && AWindow->parentWidget() == nullptr);
}

QWidget *lastActiveWindow(const QWidget *AExcept);

// A window opened while none of the program's windows is active (a HotKey pressed in another
// program) stays on its own: made transient, it would pull the main window up with it. Just
// after a window of the program closed no window is active either, for a moment: then the
// window that had the keyboard before it is the owner.
QWidget *ownerOf(QWidget *AWindow)
{
    if (QWidget *parent = AWindow->parentWidget())
        return parent->window();
    if (QWidget *known = widgetOf(AWindow->windowHandle()->transientParent()))
        return known;
    QWidget *active = QApplication::activeWindow();
    if (active && active != AWindow && active->isVisible())
        return active;
    return lastActiveWindow(AWindow);
}

bool isMainWindow(const QWidget *AWindow)
{
    return qobject_cast<const QMainWindow *>(AWindow) && AWindow->parentWidget() == nullptr;
}

// A box on its own still stands above every window of the program that stays on top, and
// above everything while the main window that stays on top waits in the tray: a person
// working in another program that stays on top would not see it, yet it has the keyboard.
void standAboveTheProgram(QWidget *AWindow)
{
    for (const QWidget *other : QApplication::topLevelWidgets())
        if (other != AWindow && (other->isVisible() || isMainWindow(other)) && !isPassing(other) &&
            staysOnTop(other)) {
            AWindow->windowHandle()->setFlag(Qt::WindowStaysOnTopHint, true);
            return;
        }
}

// The window's own stay-on-top wish, or its owner's state.
void followOwner(QWidget *AWindow, const QWidget *AOwner)
{
    QWindow *handle = AWindow->windowHandle();
    const bool onTop =
        AWindow->windowFlags().testFlag(Qt::WindowStaysOnTopHint) || (AOwner && staysOnTop(AOwner));
    if (handle->flags().testFlag(Qt::WindowStaysOnTopHint) != onTop)
        handle->setFlag(Qt::WindowStaysOnTopHint, onTop);
}

// A transient window stands in its owner's layer, above it. Qt marks only dialogs and their
// kin as transient for the window manager; a plain window of an owner that stays on top
// stays on top itself (changed before mapping, Qt makes the native window anew).
void takeOwner(QWidget *AWindow)
{
    QWidget *owner = ownerOf(AWindow);
    if (owner == nullptr) {
        standAboveTheProgram(AWindow);
        return;
    }
    if (owner == AWindow || !owner->windowHandle())
        return;
    if (!AWindow->windowHandle()->transientParent())
        AWindow->windowHandle()->setTransientParent(owner->windowHandle());
    if (AWindow->windowType() == Qt::Window)
        followOwner(AWindow, owner);
}

void fitNow(QWidget *AWindow, bool APlace)
{
    QScreen *screen = AWindow ? screenOf(AWindow) : nullptr;
    if (!screen)
        return;
    const QRect area = screen->availableGeometry();
    const QMargins frame = frameOf(AWindow);
    const QRect room = area.marginsRemoved(frame);
    const QSize least = leastSize(AWindow, std::min(AWindow->width(), room.width()));
    if (AWindow->width() > room.width())
        setWidthWithin(AWindow, std::max(room.width(), least.width()));
    if (AWindow->height() > room.height())
        setHeightWithin(AWindow, std::max(room.height(), least.height()));
    if (AWindow->isVisible() && !frameSettled(AWindow))
        AWindow->setProperty(kPlaceWhenFramed, true);
    if (!APlace)
        return;
    // Once framed, the frame is taken as the window manager holds it now, as the later looks
    // take it: its margins and the window's own position can come from two different moments
    // of a busy window manager.
    const QRect framed =
        frameSettled(AWindow) ? frameNow(AWindow) : AWindow->geometry().marginsAdded(frame);
    const QPoint inside(clampInto(framed.x(), framed.width(), area.left(), area.right() + 1),
                        clampInto(framed.y(), framed.height(), area.top(), area.bottom() + 1));
    if (inside == framed.topLeft())
        return;
    // Placed by the client's corner, as every resize places it: a move by the frame's corner
    // asks another gravity, and a window manager that answers late reads the earlier requests
    // by the later gravity.
    AWindow->setGeometry(QRect(inside + QPoint(frame.left(), frame.top()), AWindow->size()));
}

// A resize sent while Qt still holds a position from before the window manager framed the
// window can move it up by its title bar; out of reach, that title bar is never where a person
// put it.
bool titleBarAboveScreen(const QWidget *AWindow)
{
    const QScreen *screen = screenOf(AWindow);
    return screen && frameNow(AWindow).top() < screen->availableGeometry().top();
}

// The title as the window manager gets it: Qt adds the program's name.
QString titleAsShown(const QWidget *AWindow)
{
    QString title = AWindow->windowTitle();
    const QString program = QGuiApplication::applicationDisplayName();
    if (!program.isEmpty() && !title.endsWith(program))
        title += (title.isEmpty() ? QString() : QStringLiteral(" \u2014 ")) + program;
    return title;
}

// Window managers draw titles in about the desktop's own font, most of them bold; openbox's
// default is a point smaller than Qt's.
QFont titleFont()
{
    QFont font = QApplication::font();
    font.setBold(true);
    return font;
}

// Grown once by a spacer across the box's grid: the box fixes its own size when it shows and
// takes the spacer into it.
const char *const kCaptionSpacer = "zarnicCaptionSpacer";

void widenForCaption(QMessageBox *ABox)
{
    auto *grid = qobject_cast<QGridLayout *>(ABox->layout());
    if (!grid)
        return;
    const QMargins margins = grid->contentsMargins();
    const int width = CaptionWidth(ABox) - margins.left() - margins.right();
    // Used only while the grid still holds it: a layout built anew has deleted it.
    auto *spacer = static_cast<QSpacerItem *>(ABox->property(kCaptionSpacer).value<void *>());
    bool held = false;
    for (int i = 0; spacer && !held && i < grid->count(); ++i)
        held = grid->itemAt(i) == spacer;
    if (!held) {
        spacer = new QSpacerItem(width, 0, QSizePolicy::Minimum, QSizePolicy::Minimum);
        grid->addItem(spacer, grid->rowCount(), 0, 1, std::max(1, grid->columnCount()));
        ABox->setProperty(kCaptionSpacer, QVariant::fromValue<void *>(spacer));
    } else {
        spacer->changeSize(width, 0, QSizePolicy::Minimum, QSizePolicy::Minimum);
    }
    grid->invalidate();
}

void placeAgain(QWidget *AWindow)
{
    fitNow(AWindow, true);
}

const char *const kCheckDue = "zarnicPlacementCheckDue";
const char *const kFittedUntil = "zarnicFittedUntil";
// About two seconds of checks while the frame is still unknown.
const int kPlacementChecks = 20;
const int kCheckDelayMs = 100;

void fitToScreen(QWidget *AWindow, bool APlace);

bool fittedLately(const QWidget *AWindow)
{
    return QDateTime::currentMSecsSinceEpoch() < AWindow->property(kFittedUntil).toLongLong();
}

// The frame that tells where the window really is may come well after the move that put it out
// of reach, with no event of its own: the window is looked at again a little later. Shortly
// after the program fitted it, all of it belongs inside; later, a person may have moved it
// partly out, but never its title bar above the screen.
void checkPlacementSoon(QWidget *AWindow, int AChecksLeft)
{
    if (AChecksLeft <= 0 || AWindow->property(kCheckDue).toBool())
        return;
    AWindow->setProperty(kCheckDue, true);
    QTimer::singleShot(kCheckDelayMs, AWindow, [AWindow, AChecksLeft] {
        AWindow->setProperty(kCheckDue, QVariant());
        if (!AWindow->isVisible())
            return;
        if (!frameSettled(AWindow)) {
            checkPlacementSoon(AWindow, AChecksLeft - 1);
            return;
        }
        // The frame may settle without a move or resize of its own; left waiting, the place
        // owed would be taken at a person's first move and undo it.
        if (AWindow->property(kPlaceWhenFramed).toBool()) {
            AWindow->setProperty(kPlaceWhenFramed, QVariant());
            fitToScreen(AWindow, true);
            return;
        }
        const QScreen *screen = screenOf(AWindow);
        const bool lately = fittedLately(AWindow);
        if (titleBarAboveScreen(AWindow) ||
            (lately && screen && !screen->availableGeometry().contains(frameNow(AWindow))))
            placeAgain(AWindow);
        if (lately)
            checkPlacementSoon(AWindow, AChecksLeft - 1);
    });
}

void fitToScreen(QWidget *AWindow, bool APlace)
{
    fitNow(AWindow, APlace);
    if (AWindow && AWindow->isVisible()) {
        AWindow->setProperty(kFittedUntil, QDateTime::currentMSecsSinceEpoch() +
                                               kPlacementChecks * kCheckDelayMs);
        checkPlacementSoon(AWindow, kPlacementChecks);
    }
}

class TWindowPlacementRules final : public QObject
{
public:
    explicit TWindowPlacementRules(QObject *AParent) : QObject(AParent)
    {
        connect(qApp, &QGuiApplication::focusWindowChanged, this,
                &TWindowPlacementRules::keyboardMoved);
    }

    // The open window that had the keyboard last, unless another program took it since.
    QWidget *lastActive(const QWidget *AExcept) const
    {
        for (const QPointer<QWidget> &window : m_recent)
            if (window && window != AExcept && window->isVisible())
                return window;
        return nullptr;
    }

protected:
    bool eventFilter(QObject *AWatched, QEvent *AEvent) override
    {
        // Show comes after the native window exists and before it is mapped.
        if (AEvent->type() == QEvent::Show && AWatched->isWidgetType()) {
            auto *window = static_cast<QWidget *>(AWatched);
            if (window->isWindow() && window->windowHandle()) {
                if (isOwnedKind(window))
                    takeOwner(window);
                if (auto *box = qobject_cast<QMessageBox *>(window))
                    widenForCaption(box);
                // A dialog not placed by the program is centred by Qt after this, inside
                // the screen; moved here, it would stay where it was put.
                if (isFittedKind(window)) {
                    window->setProperty(kPlaceWhenFramed, true);
                    fitToScreen(window, window->testAttribute(Qt::WA_Moved));
                }
            }
        }
        if ((AEvent->type() == QEvent::Move || AEvent->type() == QEvent::Resize) &&
            AWatched->isWidgetType()) {
            auto *window = static_cast<QWidget *>(AWatched);
            if (window->isWindow() && window->property(kPlaceWhenFramed).toBool() &&
                frameSettled(window)) {
                window->setProperty(kPlaceWhenFramed, QVariant());
                fitToScreen(window, true);
            }
            if (window->isWindow() && isFittedKind(window))
                checkPlacementSoon(window, kPlacementChecks);
        }
        return false;
    }

private:
    // The keyboard leaving a window that is still open went to another program; leaving one
    // that closed, it is between two windows of the program.
    void keyboardMoved(QWindow *AFocus)
    {
        if (!AFocus) {
            if (!m_recent.empty() && m_recent.front() && m_recent.front()->isVisible())
                m_recent.clear();
            return;
        }
        QWidget *window = widgetOf(AFocus);
        if (!window || isPassing(window))
            return;
        std::erase_if(m_recent, [window](const QPointer<QWidget> &known) {
            return !known || known == window;
        });
        m_recent.insert(m_recent.begin(), window);
    }

    // Latest first.
    std::vector<QPointer<QWidget>> m_recent;
};

QPointer<TWindowPlacementRules> &installedRules()
{
    static QPointer<TWindowPlacementRules> rules;
    return rules;
}

QWidget *lastActiveWindow(const QWidget *AExcept)
{
    return installedRules() ? installedRules()->lastActive(AExcept) : nullptr;
}

} // namespace

void FitWindowToWorkArea(QWidget *AWindow)
{
    fitToScreen(AWindow, true);
}

int CaptionWidth(const QWidget *AWindow)
{
    const QFontMetrics metrics(titleFont());
    const QMargins frame = frameOf(AWindow);
    // The window manager centres the title between the buttons, so either side keeps room for
    // three of them (minimise, maximise, close), each about as wide as the bar is high.
    const int bar = std::min(frame.top(), metrics.height() + 6);
    const int wanted = metrics.horizontalAdvance(titleAsShown(AWindow)) + 6 * bar;
    const QScreen *screen = screenOf(AWindow);
    if (!screen)
        return wanted;
    return std::min(wanted, screen->availableGeometry().width() - frame.left() - frame.right());
}

void InstallWindowPlacementRules()
{
    if (installedRules() || !qApp)
        return;
    installedRules() = new TWindowPlacementRules(qApp);
    qApp->installEventFilter(installedRules());
}

// An owner switched to or from staying on top may have got a new native window, which its
// open boxes are no longer transient for: they take the owner's state themselves.
void FollowOwnersStayOnTop()
{
    // Owners come before the windows they own, so a chain of boxes follows in one pass each.
    const QWidgetList windows = QApplication::topLevelWidgets();
    for (int pass = 0; pass < windows.size(); ++pass) {
        bool changed = false;
        for (QWidget *window : windows) {
            QWindow *handle = window->windowHandle();
            if (!handle || !window->isVisible() || !handle->transientParent())
                continue;
            const bool before = handle->flags().testFlag(Qt::WindowStaysOnTopHint);
            followOwner(window, widgetOf(handle->transientParent()));
            changed |= before != handle->flags().testFlag(Qt::WindowStaysOnTopHint);
        }
        if (!changed)
            break;
    }
}

} // namespace zarnic
