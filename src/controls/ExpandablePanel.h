#pragma once

#include "controls/ControlEvents.h"

#include <cstdint>
#include <string>

#include <QWidget>

namespace zarnic {

// A container whose height the user drags at its bottom edge, with an optional small plus
// button in the bottom-right corner.
class TExpandablePanel final : public QWidget
{
    Q_OBJECT
public:
    explicit TExpandablePanel(QWidget *AOwner = nullptr);

    int32_t ResizeAreaBottom = 10;
    // Dragging the bottom edge never makes the panel lower than this.
    int32_t MinimumDragHeight = 0;
    bool ShowButtonPlus() const { return m_showButtonPlus; }
    void SetShowButtonPlus(bool AValue);
    std::string HintButtonPlus;
    bool IsDragging() const { return m_dragging; }

    TNotifyEvent OnButtonPlusClick;

protected:
    void mousePressEvent(QMouseEvent *AEvent) override;
    void mouseMoveEvent(QMouseEvent *AEvent) override;
    void mouseReleaseEvent(QMouseEvent *AEvent) override;
    void leaveEvent(QEvent *AEvent) override;
    void paintEvent(QPaintEvent *AEvent) override;

private:
    bool inPlusArea(const QPoint &APos) const;

    bool m_dragging = false;
    int m_dragStartY = 0;
    int m_dragStartHeight = 150;
    bool m_showButtonPlus = false;
};

} // namespace zarnic
