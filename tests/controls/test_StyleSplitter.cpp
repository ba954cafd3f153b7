/*
 * Tests PaintStyleSplitterBar, which draws a splitter bar as nothing, as a row of dots, or as a
 * line across the bar using the palette's Window, Light and Dark colours. It also tests
 * TStyleSplitter, whose handles use the same painting with the chosen style. The bars are painted
 * onto magenta so that any pixel left untouched shows up.
 */
#include "controls/StyleSplitter.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QLabel>
#include <QPainter>

using namespace zarnic;

namespace {

QImage bar(QSize ASize, bool AUpright, TStyleSplitterStyle AStyle, const QPalette &APalette)
{
    QImage image(ASize, QImage::Format_RGB32);
    image.fill(Qt::magenta);
    QPainter painter(&image);
    PaintStyleSplitterBar(painter, image.rect(), AUpright, AStyle, APalette);
    return image;
}

TEST(StyleSplitter, LooksOfTheBar)
{
    QPalette palette;
    palette.setColor(QPalette::Window, Qt::gray);
    palette.setColor(QPalette::Light, Qt::white);
    palette.setColor(QPalette::Dark, Qt::black);

    // With ssStyleNone nothing is painted, not even the background.
    EXPECT_EQ(bar(QSize(6, 100), true, ssStyleNone, palette).pixelColor(3, 50),
              QColor(Qt::magenta));

    // Five dots 3 pixels apart along the long axis, centred; shadow at each top-left pixel.
    const QImage upright = bar(QSize(6, 101), true, ssStyleDots, palette);
    for (int k = -2; k <= 2; ++k) {
        // For k from −2 to 2, the dots sit at y = 44, 47, 50, 53 and 56, around the centre 50 of
        // 101 pixels. Each dot has a dark pixel, with a light one below and to its right.
        EXPECT_EQ(upright.pixelColor(2, 50 + 3 * k), QColor(Qt::black)) << k;
        EXPECT_EQ(upright.pixelColor(3, 51 + 3 * k), QColor(Qt::white)) << k;
    }
    EXPECT_EQ(upright.pixelColor(0, 0), QColor(Qt::gray));
    const QImage lying = bar(QSize(101, 6), false, ssStyleDots, palette);
    // In a horizontal bar the dots run along x, so the first one is at 50 − 6 = 44.
    EXPECT_EQ(lying.pixelColor(44, 2), QColor(Qt::black));

    const QImage line = bar(QSize(6, 100), true, ssStyleOrthLine, palette);
    EXPECT_EQ(line.pixelColor(0, 45), QColor(Qt::black));
    EXPECT_EQ(line.pixelColor(5, 45), QColor(Qt::black));
    // The line style draws a dark line across the bar at 45 and fills no background, so the pixel
    // above it stays magenta.
    EXPECT_EQ(line.pixelColor(3, 44), QColor(Qt::magenta));
    EXPECT_EQ(bar(QSize(100, 6), false, ssStyleOrthLine, palette).pixelColor(45, 3),
              QColor(Qt::black));
}

TEST(StyleSplitter, HandlesFollowTheStyle)
{
    TStyleSplitter splitter(Qt::Horizontal);
    EXPECT_EQ(splitter.Style(), ssStyleNone);
    splitter.addWidget(new QLabel("a"));
    splitter.addWidget(new QLabel("b"));
    splitter.SetStyle(ssStyleOrthLine);
    splitter.resize(200, 100);
    splitter.show();
    QSplitterHandle *handle = splitter.handle(1);
    ASSERT_NE(handle, nullptr);
    const QImage image = handle->grab().toImage();
    // A handle grabbed from a live splitter shows the line in its own palette's Dark colour.
    EXPECT_EQ(image.pixelColor(0, 45).rgb(), handle->palette().color(QPalette::Dark).rgb());
}

} // namespace
