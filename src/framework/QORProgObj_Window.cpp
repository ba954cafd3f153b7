#include "framework/QORProgObj.h"

#include "framework/QRLConfig.h"
#include "lang/SprResGlobal.h"
#include "platform/QtText.h"

#include <algorithm>

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QMenu>
#include <QPointer>
#include <QScreen>
#include <QStyle>
#include <QSystemTrayIcon>
#include <QTimer>
#include <QWidget>

namespace zarnic {
namespace {

constexpr char kWindowSection[] = "windowsize";

std::string textOf(int32_t AID)
{
    return AID >= 0 && AID < static_cast<int32_t>(GlobalTexts.size())
               ? GlobalTexts[static_cast<size_t>(AID)]
               : std::string();
}

std::vector<QRect> currentScreens()
{
    std::vector<QRect> screens;
    for (const QScreen *screen : QGuiApplication::screens())
        screens.push_back(screen->geometry());
    return screens;
}

// Un-minimised while hidden, the window would be mapped at once, before show() tells the
// window manager that it stays on top: it would come back as an ordinary window.
void showFromTray(QWidget *AForm)
{
    AForm->show();
    AForm->setWindowState(AForm->windowState() & ~Qt::WindowMinimized);
}

bool isFixedSize(const QWidget *AForm)
{
    return AForm->minimumSize() == AForm->maximumSize();
}

// While the main window sits in the tray, a modal window is all the person can reach: the tray
// icon takes no clicks until it closes, and the tray host may have no taskbar. The window
// manager minimises such a window with its owner; it comes back at once, and un-minimised, the
// window manager raises it and gives it the keyboard.
class TModalWindowKeeper final : public QObject
{
public:
    TModalWindowKeeper(QWidget *AMainForm, QSystemTrayIcon *AIcon)
        : QObject(AIcon), m_mainForm(AMainForm), m_icon(AIcon)
    {
        qApp->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *AWatched, QEvent *AEvent) override
    {
        if (AEvent->type() != QEvent::WindowStateChange)
            return false;
        const auto *window = qobject_cast<QWidget *>(AWatched);
        // Queued: the main window goes to the tray right after its own state change.
        if (window && window->isWindow() && window->isModal() && window->isMinimized())
            QTimer::singleShot(0, this, [this] { bringBack(); });
        return false;
    }

private:
    void bringBack()
    {
        if (!m_mainForm || m_mainForm->isVisible() || !m_icon->isVisible())
            return;
        for (QWidget *window : QApplication::topLevelWidgets())
            if (window->isVisible() && window->isModal() && window->isMinimized())
                window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
    }

