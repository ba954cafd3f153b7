/*
 * A plain widget with two optional callbacks. OnClick fires on any mouse press and OnResize after
 * each resize, each only after Qt's default handling has run.
 */
#include "controls/RawPanel.h"

#include <QMouseEvent>

namespace zarnic {

TRawPanel::TRawPanel(QWidget *AParent) : QWidget(AParent)
{
    resize(100, 100);
    setFocusPolicy(Qt::NoFocus);
}

void TRawPanel::mousePressEvent(QMouseEvent *AEvent)
{
    QWidget::mousePressEvent(AEvent);
    if (OnClick)
        OnClick(this);
}

void TRawPanel::resizeEvent(QResizeEvent *AEvent)
{
    QWidget::resizeEvent(AEvent);
    if (OnResize)
        OnResize(this);
}

} // namespace zarnic
