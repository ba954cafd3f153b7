/*
 * Tags drag data with the dragging view's address, written as decimal text under a given format,
 * so that a drop target can tell its own drags from others. It also works out and paints the line
 * that marks where dropped rows would land.
 */
#include "controls/OwnDragData.h"

#include <QAbstractItemView>
#include <QDropEvent>
#include <QMimeData>
#include <QPainter>

namespace zarnic {

namespace {

QByteArray viewTag(const QObject *AView)
{
    return QByteArray::number(reinterpret_cast<quintptr>(AView));
}

} // namespace

QMimeData *NewOwnDragData(const QString &AFormat, const QObject *AView)
{
    auto *data = new QMimeData;
    data->setData(AFormat, viewTag(AView));
    return data;
}

bool IsOwnDragData(const QMimeData *AData, const QString &AFormat, const QObject *AView)
{
    // Data without the format gives an empty array, which never equals the tag because the tag is
    // never empty.
    return AData && AData->data(AFormat) == viewTag(AView);
}

bool AcceptOwnDrag(QDropEvent *AEvent, const QString &AFormat, const QObject *AView, bool AAllowed)
{
    if (!AAllowed || !IsOwnDragData(AEvent->mimeData(), AFormat, AView)) {
        AEvent->ignore();
        return false;
    }
    AEvent->setDropAction(Qt::MoveAction);
    AEvent->accept();
    return true;
}

int DropLineY(const QAbstractItemView &AView, int ATargetRow, bool ATargetDragged, bool AFromAbove)
{
    const int rows = AView.model() ? AView.model()->rowCount() : 0;
    if (ATargetRow < 0)
        return rows > 0 ? AView.visualRect(AView.model()->index(rows - 1, 0)).bottom() + 1 : -1;
    if (ATargetDragged || ATargetRow >= rows)
        return -1;
    const QRect rect = AView.visualRect(AView.model()->index(ATargetRow, 0));
    return AFromAbove ? rect.bottom() + 1 : rect.top();
}

void PaintDropLine(QAbstractItemView &AView, int AY)
{
    if (AY < 0)
        return;
    // A QPainter on the viewport works only during its paint event, so this belongs in the view's
    // paintEvent; the band covers rows AY-1 and AY.
    QPainter painter(AView.viewport());
    painter.fillRect(QRect(0, AY - 1, AView.viewport()->width(), 2),
                     AView.palette().color(QPalette::Text));
}

} // namespace zarnic
