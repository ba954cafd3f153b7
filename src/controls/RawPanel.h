#pragma once

#include "controls/GraphicsTypes.h"

#include <QWidget>

namespace zarnic {

// The plain borderless container of the program's windows. It never takes the focus and
// reports a press of any mouse button as a click.
class TRawPanel : public QWidget
{
    Q_OBJECT
public:
    explicit TRawPanel(QWidget *AParent = nullptr);

    TNotifyEvent OnClick;
    TNotifyEvent OnResize;

protected:
    void mousePressEvent(QMouseEvent *AEvent) override;
    void resizeEvent(QResizeEvent *AEvent) override;
};

} // namespace zarnic
