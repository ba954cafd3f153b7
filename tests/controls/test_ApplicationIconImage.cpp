/*
 * Checks the image that shows the application's window icon. It defaults to a 48-pixel square with
 * scaled contents, SetSize resizes both it and its size hint, and it draws the icon's own image
 * for that size. A second test shows the size holds inside a layout with spare room.
 */
#include "controls/ApplicationIconImage.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QHBoxLayout>
#include <QIcon>
#include <QPixmap>

using namespace zarnic;

TEST(ApplicationIconImage, ShowsTheProgramIconAtItsSize)
{
    QIcon icon;
    for (int side : {16, 32, 48, 64}) {
        QPixmap image(side, side);
        // Only the 32-pixel image is red, so the colour tells which image was drawn.
        image.fill(side == 32 ? Qt::red : Qt::blue);
        icon.addPixmap(image);
    }
    QApplication::setWindowIcon(icon);
    TApplicationIconImage image;
    EXPECT_EQ(image.Size(), 48);
    EXPECT_EQ(image.size(), QSize(48, 48));
    EXPECT_TRUE(image.hasScaledContents());
    image.SetSize(32);
    EXPECT_EQ(image.sizeHint(), QSize(32, 32));
    EXPECT_EQ(image.size(), QSize(32, 32));
    // The icon's own image for 32 x 32 is the red one.
    EXPECT_EQ(image.pixmap().toImage().pixelColor(5, 5), QColor(Qt::red));
    // Clears the window icon so later tests start without it.
    QApplication::setWindowIcon(QIcon());
}

TEST(ApplicationIconImage, KeepsItsSizeInALayoutWithRoomToSpare)
{
    QWidget panel;
    panel.resize(600, 300);
    auto *layout = new QHBoxLayout(&panel);
    auto *image = new TApplicationIconImage(&panel);
    layout->addSpacing(50);
    layout->addWidget(image, 0, Qt::AlignTop);
    // A neighbour that stops growing leaves the spare room to the others.
    auto *neighbour = new QWidget(&panel);
    neighbour->setMaximumWidth(200);
    layout->addWidget(neighbour, 1);
    layout->addSpacing(100);
    panel.show();
    layout->activate();
    EXPECT_EQ(image->size(), QSize(48, 48));
    image->SetSize(64);
    layout->activate();
    EXPECT_EQ(image->size(), QSize(64, 64));
}
