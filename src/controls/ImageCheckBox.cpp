/*
 * Paints a small toggle without the style: a triangle, square or circle of IconSize pixels centred
 * in the widget, filled or pointing up when checked. A left click flips the state through
 * SetChecked, which fires OnChange and repaints; with AutoSize on, a new icon size resizes the
 * widget to its size hint. FillCheckBoxImageList instead renders the style's own check box
 * indicator into two pixmaps.
 */
#include "controls/ImageCheckBox.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionButton>

namespace zarnic {

TImageCheckBox::TImageCheckBox(QWidget *AParent) : QWidget(AParent)
{
    resize(25, 25);
}

void TImageCheckBox::SetChecked(bool AValue)
{
    // OnChange fires only on a real change, for clicks and calls alike.
    if (AValue == m_checked)
        return;
    m_checked = AValue;
    if (OnChange)
        OnChange(this);
    update();
}

void TImageCheckBox::SetIconSize(int32_t AValue)
{
    if (AValue == m_iconSize)
        return;
    m_iconSize = AValue;
    // updateGeometry lets layouts read the new size hint even when AutoSize is off.
    updateGeometry();
    adjustSizeIfAuto();
    update();
}

void TImageCheckBox::SetIconType(TImageCheckBoxIconType AValue)
{
    if (AValue == m_iconType)
        return;
    m_iconType = AValue;
    update();
}

void TImageCheckBox::SetAutoSize(bool AValue)
{
    m_autoSize = AValue;
    adjustSizeIfAuto();
}

QSize TImageCheckBox::sizeHint() const
{
    // One pixel of margin on each side: icon size 11 gives 13 by 13.
    return QSize(m_iconSize + 2, m_iconSize + 2);
}

void TImageCheckBox::adjustSizeIfAuto()
{
    if (m_autoSize)
        resize(sizeHint());
}

void TImageCheckBox::mousePressEvent(QMouseEvent *AEvent)
{
    if (AEvent->button() == Qt::LeftButton) {
        SetChecked(!m_checked);
        update();
    }
    QWidget::mousePressEvent(AEvent);
}

void TImageCheckBox::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setPen(palette().color(QPalette::WindowText));
    int n = m_iconSize;
    int x = (width() - n) / 2;
    switch (m_iconType) {
    case itArrow: {
        // Example with n 11 in a 25-high widget: unchecked starts at y 10 and goes down with lines
        // of 11, 9, 7, 5, 3 and 1 pixels; checked starts at 15 and climbs to 10.
        int y = height() / 2 - n / 4;
        const int step = m_checked ? -1 : 1;
        if (m_checked)
            y += n / 2;
        // Each line one pixel shorter at both ends: a filled triangle, up when checked.
        while (n > 0) {
            painter.drawLine(x, y, x + n - 1, y);
            x += 1;
            y += step;
            n -= 2;
        }
        break;
    }
    case itSquare: {
        const int y = (height() - n) / 2;
        if (m_checked)
            painter.fillRect(x, y, n, n, Qt::black);
        else
            painter.drawRect(x, y, n - 1, n - 1);
        break;
    }
    case itCircle: {
        const int y = (height() - n) / 2;
        // The brush lives only as long as this painter, so an unchecked circle is drawn as an
        // outline.
        if (m_checked)
            painter.setBrush(Qt::black);
        painter.drawEllipse(x, y, n - 1, n - 1);
        break;
    }
    }
}

void FillCheckBoxImageList(std::vector<QPixmap> &AImageList)
{
    QStyle *style = QApplication::style();
    const int w = style->pixelMetric(QStyle::PM_IndicatorWidth);
    const int h = style->pixelMetric(QStyle::PM_IndicatorHeight);
    AImageList.clear();
    // The order sets index 0 to unchecked and index 1 to checked.
    for (QStyle::StateFlag state : {QStyle::State_Off, QStyle::State_On}) {
        QPixmap image(w, h);
        image.fill(Qt::white);
        QPainter painter(&image);
        QStyleOptionButton option;
        option.rect = QRect(0, 0, w, h);
        option.state = QStyle::State_Enabled | state;
        style->drawPrimitive(QStyle::PE_IndicatorCheckBox, &option, &painter);
        painter.end();
        AImageList.push_back(image);
    }
}

} // namespace zarnic
