#include "controls/OwnDragData.h"

#include <QDropEvent>
#include <QMimeData>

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

} // namespace zarnic
