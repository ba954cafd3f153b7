/*
 * Places widgets at absolute positions by moving a cursor. Left and Top mark where the next
 * control goes, and LastWidth and LastHeight remember the size of what was placed last. AddControl
 * steps down past that size and AddControlBeside steps right past it; a zero size, as after Reset
 * or a new position, puts the next control at the cursor itself. Buttons are first widened to fit
 * their caption in the application font.
 */
#include "controls/QRLControlArranger.h"

#include "controls/QRLControlHelpers.h"

#include <algorithm>

#include <QApplication>
#include <QFontMetrics>
#include <QScrollArea>
#include <QScrollBar>
#include <QWidget>

namespace zarnic {

TControlArranger::TControlArranger() : m_measureFont(QApplication::font()) {}

void TControlArranger::forgetLastSize()
{
    LastWidth = 0;
    LastHeight = 0;
}

void TControlArranger::SetPosition(int32_t ALeft, int32_t ATop)
{
    Left = ALeft;
    Top = ATop;
    forgetLastSize();
}

void TControlArranger::SetStartPosition(int32_t ALeft, int32_t ATop)
{
    StartLeft = ALeft;
    StartTop = ATop;
    forgetLastSize();
}

void TControlArranger::Reset()
{
    Left = StartLeft;
    Top = StartTop;
    forgetLastSize();
}

void TControlArranger::ReturnToStartLeft()
{
    Left = StartLeft;
    // LastHeight is kept, so the next AddControl still moves below the last control.
    LastWidth = 0;
}

int32_t TControlArranger::GetNextTop() const
{
    // Example: Top 10, a last control 23 high and the default spacing of 7 give 40, which is where
    // AddControl would put the next control.
    return Top + LastHeight + VerticalSpacing;
}

void TControlArranger::AddSectionSpace()
{
    Top += SectionSpacing;
}

void TControlArranger::AddHalfSectionSpace()
{
    // This is integer division: the default 18 gives 9 here and 6 for a third.
    Top += SectionSpacing / 2;
}

void TControlArranger::AddThirdSectionSpace()
{
    Top += SectionSpacing / 3;
}

void TControlArranger::PlaceControlAt(QWidget *AControl, int32_t ALeft, int32_t ATop)
{
    AControl->move(ALeft, ATop);
    // Only the remembered size changes; Left and Top stay, so the next AddControl steps down from
    // the cursor's row by this control's height.
    LastHeight = AControl->height();
    LastWidth = AControl->width();
}

void TControlArranger::AddControl(QWidget *AControl)
{
    if (LastHeight > 0)
        Top += LastHeight + VerticalSpacing;
    AControl->move(Left, Top);
    LastHeight = AControl->height();
    LastWidth = AControl->width();
}

void TControlArranger::AddControls(QWidget *AControl1, QWidget *AControl2, QWidget *AControl3,
                                   QWidget *AControl4, QWidget *AControl5, QWidget *AControl6,
                                   QWidget *AControl7, QWidget *AControl8, QWidget *AControl9,
                                   QWidget *AControl10, QWidget *AControl11)
{
    // Null entries are skipped, so callers pass only as many controls as they need.
    for (QWidget *control : {AControl1, AControl2, AControl3, AControl4, AControl5, AControl6,
                             AControl7, AControl8, AControl9, AControl10, AControl11})
        if (control)
            AddControl(control);
}

void TControlArranger::AddButton(QWidget *AControl)
{
    FitButtonToCaption(AControl);
    AddControl(AControl);
}

void TControlArranger::placeRow(QWidget *const (&AControls)[5])
{
    int32_t height = 0;
    for (QWidget *control : AControls)
        if (control)
            height = std::max(height, int32_t(control->height()));
    int32_t x = Left;
    for (QWidget *control : AControls) {
        if (!control)
            continue;
        // Controls are centred vertically on the tallest one: in a 30 pixel row, a 20 pixel
        // control sits 5 pixels below Top.
        PlaceControlAt(control, x, Top + (height - control->height()) / 2);
        x += control->width() + HorizontalSpacing;
    }
    LastHeight = height;
    // The left edge just past the row, not a width: AddControlBeside adds it to Left.
    LastWidth = x;
}

void TControlArranger::AddControlRow(QWidget *AControl1, QWidget *AControl2, QWidget *AControl3,
                                     QWidget *AControl4, QWidget *AControl5)
{
    if (LastHeight > 0)
        Top += LastHeight + VerticalSpacing;
    placeRow({AControl1, AControl2, AControl3, AControl4, AControl5});
}

void TControlArranger::AddButtonRow(QWidget *AControl1, QWidget *AControl2, QWidget *AControl3,
                                    QWidget *AControl4, QWidget *AControl5)
{
    for (QWidget *control : {AControl1, AControl2, AControl3, AControl4, AControl5})
        if (control)
            FitButtonToCaption(control);
    AddControlRow(AControl1, AControl2, AControl3, AControl4, AControl5);
}

void TControlArranger::AddControlBeside(QWidget *AControl)
{
    // The new control shares the row's Top; after Reset or SetPosition it goes at Left itself.
    if (LastWidth > 0)
        Left += LastWidth + HorizontalSpacing;
    AControl->move(Left, Top);
    LastHeight = AControl->height();
    LastWidth = AControl->width();
}

void TControlArranger::AddControlRowBeside(QWidget *AControl1, QWidget *AControl2,
                                           QWidget *AControl3, QWidget *AControl4,
                                           QWidget *AControl5)
{
    if (LastWidth > 0)
        Left += LastWidth + HorizontalSpacing;
    placeRow({AControl1, AControl2, AControl3, AControl4, AControl5});
}

void TControlArranger::FitButtonToCaption(QWidget *AControl)
{
    if (AControl)
        FitControlWidthToCaption(AControl, QFontMetrics(m_measureFont), ButtonMinWidth,
                                 ButtonCaptionPadding);
}

void TControlArranger::ArrangeButtonsInLine(QWidget *AControl1, QWidget *AControl2,
                                            QWidget *AControl3, QWidget *AControl4,
                                            QWidget *AControl5)
{
    // x stays -1 until a control fixes the start. The first control present is not moved, and each
    // later one keeps its y and follows at the previous right edge plus HorizontalSpacing.
    // Example: a first button at x 100 that is 75 wide puts the second at 182.
    int32_t x = -1;
    if (AControl1) {
        FitButtonToCaption(AControl1);
        x = AControl1->x() + AControl1->width() + HorizontalSpacing;
    }
    for (QWidget *control : {AControl2, AControl3, AControl4}) {
        if (!control)
            continue;
        FitButtonToCaption(control);
        if (x == -1)
            x = control->x();
        else
            control->move(x, control->y());
        x += control->width() + HorizontalSpacing;
    }
    if (AControl5) {
        FitButtonToCaption(AControl5);
        // The fifth control is fitted and moved but ends the line, so x is not advanced; if it is
        // given alone, it is not moved.
        if (x != -1)
            AControl5->move(x, AControl5->y());
    }
}

void TControlArranger::StretchToParentWidth(QWidget *AControl, bool AWithMargin)
{
    QWidget *parent = AControl ? AControl->parentWidget() : nullptr;
    if (!parent)
        return;
    int32_t width = parent->width();
    // Inside a scroll area the room is the viewport, less a vertical bar that may appear.
    if (parent->parentWidget())
        if (auto *area = qobject_cast<QScrollArea *>(parent->parentWidget()->parentWidget());
            area && area->widget() == parent) {
            width = area->viewport()->width();
            if (!area->verticalScrollBar()->isVisible())
                width -= area->verticalScrollBar()->sizeHint().width();
        }
    if (AWithMargin) {
        AControl->move(Left, AControl->y());
        // The margin is mirrored on the right. Example: a 400 pixel viewport with the bar hidden
        // and a 17 pixel bar leaves 383, and Left 10 then gives a control at 10 that is 363 wide.
        width -= 2 * Left;
    } else {
        AControl->move(0, AControl->y());
    }
    AControl->resize(width, AControl->height());
}

} // namespace zarnic
