/*
 * Checks how TControlArranger places widgets: down a column, across centred rows, or beside the
 * last control. It also checks how buttons are sized and how controls are stretched to their
 * parent. Each test moves the arranger's cursor with SetStartPosition or SetPosition, adds
 * controls, then compares positions with sums of widths, heights and spacings. The numbers show a
 * gap of 7 between controls and rows, 18 for a section space, and 75 as the least button width.
 */
#include "controls/QRLControlArranger.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFontMetrics>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QWidget>

namespace zarnic {
namespace {

// Every widget made here is a child of m_window, so it is deleted with the fixture; m_window is
// declared first and so outlives m_arranger.
class Arranger : public ::testing::Test
{
protected:
    QWidget *control(int width, int height)
    {
        auto *w = new QWidget(&m_window);
        w->resize(width, height);
        return w;
    }
    QPushButton *button(const QString &caption)
    {
        auto *b = new QPushButton(caption, &m_window);
        // The small starting size shows that AddButton and FitButtonToCaption set the width
        // themselves.
        b->resize(10, 25);
        return b;
    }
    // Width of the caption in the application font; the button tests add 26 to it for the expected
    // button width.
    int captionWidth(const QString &caption) const
    {
        return QFontMetrics(QApplication::font()).horizontalAdvance(caption);
    }
    QWidget m_window;
    TControlArranger m_arranger;
};

TEST_F(Arranger, ControlsGoBelowEachOtherWithTheVerticalSpacing)
{
    m_arranger.SetStartPosition(10, 20);
    // Reset returns the cursor to the start position just set, so a starts at (10, 20).
    m_arranger.Reset();
    QWidget *a = control(100, 21);
    QWidget *b = control(50, 21);
    // The null argument is skipped and leaves no gap: a at top 20 with height 21 puts the next top
    // at 20 + 21 + 7 = 48.
    m_arranger.AddControls(a, nullptr, b);
    EXPECT_EQ(a->pos(), QPoint(10, 20));
    EXPECT_EQ(b->pos(), QPoint(10, 48));
    EXPECT_EQ(m_arranger.GetNextTop(), 48 + 21 + 7);
    EXPECT_EQ(m_arranger.LastWidth, 50);
}

TEST_F(Arranger, SectionSpacesAddToTheNextGap)
{
    // On a fresh arranger the section space of 18 comes before the first control, which lands at 0
    // + 18.
    m_arranger.AddSectionSpace();
    QWidget *a = control(10, 21);
    m_arranger.AddControl(a);
    EXPECT_EQ(a->y(), 18);
    // After a the next top is 18 + 21 + 7 = 46; another section space adds 18, giving 64 for b.
    m_arranger.AddSectionSpace();
    QWidget *b = control(10, 21);
    m_arranger.AddControl(b);
    EXPECT_EQ(b->y(), 18 + 21 + 18 + 7);
    // Half and third section spaces add up before the next control: 9 + 6 on top of the usual gap.
    m_arranger.AddHalfSectionSpace();
    m_arranger.AddThirdSectionSpace();
    QWidget *c = control(10, 21);
    m_arranger.AddControl(c);
    EXPECT_EQ(c->y(), b->y() + 9 + 6 + 21 + 7);

    // The new SectionSpacing applies to the next space; SetPosition first moves the cursor back to
    // the top edge.
    m_arranger.SectionSpacing = 12;
    m_arranger.SetPosition(0, 0);
    m_arranger.AddSectionSpace();
    QWidget *d = control(10, 21);
    m_arranger.AddControl(d);
    EXPECT_EQ(d->y(), 12);
}

TEST_F(Arranger, RowsCentreOnTheTallestControl)
{
    m_arranger.SetPosition(5, 0);
    QWidget *edit = control(100, 21);
    QWidget *tall = control(40, 25);
    QWidget *odd = control(30, 22);
    // The tallest control (25) sets the row height, so edit, 4 shorter, moves down 2; the null
    // adds no spacing, and lefts step by width + 7: 5, 112, 159.
    m_arranger.AddControlRow(edit, tall, nullptr, odd);
    EXPECT_EQ(edit->pos(), QPoint(5, 2));
    EXPECT_EQ(tall->pos(), QPoint(5 + 100 + 7, 0));
    // A difference of 3 gives 1.
    EXPECT_EQ(odd->pos(), QPoint(5 + 107 + 47, 1));
    EXPECT_EQ(m_arranger.LastHeight, 25);
    // After the row LastWidth is odd's right edge plus the gap, 159 + 30 + 7.
    EXPECT_EQ(m_arranger.LastWidth, 5 + 107 + 47 + 37);

    QWidget *below = control(10, 10);
    // The next control goes below the row at 0 + 25 + 7 and back at the row's left of 5.
    m_arranger.AddControl(below);
    EXPECT_EQ(below->pos(), QPoint(5, 25 + 7));
}

TEST_F(Arranger, BesideMovesRightOnTheSameTop)
{
    m_arranger.SetPosition(3, 40);
    QWidget *a = control(60, 20);
    QWidget *b = control(30, 10);
    m_arranger.AddControl(a);
    // Beside keeps a's top of 40 and starts at a's right edge plus the gap.
    m_arranger.AddControlBeside(b);
    EXPECT_EQ(b->pos(), QPoint(3 + 60 + 7, 40));
    // ReturnToStartLeft uses the start position, still 0, not the left of 3 given to SetPosition.
    m_arranger.ReturnToStartLeft();
    EXPECT_EQ(m_arranger.Left, 0);
    QWidget *c = control(20, 20);
    QWidget *d = control(20, 30);
    // The row beside starts at top 40 and is centred on d's height of 30, so c moves down 5; d
    // starts at 0 + 20 + 7.
    m_arranger.AddControlRowBeside(c, d);
    EXPECT_EQ(c->pos(), QPoint(0, 45));
    EXPECT_EQ(d->pos(), QPoint(27, 40));
}

TEST_F(Arranger, ButtonsAreSizedToTheirCaptions)
{
    QPushButton *shortOne = button("OK");
    m_arranger.AddButton(shortOne);
    EXPECT_EQ(shortOne->width(), 75);

    const QString caption = "Restore all the default values now";
    // Guards the check below: a caption that fits in 75 would not show the caption-based width.
    ASSERT_GT(captionWidth(caption) + 26, 75);
    QPushButton *longOne = button(caption);
    m_arranger.FitButtonToCaption(longOne);
    EXPECT_EQ(longOne->width(), captionWidth(caption) + 26);
}

TEST_F(Arranger, ButtonsInLineKeepTopsAndStartAtTheFirstGivenLeft)
{
    QPushButton *b2 = button("Two");
    QPushButton *b3 = button("Three");
    QPushButton *b5 = button("Five");
    b2->move(40, 10);
    b3->move(0, 11);
    b5->move(0, 12);
    // Nulls are skipped; the first button keeps its left of 40, each later one starts 75 + 7
    // further right, tops stay as they were and the arranger's Top is untouched.
    m_arranger.ArrangeButtonsInLine(nullptr, b2, b3, nullptr, b5);
    EXPECT_EQ(b2->pos(), QPoint(40, 10));
    EXPECT_EQ(b3->pos(), QPoint(40 + 75 + 7, 11));
    EXPECT_EQ(b5->pos(), QPoint(40 + 2 * (75 + 7), 12));
    EXPECT_EQ(m_arranger.Top, 0);
}

TEST_F(Arranger, StretchToParentWidth)
{
    m_window.resize(300, 200);
    QWidget *a = control(10, 10);
    m_arranger.SetPosition(12, 0);
    // true keeps the arranger's Left of 12 as a margin on both sides.
    m_arranger.StretchToParentWidth(a, true);
    EXPECT_EQ(a->x(), 12);
    EXPECT_EQ(a->width(), 300 - 24);
    m_arranger.StretchToParentWidth(a, false);
    EXPECT_EQ(a->x(), 0);
    EXPECT_EQ(a->width(), 300);

    QScrollArea area;
    area.resize(200, 100);
    auto *content = new QWidget;
    content->resize(500, 500);
    area.setWidget(content);
    area.show();
    auto *inner = new QWidget(content);
    // Inside a scroll area the width comes from the visible area, not the 500-wide content, and
    // leaves room for the vertical scroll bar.
    m_arranger.StretchToParentWidth(inner, false);
    EXPECT_LT(inner->width(), 200);
    EXPECT_LE(inner->width() + area.verticalScrollBar()->width(), 200);
}

} // namespace
} // namespace zarnic
