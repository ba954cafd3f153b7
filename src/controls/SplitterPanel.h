#pragma once

#include "controls/ControlEvents.h"
#include "controls/StyleSplitter.h"

#include <cstdint>
#include <functional>

#include <QWidget>

namespace zarnic {

enum TSplitterPanelOrientation : int32_t { soHorizontal, soVertical };
enum TSplitterPanelResizeBehavior : int32_t {
    rbProportional,
    rbFixedSideA,
    rbFixedSideB,
    rbMiddle,
    rbThirdOne,
    rbThirdTwo
};

// The bar between the two sides of a splitter panel. Dragging it reports the offset from where
// the press began; the panel moves the split.
class TSplitterBar final : public QWidget
{
    Q_OBJECT
public:
    explicit TSplitterBar(QWidget *AParent = nullptr);

    TStyleSplitterStyle Style() const { return m_style; }
    void SetStyle(TStyleSplitterStyle AValue);
    // True for the upright bar between a left and a right side.
    bool Upright() const { return m_upright; }
    void SetUpright(bool AValue);

    std::function<void()> OnCanResize;
    std::function<void(int32_t AOffset)> OnDrag;
    std::function<void()> OnMoved;

protected:
    void paintEvent(QPaintEvent *AEvent) override;
    void mousePressEvent(QMouseEvent *AEvent) override;
    void mouseMoveEvent(QMouseEvent *AEvent) override;
    void mouseReleaseEvent(QMouseEvent *AEvent) override;

private:
    int32_t axisOf(const QPointF &APoint) const;

    TStyleSplitterStyle m_style = ssStyleNone;
    bool m_upright = true;
    bool m_pressed = false;
    int32_t m_pressAt = 0;
};

// The position, ratio and resize mechanics shared by the splitter panels: two sides and a bar,
// placed as the platform's alignment would place them.
class TSplitterPanelBase : public QWidget
{
    Q_OBJECT
public:
    explicit TSplitterPanelBase(QWidget *AParent = nullptr);
    ~TSplitterPanelBase() override;

    QWidget *GetSide(int32_t AIndex) const;
    TSplitterBar *Splitter() const { return m_splitter; }

    TSplitterPanelOrientation SplitterOrientation() const { return m_orientation; }
    void SetSplitterOrientation(TSplitterPanelOrientation AValue);
    // Side A's current extent.
    int32_t SplitterPosition();
    void SetSplitterPosition(int32_t AValue);
    TStyleSplitterStyle SplitterStyle() const { return m_splitterStyle; }
    void SetSplitterStyle(TStyleSplitterStyle AValue);
    TSplitterPanelResizeBehavior ResizeBehavior() const { return m_resizeBehavior; }
    void SetResizeBehavior(TSplitterPanelResizeBehavior AValue);

    // False for a ratio outside [0, 1) and when the position cannot be clamped. Before the
    // panel has its size the ratio is kept and applied at the first resize.
    bool SetSplitterRatio(double ARatio);
    double GetSplitterRatio() const;
    bool SetSplitterRatioInt(int32_t ARatio);
    virtual int32_t GetSplitterRatioInt() const;

    bool ApplySplitterPosition(int32_t &APosition, bool ARecomputeRatio, bool ARecomputeFixed);
    void ApplyResizeBehavior();
    bool ClampSplitterPosition(int32_t &APosition) const;
    void UpdateRatioFromSides();
    void UpdateFixedSizeFromSides();

    double Ratio() const { return m_ratio; }
    double PendingRatio() const { return m_pendingRatio; }
    int32_t FixedSize() const { return m_fixedSize; }
    bool LayoutApplied() const { return m_layoutApplied; }
    bool Dragging() const { return m_dragging; }
    bool Destroying() const { return m_destroying; }

    // Extent of a control along the split: its width in a left-right split, else its height.
    int32_t ExtentOf(const QWidget *AControl) const;
    int32_t MinExtentOf(const QWidget *AControl) const;
    int32_t PanelExtent() const;
    // The bar's extent, or 5 while there is none.
    int32_t SplitterExtent() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    TNotifyEvent OnResize;

protected:
    enum class TAlign { None, Start, End, Client };

    bool RegisterSide(QWidget *ASide);
    void UnregisterSide(QWidget *ASide);
    virtual bool PlaceSide(QWidget *ASide, int32_t AIndex);
    // The window of the platform is made anew: sides placed, stored position applied.
    void CreateWnd();
    virtual void Resize();
    void resizeEvent(QResizeEvent *AEvent) override;

    // Hooks of the collapsible panel.
    virtual bool canApplyPosition() const { return true; }
    virtual bool resizeBlocked() const { return false; }

    void setSideBAtEnd(bool AValue);
    bool sideBAtEnd() const { return m_sideBAtEnd; }
    void setSideAutoSize(int32_t AIndex, bool AValue);
    bool sideAutoSize(int32_t AIndex) const { return m_sideAutoSize[AIndex]; }
    void setExtent(QWidget *AControl, int32_t AExtent);
    // Places the sides and the bar by their alignment and extents.
    void relayout();
    void setDestroying() { m_destroying = true; }
    bool isRelayouting() const { return m_relayouting; }

    QWidget *m_sides[2] = {nullptr, nullptr};
    TSplitterBar *m_splitter = nullptr;
    TSplitterPanelOrientation m_orientation = soHorizontal;
    TStyleSplitterStyle m_splitterStyle = ssStyleNone;
    int32_t m_splitterPosition = 98;
    double m_ratio = -1;
    double m_pendingRatio = -1;
    TSplitterPanelResizeBehavior m_resizeBehavior = rbProportional;
    int32_t m_fixedSize = -1;
    bool m_destroying = false;
    bool m_layoutApplied = true;
    bool m_dragging = false;
    // False until the first resize while shown: before that the extent is the default one.
    bool m_hasSize = false;

private:
    void ensureSplitter();
    void dragTo(int32_t AOffset);
    int32_t preferredExtent(QWidget *AControl) const;

    TAlign m_align[2] = {TAlign::None, TAlign::None};
    bool m_sideBAtEnd = false;
    bool m_sideAutoSize[2] = {false, false};
    int32_t m_extent[3] = {0, 0, 5};
    int32_t m_dragStartExtent = 0;
    bool m_relayouting = false;
};

class TSplitterPanel;

// One side of a splitter panel; whatever a window puts on it is laid out inside it.
class TSplitterPanelSide final : public QWidget
{
    Q_OBJECT
public:
    // A side made on a panel registers with it (a panel keeps at most two).
    explicit TSplitterPanelSide(QWidget *AParent = nullptr);
    ~TSplitterPanelSide() override;

    // Leaves the panel it is on and registers with a new parent that is a splitter panel.
    void SetParent(QWidget *AParent);

    bool CreatedByPanel = false;
    TNotifyEvent OnResize;

protected:
    void resizeEvent(QResizeEvent *AEvent) override;
};

// A container split into two sides by a bar. The split is kept in pixels and as a ratio, and is
// laid out again on every resize by the resize behaviour.
class TSplitterPanel final : public TSplitterPanelBase
{
    Q_OBJECT
public:
    explicit TSplitterPanel(QWidget *AParent = nullptr);
    ~TSplitterPanel() override;

    TSplitterPanelSide *GetSide(int32_t AIndex) const;

private:
    friend class TSplitterPanelSide;
    void CreateMissingSides();
};

} // namespace zarnic
