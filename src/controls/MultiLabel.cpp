/*
 * Paints up to three one-line texts in one widget: one at the start edge, one at the end edge and
 * one centred, with left and right captions swapped for right-to-left layouts. ComputeLayout
 * decides what each text becomes at the current width, shortening the side texts by their
 * word-wrap mode, and paintEvent draws exactly that result. The setters repaint only on a real
 * change, and the centre text is drawn unshortened.
 */
#include "controls/MultiLabel.h"

#include "platform/QtText.h"
#include "controls/TextFitting.h"

#include <QEvent>
#include <QPainter>

namespace zarnic {
namespace {

bool isBlank(const std::string &AText)
{
    // A text is blank when every byte is a space or a control character; an empty text is blank
    // too.
    for (char c : AText)
        if (static_cast<unsigned char>(c) > ' ')
            return false;
    return true;
}

} // namespace

TMultiLabel::TMultiLabel(QWidget *AParent) : QWidget(AParent)
{
    resize(200, 25);
}

#define ZARNIC_MULTILABEL_SETTER(Name, member, Type)                                               \
    void TMultiLabel::Set##Name(Type AValue)                                                       \
    {                                                                                              \
        if (member == AValue)                                                                      \
            return;                                                                                \
        member = AValue;                                                                           \
        update();                                                                                  \
    }
ZARNIC_MULTILABEL_SETTER(CaptionCenter, m_captionCenter, const std::string &)
ZARNIC_MULTILABEL_SETTER(CaptionLeft, m_captionLeft, const std::string &)
ZARNIC_MULTILABEL_SETTER(CaptionRight, m_captionRight, const std::string &)
ZARNIC_MULTILABEL_SETTER(WordWrapCenter, m_wordWrapCenter, TMultiLabelWordWrapType)
ZARNIC_MULTILABEL_SETTER(WordWrapLeft, m_wordWrapLeft, TMultiLabelWordWrapType)
ZARNIC_MULTILABEL_SETTER(WordWrapRight, m_wordWrapRight, TMultiLabelWordWrapType)
#undef ZARNIC_MULTILABEL_SETTER

QSize TMultiLabel::sizeHint() const
{
    // Width 0 leaves the horizontal size to the layout; the height is one line of the font.
    return QSize(0, fontMetrics().height());
}

std::string TMultiLabel::shortenSide(const std::string &AText, TMultiLabelWordWrapType AMode,
                                     const std::string &AOther, const std::string &ACenter) const
{
    // Only the two shortening modes change the text; any other mode returns it whole.
    if (AMode != mwtDotsRight && AMode != mwtMinimizeFileName)
        return AText;
    const QFontMetrics canvas = fontMetrics();
    // Without a centre text, a side gets the width the other side leaves; with one, it gets half
    // the width minus half the centre text. Both keep 10 pixels spare. Example: width 300 with a
    // centre 80 wide gives 150 - 40 - 10 = 100.
    const int32_t available = isBlank(ACenter)
                                  ? width() - GetTextWidthInFont(font(), AOther) - 10
                                  : width() / 2 - GetTextWidthInFont(font(), ACenter) / 2 - 10;
    // With 10 pixels or less of room, only the dots are returned.
    if (available <= 10)
        return "...";
    if (AMode == mwtDotsRight) {
        if (GetTextWidthInFont(font(), AText) > available)
            return ShortenTextRight(AText, available, canvas, "...");
        return AText;
    }
    // A file name is first shortened by MinimizeFileName, then cut in the middle if it is still
    // too wide.
    std::string text = MinimizeFileName(AText, available, canvas);
    if (GetTextWidthInFont(font(), text) > available)
        text = ShortenTextMiddle(text, available, canvas, "...");
    return text;
}

TMultiLabel::TLayout TMultiLabel::ComputeLayout() const
{
    const bool rightToLeft = layoutDirection() == Qt::RightToLeft;
    std::string start = rightToLeft ? m_captionRight : m_captionLeft;
    std::string end = rightToLeft ? m_captionLeft : m_captionRight;
    TMultiLabelWordWrapType startMode = rightToLeft ? m_wordWrapRight : m_wordWrapLeft;
    TMultiLabelWordWrapType endMode = rightToLeft ? m_wordWrapLeft : m_wordWrapRight;
    std::string center = m_captionCenter;
    auto widthOf = [this](const std::string &t) { return GetTextWidthInFont(font(), t); };

    // When the start text plus 10 pixels does not fit beside the end text, end and centre are
    // dropped so the start text gets the whole width; it then shortens like mwtDotsRight.
    if (startMode == mwtDotsRightAndHideOthers) {
        if (width() - widthOf(end) < widthOf(start) + 10) {
            end.clear();
            center.clear();
        }
        startMode = mwtDotsRight;
    }
    // Checked after the start side, so this may compare against an end text that the start check
    // has already cleared.
    if (endMode == mwtDotsRightAndHideOthers) {
        if (width() - widthOf(start) < widthOf(end) + 10) {
            start.clear();
            center.clear();
        }
        endMode = mwtDotsRight;
    }

    TLayout layout;
    if (!start.empty())
        layout.Start = {shortenSide(start, startMode, end, center), 0};
    if (!end.empty()) {
        layout.End.Text = shortenSide(end, endMode, start, center);
        // Right-aligned: the left edge is the width minus the shortened text's width.
        layout.End.X = width() - widthOf(layout.End.Text);
    }
    if (!center.empty())
        layout.Center = {center, (width() - widthOf(center)) / 2};
    return layout;
}

void TMultiLabel::paintEvent(QPaintEvent *AEvent)
{
    QWidget::paintEvent(AEvent);
    QPainter painter(this);
    painter.setFont(font());
    painter.setPen(palette().color(foregroundRole()));
    // Drawing on the baseline, one ascent down, puts the top of each text at 0.
    const int baseline = fontMetrics().ascent();
    const TLayout layout = ComputeLayout();
    // The centre text is drawn last, so it lies over the side texts.
    for (const TDrawnText *drawn : {&layout.Start, &layout.End, &layout.Center})
        if (!drawn->Text.empty())
            painter.drawText(drawn->X, baseline, toQString(drawn->Text));
}

void TMultiLabel::changeEvent(QEvent *AEvent)
{
    QWidget::changeEvent(AEvent);
    // A direction change swaps which caption sits at the start edge, so the label repaints.
    if (AEvent->type() == QEvent::LayoutDirectionChange)
        update();
}

} // namespace zarnic
