/*
 * Tests that TRawPanel starts at 100 by 100 without taking focus and calls OnClick, with itself as
 * sender, on a press of the left, right or middle button.
 */
#include "controls/RawPanel.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>

using namespace zarnic;

TEST(RawPanel, EveryMouseButtonClicks)
{
    TRawPanel panel;
    EXPECT_EQ(panel.size(), QSize(100, 100));
    EXPECT_EQ(panel.focusPolicy(), Qt::NoFocus);
    int clicks = 0;
    panel.OnClick = [&](QObject *ASender) {
        EXPECT_EQ(ASender, &panel);
        ++clicks;
    };
    for (Qt::MouseButton button : {Qt::LeftButton, Qt::RightButton, Qt::MiddleButton}) {
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(5, 5), QPointF(5, 5), button, button,
                          Qt::NoModifier);
        // Events are sent directly, so the panel needs no shown window.
        QApplication::sendEvent(&panel, &press);
    }
    EXPECT_EQ(clicks, 3);
}
