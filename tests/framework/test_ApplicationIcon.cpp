/*
 * Checks that the application icon carries a separately drawn PNG for each size that
 * ApplicationIconSizes lists, and that the icon image control shows those same pixels. The second
 * test swaps the process-wide window icon and puts the old one back at its end.
 */
#include "framework/ApplicationIcon.h"

#include "controls/ApplicationIconImage.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QPixmap>

namespace zarnic {
namespace {

TEST(ApplicationIcon, HoldsEveryDrawnSizeAsItsOwnImage)
{
    const QIcon icon = LoadApplicationIcon();
    ASSERT_FALSE(icon.isNull());
    const QList<QSize> available = icon.availableSizes();
    // Each size must be listed by the QIcon and must also decode from its own PNG to exactly that
    // square size.
    for (const int32_t size : ApplicationIconSizes()) {
        SCOPED_TRACE(size);
        EXPECT_TRUE(available.contains(QSize(size, size)));
        const QImage image = QImage::fromData(
            QByteArray::fromStdString(ApplicationIconPNG(size)), "PNG");
        ASSERT_FALSE(image.isNull());
        EXPECT_EQ(image.size(), QSize(size, size));
        // Transparent corners, an opaque middle: a drawing, not an empty square.
        EXPECT_EQ(qAlpha(image.pixel(0, 0)), 0);
        EXPECT_EQ(qAlpha(image.pixel(size / 2, size / 2)), 255);
    }
    // A size outside the drawn list yields an empty string, not a scaled image.
    EXPECT_TRUE(ApplicationIconPNG(20).empty());
}

TEST(ApplicationIcon, IconImageShowsTheApplicationsIcon)
{
    const QIcon before = QApplication::windowIcon();
    QApplication::setWindowIcon(LoadApplicationIcon());
    TApplicationIconImage image;
    image.SetSize(32);
    // Both images are converted to ARGB32 so that pixel values compare in one format. The probes
    // cover the centre, a corner and an off-centre point.
    const QImage shown = image.pixmap().toImage().convertToFormat(QImage::Format_ARGB32);
    const QImage drawn = QImage::fromData(QByteArray::fromStdString(ApplicationIconPNG(32)), "PNG")
                             .convertToFormat(QImage::Format_ARGB32);
    ASSERT_EQ(shown.size(), drawn.size());
    EXPECT_EQ(shown.pixel(16, 16), drawn.pixel(16, 16));
    EXPECT_EQ(shown.pixel(0, 0), drawn.pixel(0, 0));
    EXPECT_EQ(shown.pixel(8, 24), drawn.pixel(8, 24));
    // Restoring the window icon keeps later tests in the same process from seeing the swapped one.
    QApplication::setWindowIcon(before);
}

} // namespace
} // namespace zarnic
