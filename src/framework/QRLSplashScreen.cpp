/*
 * Shows one splash picture at a time and closes it on its own. The window is kept in g_splash, a
 * guarded pointer that turns null once the closed window deletes itself, so a later call builds a
 * new window while an open one is only shown and raised again. Its duration is split into five
 * timer ticks. A click, or any modal window shown anywhere in the application (seen through an
 * application-wide event filter), closes it early. ConnectSplashScreen installs the start service,
 * which picks the picture by language and centres it over the main form when the form's placement
 * is known.
 */
#include "framework/QRLSplashScreen.h"

#include "framework/QORProgObj.h"

#include <QApplication>
#include <QDialog>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

namespace zarnic {

namespace {

// Guarded pointer: it reads as null again once the splash is deleted, which closing causes through
// WA_DeleteOnClose.
QPointer<TSplashScreen> g_splash;

} // namespace

TSplashScreen::TSplashScreen(const QImage &APicture, int32_t ADuration)
    : QWidget(nullptr, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    setObjectName("SplashScreen");
    // Closing deletes the window, and that clears g_splash, so the next ShowSplashScreenPicture
    // builds a new one.
    setAttribute(Qt::WA_DeleteOnClose);
    setAccessibleName(QApplication::applicationName());
    QPalette colours = palette();
    colours.setColor(QPalette::Window, Qt::white);
    setPalette(colours);
    setAutoFillBackground(true);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *image = new QLabel(this);
    image->setObjectName("SplashImage");
    image->setPixmap(QPixmap::fromImage(APicture));
    image->setCursor(Qt::PointingHandCursor);
    // A click on the picture reaches mousePressEvent.
    image->setAttribute(Qt::WA_TransparentForMouseEvents);
    layout->addWidget(image);
    // A null picture still gets a 300 by 200 window.
    resize(APicture.isNull() ? QSize(300, 200) : APicture.size());

    SplashTimer = new QTimer(this);
    SplashTimer->setObjectName("SplashTimer");
    // The duration is split into five ticks. Example: 3000 ms gives 600 ms ticks, and the splash
    // closes on the fifth tick at 3000 ms. Any duration under 5 gives 0.
    const int32_t interval = ADuration / 5;
    SplashTimer->setInterval(interval);
    connect(SplashTimer, &QTimer::timeout, this, [this] {
        if (++m_ticks >= 5) {
            SplashTimer->stop();
            close();
        }
    });
    // An interval of 0 would fire at once: the splash then waits for a click.
    if (interval > 0)
        SplashTimer->start();
    // Watches the events of every object in the application, so that windows shown anywhere reach
    // eventFilter.
    qApp->installEventFilter(this);
}

void TSplashScreen::mousePressEvent(QMouseEvent *)
{
    SplashTimer->stop();
    close();
}

bool TSplashScreen::eventFilter(QObject *AWatched, QEvent *AEvent)
{
    if (AEvent->type() == QEvent::Show && AWatched != this) {
        auto *widget = qobject_cast<QWidget *>(AWatched);
        if (widget && widget->isWindow() && widget->isModal()) {
            SplashTimer->stop();
            // Closing is left to the event loop, so it happens after the modal window's show event
            // has been handled.
            QTimer::singleShot(0, this, &QWidget::close);
        } else if (widget && widget->isWindow() && !widget->inherits("QMenu")) {
            // Stays in front of the main window even where no window manager keeps it there.
            QTimer::singleShot(0, this, &QWidget::raise);
        }
    }
    return QWidget::eventFilter(AWatched, AEvent);
}

void ShowSplashScreenPicture(const QImage &APicture, int32_t ADuration, int32_t ACenterY,
                             int32_t ACenterX)
{
    if (g_splash) {
        g_splash->show();
        g_splash->raise();
        return;
    }
    auto *splash = new TSplashScreen(APicture, ADuration);
    // Both coordinates 0 mean no centre was given.
    if (ACenterY == 0 && ACenterX == 0) {
        if (QScreen *screen = QGuiApplication::primaryScreen())
            splash->move(screen->availableGeometry().center() -
                         QPoint(splash->width() / 2, splash->height() / 2));
    } else {
        splash->move(ACenterX - splash->width() / 2, ACenterY - splash->height() / 2);
    }
    g_splash = splash;
    splash->show();
}

TSplashScreen *SplashScreenWindow()
{
    return g_splash;
}

void ConnectSplashScreen(TQORProgObj &AProgObj, const QImage &APictureEN, const QImage &APictureDE)
{
    AProgObj.Services.ShowSplashScreen = [APictureEN, APictureDE](TQORProgObj &AProg) {
        const QImage &picture =
            AProg.Language() == 1 && !APictureDE.isNull() ? APictureDE : APictureEN;
        // Neither language has a picture, so nothing is shown.
        if (picture.isNull())
            return;
        int32_t centerY = 0;
        int32_t centerX = 0;
        // Centres over the main form only once its placement is loaded; otherwise both stay 0,
        // which means the screen centre.
        if (AProg.PlacementLoaded() && AProg.MainForm()) {
            const QRect frame = AProg.MainForm()->geometry();
            centerY = frame.top() + frame.height() / 2;
            centerX = frame.left() + frame.width() / 2;
        }
        ShowSplashScreenPicture(picture, AProg.SplashScreenDuration, centerY, centerX);
    };
}

} // namespace zarnic
