#pragma once

#include "controls/ControlEvents.h"

#include <cstdint>
#include <vector>

#include <QPixmap>
#include <QWidget>

namespace zarnic {

enum TImageCheckBoxIconType { itArrow, itSquare, itCircle };

// A painted toggle: an arrow pointing up or down, or an empty or filled square or circle.
class TImageCheckBox final : public QWidget
{
    Q_OBJECT
public:
    explicit TImageCheckBox(QWidget *AParent = nullptr);

    bool Checked() const { return m_checked; }
    void SetChecked(bool AValue);
    int32_t IconSize() const { return m_iconSize; }
    void SetIconSize(int32_t AValue);
    TImageCheckBoxIconType IconType() const { return m_iconType; }
    void SetIconType(TImageCheckBoxIconType AValue);
    bool AutoSize() const { return m_autoSize; }
    void SetAutoSize(bool AValue);

    QSize sizeHint() const override;

    TNotifyEvent OnChange;

protected:
    void mousePressEvent(QMouseEvent *AEvent) override;
    void paintEvent(QPaintEvent *AEvent) override;

private:
    void adjustSizeIfAuto();

    bool m_checked = false;
    int32_t m_iconSize = 11;
    TImageCheckBoxIconType m_iconType = itArrow;
    bool m_autoSize = true;
};

// Image 0: the themed check box unchecked, image 1: checked, both on white.
void FillCheckBoxImageList(std::vector<QPixmap> &AImageList);

} // namespace zarnic
