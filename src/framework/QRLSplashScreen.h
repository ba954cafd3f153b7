#pragma once

#include <QImage>
#include <QPointer>
#include <QWidget>

#include <cstdint>

class QTimer;

namespace zarnic {

class TQORProgObj;

// The borderless picture shown at start; it closes itself after its time, on a click, or as soon
// as a modal dialog appears, so that it never covers a question.
class TSplashScreen final : public QWidget
{
public:
    TSplashScreen(const QImage &APicture, int32_t ADuration);

    QTimer *SplashTimer = nullptr;
    int32_t Ticks() const { return m_ticks; }

protected:
    void mousePressEvent(QMouseEvent *AEvent) override;
    bool eventFilter(QObject *AWatched, QEvent *AEvent) override;

private:
    int32_t m_ticks = 0;
};

// Shows the splash (an open one is only shown again). With both centre coordinates 0 it is
// centred on the screen.
void ShowSplashScreenPicture(const QImage &APicture, int32_t ADuration, int32_t ACenterY = 0,
                             int32_t ACenterX = 0);
// The open splash window, or none.
TSplashScreen *SplashScreenWindow();

// The component's start shows the German picture for German when there is one, else the
// English one; without a picture nothing is shown.
void ConnectSplashScreen(TQORProgObj &AProgObj, const QImage &APictureEN,
                         const QImage &APictureDE = QImage());

} // namespace zarnic
