#pragma once

class QAbstractItemView;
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

// Viewport y of the line that shows where dragged rows would land: below the target row when
// one of them comes from above it, above it otherwise, below the last row when no row is the
// target (-1); -1 when the target is one of the dragged rows or the view has no rows.
int DropLineY(const QAbstractItemView &AView, int ATargetRow, bool ATargetDragged, bool AFromAbove);
// Draws that line on the view's viewport; nothing for -1.
void PaintDropLine(QAbstractItemView &AView, int AY);

} // namespace zarnic
