/*
 * Draws a panel whose height the user drags at its bottom edge, plus an optional plus button in
 * the bottom-right corner. The press handler decides between the button and a drag, and the move
 * handler sets the cursor and tooltip and resizes while m_dragging is set. Release and leave both
 * end the drag.
 */
#include "controls/ExpandablePanel.h"

#include "platform/QtText.h"

#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>

namespace zarnic {

TExpandablePanel::TExpandablePanel(QWidget *AOwner) : QWidget(AOwner)
{
    resize(150, 150);
    setFocusPolicy(Qt::NoFocus);
    setMouseTracking(true);
}

void TExpandablePanel::SetShowButtonPlus(bool AValue)
{
    m_showButtonPlus = AValue;
    update();
}

bool TExpandablePanel::inPlusArea(const QPoint &APos) const
{
    // The plus area is the 12-pixel square at the bottom-right corner. It is tested before the
    // resize strip, so a press there never starts a drag.
    return m_showButtonPlus && APos.x() > width() - 12 && APos.y() > height() - 12;
}

void TExpandablePanel::mousePressEvent(QMouseEvent *AEvent)
{
    QWidget::mousePressEvent(AEvent);
    const QPoint pos = AEvent->position().toPoint();
    if (inPlusArea(pos)) {
        if (OnButtonPlusClick)
            OnButtonPlusClick(this);
    } else if (ResizeAreaBottom > 0 && pos.y() > height() - ResizeAreaBottom) {
        m_dragging = true;
        m_dragStartY = pos.y();
        m_dragStartHeight = height();
    }
}

void TExpandablePanel::mouseMoveEvent(QMouseEvent *AEvent)
{
    QWidget::mouseMoveEvent(AEvent);
    const QPoint pos = AEvent->position().toPoint();
    if (inPlusArea(pos)) {
        setCursor(Qt::PointingHandCursor);
        if (!HintButtonPlus.empty()) {
            setToolTip(toQString(HintButtonPlus));
            QToolTip::showText(AEvent->globalPosition().toPoint(), toolTip(), this);
        }
    } else {
        const bool inResizeArea = ResizeAreaBottom > 0 && pos.y() > height() - ResizeAreaBottom;
        setCursor(inResizeArea || m_dragging ? Qt::SizeVerCursor : Qt::ArrowCursor);
        if (!HintButtonPlus.empty()) {
            setToolTip(QString());
            QToolTip::hideText();
        }
    }
    if (m_dragging) {
        // The new height is the start height plus the distance moved, with MinimumDragHeight or
        // zero as the floor. Example: start height 150 at y 145, moved to y 195, gives 200.
        const int h =
            std::max(std::max(0, MinimumDragHeight), pos.y() + m_dragStartHeight - m_dragStartY);
        // Minimum and maximum are both set to the new height, so a layout keeps the dragged
        // height.
        setMinimumHeight(h);
        setMaximumHeight(h);
        resize(width(), h);
    }
}

void TExpandablePanel::mouseReleaseEvent(QMouseEvent *AEvent)
{
    QWidget::mouseReleaseEvent(AEvent);
    m_dragging = false;
}

void TExpandablePanel::leaveEvent(QEvent *AEvent)
{
    QWidget::leaveEvent(AEvent);
    m_dragging = false;
    unsetCursor();
}

void TExpandablePanel::paintEvent(QPaintEvent *AEvent)
{
    QWidget::paintEvent(AEvent);
    if (!m_showButtonPlus)
        return;
    QPainter painter(this);
    const QColor grey(0x70, 0x70, 0x70);
    const int w = width(), h = height();
    painter.setPen(grey);
    // A 9-pixel square, with one vertical and one horizontal bar crossing inside it, draws the
    // plus.
    painter.drawRect(w - 10, h - 10, 9, 9);
    painter.fillRect(w - 6, h - 8, 2, 7, grey);
    painter.fillRect(w - 8, h - 6, 7, 2, grey);
}

} // namespace zarnic
