/*
 * Declares the stretching picture control. It holds the picture, its anchoring, four optional
 * border lines with one shared colour, and click handlers. The paint code reads all of these on
 * every repaint, and every setter except SetPicture requests that repaint itself.
 */
#pragma once

#include "controls/ControlEvents.h"
#include "controls/GraphicsTypes.h"

#include "base/QRLTypes.h"

#include <cstdint>

#include <QImage>
#include <QWidget>

namespace zarnic {

// Draws a picture unscaled and fills the rest of its area by extending the picture's edge
// pixels, so a header picture fits any window width.
class TStretchImage final : public QWidget
{
    Q_OBJECT
public:
    // The control starts at 100 x 100 pixels.
    explicit TStretchImage(QWidget *AParent = nullptr);

    // Returns the stored image by reference; it stays valid only until the next SetPicture.
    const QImage &Picture() const { return m_picture; }
    // Copies the picture; the control repaints only when asked to.
    void SetPicture(const QImage &AValue);
    TOrientationHorizontal OrientationHorizontal() const { return m_orientationHorizontal; }
    void SetOrientationHorizontal(TOrientationHorizontal AValue);
    TOrientationVertical OrientationVertical() const { return m_orientationVertical; }
    void SetOrientationVertical(TOrientationVertical AValue);
    bool DrawBorderTop() const { return m_drawBorderTop; }
    void SetDrawBorderTop(bool AValue);
    bool DrawBorderLeft() const { return m_drawBorderLeft; }
    void SetDrawBorderLeft(bool AValue);
    bool DrawBorderRight() const { return m_drawBorderRight; }
    void SetDrawBorderRight(bool AValue);
    bool DrawBorderBottom() const { return m_drawBorderBottom; }
    void SetDrawBorderBottom(bool AValue);
    TGraphicsColor BorderColor() const { return m_borderColor; }
    void SetBorderColor(TGraphicsColor AValue);
    // 0 without a picture.
    int32_t OriginalImageWidth() const { return m_picture.width(); }
    int32_t OriginalImageHeight() const { return m_picture.height(); }

    // Called with this control after a left-button release inside it.
    TNotifyEvent OnClick;
    // Called on every double click, whatever the button.
    TNotifyEvent OnDblClick;

protected:
    void mouseReleaseEvent(QMouseEvent *AEvent) override;
    void mouseDoubleClickEvent(QMouseEvent *AEvent) override;
    void paintEvent(QPaintEvent *AEvent) override;

private:
    void setAndRepaint(bool &AField, bool AValue);

    // Drawn unscaled; while it is empty the control paints nothing.
    QImage m_picture;
    // Top-left anchoring by default.
    TOrientationHorizontal m_orientationHorizontal = ohLeft;
    TOrientationVertical m_orientationVertical = ovTop;
    bool m_drawBorderTop = false;
    bool m_drawBorderLeft = false;
    bool m_drawBorderRight = false;
    bool m_drawBorderBottom = false;
    // One colour for all four border lines, converted with ToQColor when painting.
    TGraphicsColor m_borderColor = clBtnShadow;
};

} // namespace zarnic
