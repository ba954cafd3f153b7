/*
 * Wraps a check box's or radio button's caption to the button's width and lets the button grow to
 * fit the lines. TMultiLineCaption keeps the caption and writes the wrapped text into the button.
 * The two buttons feed its wrapped height into their size hints and re-wrap on every resize, so a
 * change of width reflows the text.
 */
#include "controls/MultiLineButtons.h"

#include "base/QRLBasic.h"
#include "platform/QtText.h"
#include "controls/TextFitting.h"

#include <QFontMetrics>

namespace zarnic {
void TMultiLineCaption::SetCaption(const std::string &AValue)
{
    m_caption = AValue;
    Rewrap();
}

void TMultiLineCaption::SetWordWrap(bool AValue)
{
    if (AValue == m_wordWrap)
        return;
    m_wordWrap = AValue;
    Rewrap();
    m_button->updateGeometry();
}

void TMultiLineCaption::Rewrap()
{
    // wrap must run first, because the size hint read next uses the wrapped height it sets. The
    // resize below causes another resizeEvent and Rewrap; the width is unchanged, so that pass
    // finds the height already right and stops.
    wrap();
    m_button->updateGeometry();
    const int wanted = m_button->sizeHint().height();
    if (AutoSize && m_wrappedHeight > 0 && m_button->height() != wanted)
        m_button->resize(m_button->width(), wanted);
}

void TMultiLineCaption::wrap()
{
    m_lineCount = 0;
    m_wrappedHeight = 0;
    if (!m_wordWrap || m_caption.empty()) {
        m_button->setText(toQString(m_caption));
        return;
    }
    const QFontMetrics canvas(m_button->font());
    const int reserve = canvas.horizontalAdvance(QStringLiteral("ww"));
    // A caption with line breaks reads as one paragraph.
    if (m_caption.find_first_of("\r\n") != std::string::npos) {
        // The stored caption itself is rewritten, so Caption() returns it without line breaks from
        // now on.
        m_caption = ReplaceAll(ReplaceAll(ReplaceAll(m_caption, "\r", " "), "\n", " "), "  ", " ");
    }
    // The box and its gap stand beside the text; only the rest is free for it.
    const int textWidth = m_button->width() - reserve;
    // Example: a 200 pixel button with a 20 pixel reserve leaves 180; a caption measuring 150
    // stays on one line with a wrapped height of 0, and one measuring 400 is split.
    if (canvas.horizontalAdvance(toQString(m_caption)) < textWidth) {
        m_button->setText(toQString(m_caption));
        return;
    }
    const TStrArray lines = WrapTextToWidth(m_caption, textWidth, canvas);
    QStringList shown;
    for (const std::string &line : lines)
        shown << toQString(line);
    m_button->setText(shown.join(QLatin1Char('\n')));
    m_lineCount = int(lines.size());
    m_wrappedHeight = m_lineCount * canvas.height();
}

TCheckBoxML::TCheckBoxML(QWidget *AParent) : QCheckBox(AParent), TMultiLineCaption(this) {}

QSize TCheckBoxML::sizeHint() const
{
    QSize size = QCheckBox::sizeHint();
    if (WrappedHeight() > 0)
        size.setHeight(std::max(size.height(), WrappedHeight()));
    return size;
}

void TCheckBoxML::resizeEvent(QResizeEvent *AEvent)
{
    QCheckBox::resizeEvent(AEvent);
    Rewrap();
}

TRadioButtonML::TRadioButtonML(QWidget *AParent) : QRadioButton(AParent), TMultiLineCaption(this) {}

QSize TRadioButtonML::sizeHint() const
{
    QSize size = QRadioButton::sizeHint();
    if (WrappedHeight() > 0)
        size.setHeight(std::max(size.height(), WrappedHeight()));
    return size;
}

void TRadioButtonML::resizeEvent(QResizeEvent *AEvent)
{
    QRadioButton::resizeEvent(AEvent);
    Rewrap();
}

} // namespace zarnic
