/*
 * Tests the global splash window that ShowSplashScreenPicture opens and SplashScreenWindow
 * reports: its tick timer and placement, that a second call reuses the open window, that a very
 * short duration waits for a click, and that a modal dialog makes it close.
 */
#include "framework/QRLSplashScreen.h"

#include <gtest/gtest.h>

#include <QDialog>
#include <QTest>
#include <QTimer>

namespace zarnic {
namespace {

QImage picture()
{
    QImage image(120, 80, QImage::Format_RGB32);
    image.fill(Qt::blue);
    return image;
}

class SplashScreen : public ::testing::Test
{
protected:
    void TearDown() override
    {
        // Closes any window a test left open, then waits with the event loop running until the
        // global pointer is null, so the next test starts with no splash window.
        if (SplashScreenWindow())
            SplashScreenWindow()->close();
        QTRY_VERIFY_WITH_TIMEOUT(SplashScreenWindow() == nullptr, 30000);
    }
};

TEST_F(SplashScreen, ClosesAfterFiveTicksAndOnlyShowsAgainWhenOpen)
{
    ShowSplashScreenPicture(picture(), 250, 300, 400);
    TSplashScreen *splash = SplashScreenWindow();
    ASSERT_NE(splash, nullptr);
    // A duration of 250 spread over five ticks gives the 50 ms interval.
    EXPECT_EQ(splash->SplashTimer->interval(), 50);
    // QRect::center() rounds down because right() is left plus width minus one: the 120-pixel-wide
    // picture with left 340 has right 459 and centre 399.
    EXPECT_EQ(splash->geometry().center(), QPoint(399, 299));
    ShowSplashScreenPicture(picture(), 250);
    EXPECT_EQ(SplashScreenWindow(), splash);
    QTRY_VERIFY_WITH_TIMEOUT(SplashScreenWindow() == nullptr, 30000);
}

TEST_F(SplashScreen, AShortDurationWaitsForAClick)
{
    // With a duration this short, no timer runs and only the click below closes the window.
    ShowSplashScreenPicture(picture(), 4);
    TSplashScreen *splash = SplashScreenWindow();
    ASSERT_NE(splash, nullptr);
    EXPECT_FALSE(splash->SplashTimer->isActive());
    QTest::mouseClick(splash, Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(SplashScreenWindow() == nullptr, 30000);
}

TEST_F(SplashScreen, GivesWayToAModalDialog)
{
    ShowSplashScreenPicture(picture(), 100000);
    ASSERT_NE(SplashScreenWindow(), nullptr);
    QDialog question;
    question.setModal(true);
    question.show();
    QTRY_VERIFY_WITH_TIMEOUT(SplashScreenWindow() == nullptr, 30000);
}

} // namespace
} // namespace zarnic
