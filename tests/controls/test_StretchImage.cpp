/*
 * Tests TStretchImage, which places a picture in the control by horizontal and vertical
 * orientation and fills the space around it by repeating the picture's edge pixels. Each test
 * renders the control into a white image and compares every pixel with the source pixel it should
 * come from, clamped to the picture's bounds. A last test checks the optional borders and that
 * nothing is drawn without a picture.
 */
#include "controls/StretchImage.h"
#include "../common/RowPrinter.h"

#include <gtest/gtest.h>

#include <QImage>

using namespace zarnic;

namespace {

using zarnic::testing::PrintTo;

// Every pixel of the picture has its own colour, so each painted pixel tells where it came from.
QImage tagged(int AWidth, int AHeight)
{
    // For pictures up to 13 pixels on a side, x × 20 and y × 20 stay within 0 to 255, so every
    // pixel's colour is distinct.
    QImage image(AWidth, AHeight, QImage::Format_RGB32);
    for (int y = 0; y < AHeight; ++y)
        for (int x = 0; x < AWidth; ++x)
            image.setPixelColor(x, y, QColor(x * 20, y * 20, 100));
    return image;
}

QImage painted(TStretchImage &AImage)
{
    QImage out(AImage.size(), QImage::Format_RGB32);
    // The white fill tells unpainted pixels apart from painted ones.
    out.fill(Qt::white);
    AImage.render(&out, QPoint(), QRegion(), QWidget::DrawChildren);
    return out;
}

struct PlaceCase
{
    const char *tag;
    QSize control;
    QSize picture;
    TOrientationHorizontal horizontal;
    TOrientationVertical vertical;
    QPoint expectedAt;
};

class StretchImagePlace : public ::testing::TestWithParam<PlaceCase>
{
};

} // namespace

TEST_P(StretchImagePlace, EdgesRepeatAroundThePicture)
{
    const PlaceCase &c = GetParam();
    TStretchImage image;
    image.resize(c.control);
    const QImage source = tagged(c.picture.width(), c.picture.height());
    image.SetPicture(source);
    image.SetOrientationHorizontal(c.horizontal);
    image.SetOrientationVertical(c.vertical);
    const QImage out = painted(image);
    for (int y = 0; y < out.height(); ++y) {
        for (int x = 0; x < out.width(); ++x) {
            // Clamping the source coordinate matches the expected output, where pixels outside the
            // picture repeat the nearest edge pixel.
            const int sx = std::clamp(x - c.expectedAt.x(), 0, source.width() - 1);
            const int sy = std::clamp(y - c.expectedAt.y(), 0, source.height() - 1);
            ASSERT_EQ(out.pixelColor(x, y), source.pixelColor(sx, sy)) << x << "," << y;
        }
    }
}

// Centred offsets use integer halves: (30 − 10) / 2 = 10 and (20 − 10) / 2 = 5; for 25 × 13 they
// are 7 and 1; for a 6 × 4 control they are (6 − 10) / 2 = −2 and (4 − 10) / 2 = −3.
INSTANTIATE_TEST_SUITE_P(
    Orientations, StretchImagePlace,
    ::testing::Values(PlaceCase{"CentredIn30x20", {30, 20}, {10, 10}, ohCenter, ovMiddle, {10, 5}},
                      PlaceCase{"TopLeft", {30, 20}, {10, 10}, ohLeft, ovTop, {0, 0}},
                      PlaceCase{"BottomRight", {30, 20}, {10, 10}, ohRight, ovBottom, {20, 10}},
                      PlaceCase{"OddCentre", {25, 13}, {10, 10}, ohCenter, ovMiddle, {7, 1}},
                      PlaceCase{
                          "LargerThanControl", {6, 4}, {10, 10}, ohCenter, ovMiddle, {-2, -3}}),
    [](const auto &AInfo) { return std::string(AInfo.param.tag); });

TEST(StretchImage, BordersAndEmptyPicture)
{
    TStretchImage image;
    EXPECT_EQ(image.size(), QSize(100, 100));
    image.resize(20, 10);
    image.SetDrawBorderTop(true);
    image.SetDrawBorderRight(true);
    image.SetBorderColor(ColorFromRGB(255, 0, 0));
    EXPECT_EQ(image.OriginalImageWidth(), 0);
    EXPECT_EQ(painted(image).pixelColor(0, 0), QColor(Qt::white)) << "no picture, no border";

    image.SetPicture(tagged(4, 4));
    EXPECT_EQ(image.OriginalImageWidth(), 4);
    EXPECT_EQ(image.OriginalImageHeight(), 4);
    const QImage out = painted(image);
    EXPECT_EQ(out.pixelColor(5, 0), QColor(255, 0, 0));
    EXPECT_EQ(out.pixelColor(19, 9), QColor(255, 0, 0));
    // The 4 × 4 picture sits 3 pixels down, so pixel (0, 9) repeats source pixel (0, 3), whose
    // colour is (0, 60, 100).
    EXPECT_EQ(out.pixelColor(0, 9), QColor(0, 60, 100)) << "no left or bottom border";
}
