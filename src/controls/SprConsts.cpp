#include "controls/SprConsts.h"

#include "lang/SprResGlobal.h"

#include <QLayout>
#include <QWidget>

namespace zarnic {
namespace {

bool isManagedBy(const QLayout *layout, const QWidget *widget)
{
    for (int i = 0; i < layout->count(); ++i) {
        QLayoutItem *item = layout->itemAt(i);
        if (item->widget() == widget)
            return true;
        if (item->layout() && isManagedBy(item->layout(), widget))
            return true;
    }
    return false;
}

Qt::LayoutDirection opposite(Qt::LayoutDirection d)
{
    return d == Qt::RightToLeft ? Qt::LeftToRight : Qt::RightToLeft;
}

// Layouts mirror what they manage by themselves once the direction changes; children placed
// by hand have to be moved across, on every level.
void flipChildren(QWidget *parent)
{
    const QLayout *layout = parent->layout();
    for (QWidget *child : parent->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
        if (child->isWindow())
            continue;
        if (!layout || !isManagedBy(layout, child))
            child->move(parent->width() - child->x() - child->width(), child->y());
        // A child with a direction of its own does not inherit the container's; toggle it too.
        if (child->testAttribute(Qt::WA_SetLayoutDirection))
            child->setLayoutDirection(opposite(child->layoutDirection()));
        flipChildren(child);
    }
}

} // namespace

bool ApplyBiDiModeForLanguage(QWidget *AControl, int32_t ALanguage)
{
    if (!AControl)
        return false;
    const bool mirrored = AControl->layoutDirection() == Qt::RightToLeft;
    if (mirrored == IsRightToLeftLanguage(ALanguage))
        return false;
    flipChildren(AControl);
    AControl->setLayoutDirection(opposite(AControl->layoutDirection()));
    return true;
}

void ApplyTextDirectionForEntry(QWidget *AControl, int32_t ATextNumber)
{
    if (!AControl)
        return;
    static const char *const kForced = "zarnicVisualOrderText";
    if (IsVisualOrderText(GlobalLanguage, ATextNumber)) {
        AControl->setLayoutDirection(Qt::LeftToRight);
        AControl->setProperty(kForced, true);
    } else if (AControl->property(kForced).toBool()) {
        AControl->unsetLayoutDirection();
        AControl->setProperty(kForced, false);
    }
}

} // namespace zarnic