    QPointer<QWidget> m_mainForm;
    QSystemTrayIcon *m_icon;
};

} // namespace

bool PlacementLiesOnScreens(const QRect &AWindow, const std::vector<QRect> &AScreens)
{
    if (AWindow.width() <= 0 || AWindow.height() <= 0)
        return false;
    const QRect titleBand(AWindow.x(), AWindow.y(), AWindow.width(),
                          std::min(50, AWindow.height()));
    const int neededWidth = std::min(100, AWindow.width());
    return std::any_of(AScreens.begin(), AScreens.end(), [&](const QRect &AScreen) {
        const QRect onScreen = titleBand.intersected(AScreen);
        return onScreen.height() == titleBand.height() && onScreen.width() >= neededWidth;
    });
}

// ---- main-form relays ----

bool TQORProgObj::eventFilter(QObject *AWatched, QEvent *AEvent)
{
    if (AWatched != m_mainForm.data())
        return false;
    switch (AEvent->type()) {
    case QEvent::Close:
        if (!MainFormCloseQuery()) {
            AEvent->ignore();
            return true;
        }
        // The program ends with its main window, once the close went through.
        QMetaObject::invokeMethod(
            this,
            [this] {
                if (!m_mainForm || !m_mainForm->isVisible())
                    requestQuit();
            },
            Qt::QueuedConnection);
        break;
    case QEvent::Show:
        MainFormShow();
        break;
    case QEvent::WindowStateChange:
        if (m_trayCreated && TrayMinimizeToTrayIcon)
            MainFormMinimize();
        break;
    default:
        break;
    }
    return false;
}

bool TQORProgObj::MainFormCloseQuery()
{
    m_settings->SaveOnExit();
    if (TrayCloseToTrayIcon && m_trayCreated && m_mainForm && TrayUsable() && !m_closingFromTray) {
        hideToTray();
        return false;
    }
    return !QuitAllowed || QuitAllowed();
}

void TQORProgObj::MainFormShow()
{
    // The window is back (a later start, the tray): the person goes on with the program, and
    // an end put off until the lists had run is called off.
    m_quitRequested = false;
    m_settings->ApplyQueuedContainerValuesOnShow();
}

void TQORProgObj::MainFormMinimize()
{
    if (!m_mainForm || !m_trayCreated || !TrayUsable())
        return;
    if (m_mainForm->windowState() & Qt::WindowMinimized) {
        m_trayIcon->show();
        // Hiding inside the state change confuses some window managers: do it right after.
        QTimer::singleShot(0, m_mainForm.data(), [form = m_mainForm] {
            if (form)
                form->hide();
        });
    }
}

// Ending the event loop would also end every wait of a running list at once.
void TQORProgObj::requestQuit()
{
    if (m_quitRequested || !QuitDeferred || !QuitDeferred()) {
        QCoreApplication::quit();
        return;
    }
    m_quitRequested = true;
    for (QWidget *window : QApplication::topLevelWidgets())
        if (window->isVisible() && !window->isModal())
            window->hide();
}

void TQORProgObj::hideToTray()
{
    m_mainForm->hide();
    m_trayIcon->show();
}

// ---- tray icon ----

bool TQORProgObj::TrayUsable() const
{
    return QSystemTrayIcon::isSystemTrayAvailable();
}

void TQORProgObj::CreateTrayIcon()
{
    if (m_trayCreated)
        return;
    m_trayIcon = new QSystemTrayIcon(this);
    QIcon icon = QApplication::windowIcon();
    if (icon.isNull())
        icon = QApplication::style()->standardIcon(QStyle::SP_ComputerIcon);
    m_trayIcon->setIcon(icon);
    connect(m_trayIcon, &QSystemTrayIcon::activated, this,
            [this](QSystemTrayIcon::ActivationReason AReason) {
                if (AReason == QSystemTrayIcon::DoubleClick || AReason == QSystemTrayIcon::Trigger)
                    TrayIconClick();
            });
    m_trayMenu = new QMenu();
    m_trayShowItem = m_trayMenu->addAction(QStringLiteral("Open"));
    m_trayMenu->addSeparator();
    m_trayExitItem = m_trayMenu->addAction(QStringLiteral("Exit"));
    connect(m_trayShowItem, &QAction::triggered, this, [this] { TrayIconClick(); });
    connect(m_trayExitItem, &QAction::triggered, this, [this] { TrayExitClick(); });
    m_trayIcon->setContextMenu(m_trayMenu);
    if (m_mainForm)
        new TModalWindowKeeper(m_mainForm, m_trayIcon);
    const bool visible = TrayIconAlwaysVisible ||
                         (m_enableParameterTray && HasCommandLineSwitch("-tray", CommandLine()));
    if (visible && TrayUsable())
        m_trayIcon->show();
    m_trayCreated = true;
    applyTrayLanguage();
}

void TQORProgObj::applyTrayLanguage()
{
    if (!m_trayCreated)
        return;
    m_trayShowItem->setText(toQString(textOf(kTxtOpen)));
    m_trayExitItem->setText(toQString(textOf(kTxtExit)));
    m_trayIcon->setToolTip(toQString(TitleText()));
}

void TQORProgObj::TrayIconClick()
{
    if (!m_mainForm || !m_trayCreated)
        return;
    showFromTray(m_mainForm);
    m_mainForm->raise();
    m_mainForm->activateWindow();
    if (!TrayIconAlwaysVisible)
        m_trayIcon->hide();
}

void TQORProgObj::TrayExitClick()
{
    if (!m_mainForm)
        return;
    m_closingFromTray = true;
    m_mainForm->close();
    m_closingFromTray = false;
}

// ---- a later start ----

void TQORProgObj::InstanceParamsReceived(const TStrArray &AParams, bool ABatchProcess)
{
    if (OnNewInstance)
        OnNewInstance(AParams, ABatchProcess && EnableBatchProcessor);
}

void TQORProgObj::InstanceNotificationReceived()
{
    if (!m_mainForm || BatchMode)
        return;
    // The splash screen lets queued calls in while the start shows it; the window is the
    // start's to show first.
    if (m_starting) {
        m_notificationHeld = true;
        return;
    }
    if (!m_mainForm->isVisible()) {
        showFromTray(m_mainForm);
        if (m_trayCreated && !TrayIconAlwaysVisible)
            m_trayIcon->hide();
    } else if (m_mainForm->windowState() & Qt::WindowMinimized) {
        m_mainForm->setWindowState(m_mainForm->windowState() & ~Qt::WindowMinimized);
    }
    m_mainForm->raise();
    m_mainForm->activateWindow();
}

// ---- window placement ----

void TQORProgObj::SaveWindowSize(TConfigSaver &ADocument)
{
    if (!m_mainForm)
        return;
    const Qt::WindowStates state = m_mainForm->windowState();
    const bool maximized = state & Qt::WindowMaximized;
    const bool normal =
        !(state & (Qt::WindowMaximized | Qt::WindowMinimized | Qt::WindowFullScreen));
    if (!m_saveNoDefaultValues || !normal)
        ADocument.WriteBool(kWindowSection, "maximized", maximized);
    // Qt's geometry is in device-independent pixels: the stored size reads back unchanged
    // on a scaled screen.
    ADocument.WriteInteger(kWindowSection, "top", m_mainForm->y());
    ADocument.WriteInteger(kWindowSection, "left", m_mainForm->x());
    if (!isFixedSize(m_mainForm)) {
        ADocument.WriteInteger(kWindowSection, "width", m_mainForm->width());
        ADocument.WriteInteger(kWindowSection, "height", m_mainForm->height());
    }
    m_settings->SaveWindowSizeContainers(ADocument);
    if (OnWindowSizeSave)
        OnWindowSizeSave(kWindowSection, ADocument);
}

void TQORProgObj::LoadWindowSize(TConfigSaver &ADocument)
{
    if (!m_mainForm || !m_saveWindowSize)
        return;
    if (ADocument.ReadString(kWindowSection, "maximized", "0") == "1") {
        m_mainForm->setWindowState(m_mainForm->windowState() | Qt::WindowMaximized);
    } else {
        int32_t width = 0, height = 0, left = 0, top = 0;
        QSize size = m_mainForm->size();
        if (ADocument.TryReadInteger(kWindowSection, "width", width) && width > 0)
            size.setWidth(width);
        if (ADocument.TryReadInteger(kWindowSection, "height", height) && height > 0)
            size.setHeight(height);
        if (size != m_mainForm->size() && !isFixedSize(m_mainForm)) {
            m_mainForm->resize(size);
            m_placementLoaded = true;
        }
        const bool hasLeft = ADocument.TryReadInteger(kWindowSection, "left", left);
        const bool hasTop = ADocument.TryReadInteger(kWindowSection, "top", top);
        if (hasLeft || hasTop) {
            const QPoint position(hasLeft ? left : m_mainForm->x(), hasTop ? top : m_mainForm->y());
            if (PlacementLiesOnScreens(QRect(position, m_mainForm->size()), currentScreens())) {
                m_mainForm->move(position);
                m_placementLoaded = true;
            }
        }
    }
    m_settings->LoadWindowSizeContainers(ADocument);
    if (OnWindowSizeLoad)
        OnWindowSizeLoad(kWindowSection, ADocument);
}

void TQORProgObj::AutoMaximizeIfTooBig()
{
    if (!m_mainForm)
        return;
    const QScreen *screen = m_mainForm->screen();
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    // Sizes and screen are both in device-independent pixels: no scale factor between them.
    const QRect area = screen->geometry();
    if (m_mainForm->height() + 50 >= area.height() || m_mainForm->width() + 25 >= area.width())
        m_mainForm->setWindowState(m_mainForm->windowState() | Qt::WindowMaximized);
}

} // namespace zarnic
