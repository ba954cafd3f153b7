#pragma once

class QDropEvent;
class QMimeData;
class QObject;
class QString;

namespace zarnic {

// Drag data that names the view it was made by, so that a view rearranging its own rows takes
// only its own drags.
QMimeData *NewOwnDragData(const QString &AFormat, const QObject *AView);
bool IsOwnDragData(const QMimeData *AData, const QString &AFormat, const QObject *AView);

// Accepts a drag entering or moving over the view as a move when it is the view's own and
// rearranging is allowed, else ignores it; the result says which.
bool AcceptOwnDrag(QDropEvent *AEvent, const QString &AFormat, const QObject *AView, bool AAllowed);

} // namespace zarnic
