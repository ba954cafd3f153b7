/*
 * Paints a picture at its own size, anchored left, centred or right and top, middle or bottom. It
 * covers the rest of the control by stretching the picture's outermost rows and columns outward
 * and filling the corner areas with the matching corner pixel. Border lines are drawn on top last.
 * The setters that affect layout or borders schedule a repaint, and mouse handlers forward clicks
 * and double clicks to the event fields.
 */
#include "controls/StretchImage.h"

#include <QMouseEvent>
#include <QPainter>

namespace zarnic {

TStretchImage::TStretchImage(QWidget *AParent) : QWidget(AParent)
{
    // A starting size of 100 x 100; with no picture set, paintEvent draws nothing there, not even
    // the borders.
    resize(100, 100);
}

void TStretchImage::SetPicture(const QImage &AValue)
{
    // Assigning the control's own picture back to itself is skipped.
    if (&AValue != &m_picture)
        m_picture = AValue;
}

void TStretchImage::SetOrientationHorizontal(TOrientationHorizontal AValue)
{
    m_orientationHorizontal = AValue;
    update();
}

void TStretchImage::SetOrientationVertical(TOrientationVertical AValue)
{
    m_orientationVertical = AValue;
    update();
}

void TStretchImage::setAndRepaint(bool &AField, bool AValue)
{
    // Shared by the four border setters; it repaints even when the flag already had this value.
    AField = AValue;
    update();
}

void TStretchImage::SetDrawBorderTop(bool AValue)
{
    setAndRepaint(m_drawBorderTop, AValue);
}

void TStretchImage::SetDrawBorderLeft(bool AValue)
{
    setAndRepaint(m_drawBorderLeft, AValue);
}

void TStretchImage::SetDrawBorderRight(bool AValue)
{
    setAndRepaint(m_drawBorderRight, AValue);
}

void TStretchImage::SetDrawBorderBottom(bool AValue)
{
    setAndRepaint(m_drawBorderBottom, AValue);
}

void TStretchImage::SetBorderColor(TGraphicsColor AValue)
{
    m_borderColor = AValue;
    update();
}

void TStretchImage::mouseReleaseEvent(QMouseEvent *AEvent)
{
    QWidget::mouseReleaseEvent(AEvent);
    // The base handler runs first. A click counts only when the left button is released inside the
    // control, so pressing and dragging out cancels it.
    if (AEvent->button() == Qt::LeftButton && rect().contains(AEvent->position().toPoint()) &&
        OnClick)
        OnClick(this);
}

void TStretchImage::mouseDoubleClickEvent(QMouseEvent *AEvent)
{
    QWidget::mouseDoubleClickEvent(AEvent);
    if (OnDblClick)
        OnDblClick(this);
}

void TStretchImage::paintEvent(QPaintEvent *)
{
    const int gw = m_picture.width();
    const int gh = m_picture.height();
    // An empty picture ends painting here, before the border lines are drawn.
    if (gw < 1 || gh < 1)
        return;
    const int w = width();
    const int h = height();
    // Example: a 40 px picture in a 100 px control gives x = 30 when centred and x = 60 when
    // right-aligned. A control narrower than the picture gets a negative x and a clipped picture.
    const int x = m_orientationHorizontal == ohCenter  ? (w - gw) / 2
                  : m_orientationHorizontal == ohRight ? w - gw
                                                       : 0;
    const int y = m_orientationVertical == ovMiddle   ? (h - gh) / 2
                  : m_orientationVertical == ovBottom ? h - gh
                                                      : 0;
    QPainter painter(this);
    painter.drawImage(x, y, m_picture);
    // Each strip is one edge row or column of the picture stretched across it, which repeats
    // its pixels exactly.
    const bool right = x + gw < w;
    const bool below = y + gh < h;
    const bool left = x > 0;
    const bool above = y > 0;
    // With x = 30, gw = 40 and w = 100, this strip starts at 70 and is 30 px wide, filled from the
    // picture's last column.
    if (right)
        painter.drawImage(QRect(x + gw, y, w - x - gw, gh), m_picture, QRect(gw - 1, 0, 1, gh));
    if (below)
        painter.drawImage(QRect(x, y + gh, gw, h - y - gh), m_picture, QRect(0, gh - 1, gw, 1));
    if (left)
        painter.drawImage(QRect(0, y, x, gh), m_picture, QRect(0, 0, 1, gh));
    if (above)
        painter.drawImage(QRect(x, 0, gw, y), m_picture, QRect(0, 0, gw, 1));
    // Corners lie beyond both a horizontal and a vertical strip, so they get a flat fill with the
    // nearest corner pixel of the picture.
    if (right && below)
        painter.fillRect(QRect(x + gw, y + gh, w - x - gw, h - y - gh),
                         m_picture.pixelColor(gw - 1, gh - 1));
    if (left && above)
        painter.fillRect(QRect(0, 0, x, y), m_picture.pixelColor(0, 0));
    if (right && above)
        painter.fillRect(QRect(x + gw, 0, w - x - gw, y), m_picture.pixelColor(gw - 1, 0));
    if (left && below)
        painter.fillRect(QRect(0, y + gh, x, h - y - gh), m_picture.pixelColor(0, gh - 1));
    // Lines run along the outermost pixels (w - 1, h - 1) over the picture and the fills.
    painter.setPen(ToQColor(m_borderColor));
    if (m_drawBorderTop)
        painter.drawLine(0, 0, w - 1, 0);
    if (m_drawBorderLeft)
        painter.drawLine(0, 0, 0, h - 1);
    if (m_drawBorderRight)
        painter.drawLine(w - 1, 0, w - 1, h - 1);
    if (m_drawBorderBottom)
        painter.drawLine(0, h - 1, w - 1, h - 1);
}

} // namespace zarnic
