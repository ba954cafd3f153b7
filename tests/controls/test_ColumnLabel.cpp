#include "controls/ColumnLabel.h"

#include "platform/QtText.h"

#include <gtest/gtest.h>

#include <QImage>

using namespace zarnic;

namespace {

QImage rendered(TColumnLabel &ALabel)
{
    ALabel.resize(200, 60);
    QImage image(ALabel.size(), QImage::Format_RGB32);
    image.fill(Qt::white);
    ALabel.render(&image);
    return image;
}

bool hasDarkRed(const QImage &AImage)
{
    for (int y = 0; y < AImage.height(); ++y) {
        for (int x = 0; x < AImage.width(); ++x) {
            const QColor c = AImage.pixelColor(x, y);
            if (c.red() > 150 && c.green() < 40 && c.blue() < 40)
                return true;
        }
    }
    return false;
}

TEST(ColumnLabel, SpanningCellsDoNotWidenTheirColumn)
{
    TColumnLabel label;
    label.SetCaption("#CLS#Heading\r\na\tb");
    ASSERT_EQ(label.Cells().size(), 2u);
    EXPECT_EQ(label.Cells()[0], TStrArray{"Heading"});
    EXPECT_EQ(label.SpanMarks()[0], TBooleanArray{1});
    EXPECT_EQ(label.SpanMarks()[1], (TBooleanArray{0, 0}));
    const TIntArray lefts = label.ColumnLefts();
    ASSERT_EQ(lefts.size(), 2u);
    EXPECT_EQ(lefts[1], label.fontMetrics().horizontalAdvance("a") + 20);

    label.SetFixedColumnWidth(70);
    EXPECT_EQ(label.ColumnLefts(), (TIntArray{0, 70}));
}

TEST(ColumnLabel, PreferredHeightCountsRows)
{
    TColumnLabel label;
    EXPECT_TRUE(label.Cells().empty());
    EXPECT_EQ(label.sizeHint().height(), 21);
    EXPECT_EQ(label.height(), 21);
    label.SetCaption("x\r\ny\tz\r\n");
    EXPECT_EQ(label.Cells().size(), 3u);
    EXPECT_EQ(label.sizeHint().height(), 3 * label.fontMetrics().height());
    EXPECT_EQ(label.sizeHint().width(), 0);
}

TEST(ColumnLabel, FormattingCodesSetBoldAndColour)
{
    TColumnLabel formatted;
    formatted.SetFormattingEnabled(true);
    formatted.SetCaption("\\b\\cC00000 Total");
    EXPECT_TRUE(hasDarkRed(rendered(formatted)));

    TColumnLabel plain;
    plain.SetCaption("\\b\\cC00000 Total");
    EXPECT_FALSE(hasDarkRed(rendered(plain)));

    // A code without a blank is no code: it is drawn as it stands.
    TColumnLabel bare;
    bare.SetFormattingEnabled(true);
    bare.SetCaption("\\b");
    TColumnLabel bareUnformatted;
    bareUnformatted.SetCaption("\\b");
    EXPECT_EQ(rendered(bare), rendered(bareUnformatted));
}

} // namespace
