/*
 * Sizes a push button to its caption's text width plus twice the horizontal padding, and to the
 * font height plus twice the vertical padding. With AutoSize on, it resizes itself to that on
 * construction, on SetCaption, when shown, and on font or style changes. Example: a 60 pixel
 * caption in a 16 pixel font with the default padding of 12 and 3 gives 84 by 22.
 */
#include "controls/PaddingButton.h"

#include <QEvent>
#include <QFontMetrics>

namespace zarnic {

TPaddingButton::TPaddingButton(QWidget *AParent) : TPaddingButton(QString(), AParent) {}

TPaddingButton::TPaddingButton(const QString &ACaption, QWidget *AParent)
    : QPushButton(ACaption, AParent)
{
    adjustToCaption();
}

void TPaddingButton::SetCaption(const QString &ACaption)
{
    setText(ACaption);
    adjustToCaption();
}

void TPaddingButton::showEvent(QShowEvent *AEvent)
{
    adjustToCaption();
    QPushButton::showEvent(AEvent);
}

void TPaddingButton::SetPaddingHorizontal(int32_t AValue)
{
    if (AValue == m_paddingHorizontal)
        return;
    m_paddingHorizontal = AValue;
    // Turning AutoSize off and on again resizes the button to the new padding, and it leaves
    // AutoSize on, whatever it was before.
    SetAutoSize(false);
    SetAutoSize(true);
}

void TPaddingButton::SetPaddingVertical(int32_t AValue)
{
    if (AValue == m_paddingVertical)
        return;
    m_paddingVertical = AValue;
    SetAutoSize(false);
    SetAutoSize(true);
}

void TPaddingButton::SetAutoSize(bool AValue)
{
    m_autoSize = AValue;
    updateGeometry();
    adjustToCaption();
}

QSize TPaddingButton::sizeHint() const
{
    const QFontMetrics canvas(font());
    const QString caption = text();
    return QSize(canvas.horizontalAdvance(caption) + 2 * m_paddingHorizontal,
                 canvas.height() + 2 * m_paddingVertical);
}

void TPaddingButton::changeEvent(QEvent *AEvent)
{
    QPushButton::changeEvent(AEvent);
    if (AEvent->type() == QEvent::FontChange || AEvent->type() == QEvent::StyleChange)
        adjustToCaption();
}

void TPaddingButton::adjustToCaption()
{
    if (m_autoSize)
        resize(sizeHint());
}

} // namespace zarnic
