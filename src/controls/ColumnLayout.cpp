/*
 * Reuses the vertical layout AParent already has, so repeated calls stack rows into a single
 * layout.
 */
#include "controls/ColumnLayout.h"

#include <QVBoxLayout>
#include <QWidget>

namespace zarnic {

QVBoxLayout *ColumnLayout(QWidget *AParent)
{
    if (auto *layout = qobject_cast<QVBoxLayout *>(AParent->layout()))
        return layout;
    auto *layout = new QVBoxLayout(AParent);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    return layout;
}

} // namespace zarnic
