#pragma once

#include "controls/CollapsiblePanel.h"
#include "controls/ControlEvents.h"
#include "controls/SplitterPanel.h"

#include <cstdint>
#include <functional>
#include <string>

#include <QWidget>

class QAction;
class QHBoxLayout;
class QLabel;

namespace zarnic {

class TImageCheckBox;
class TRawPanel;
class TCollapsibleSplitterPanel;
class TCollapsibleSplitterPanelSide;

using TCollapsibleSplitterPanelOrientation = TSplitterPanelOrientation;
using TCollapsibleSplitterPanelResizeBehavior = TSplitterPanelResizeBehavior;
using TCollapsibleSplitterPanelCollapseBehaviorCaptionBorderSpacing =
    TCollapsiblePanelCollapseBehaviorCaptionBorderSpacing;
enum TCollapsibleSplitterPanelCollapseBehaviorHorizontal : int32_t { cbhVertical, cbhHorizontal };
enum TCollapsibleSplitterPanelSideSelector : int32_t { cspSideA, cspSideB, cspNoSide };

using TCollapsibleSplitterPanelCanCollapseProc =
    std::function<void(QObject *Sender, int32_t ASideIndex, bool AOpen, bool &ACanCollapse)>;

// The content part of a collapsible side; the program puts its controls on it.
class TCollapsibleSplitterPanelSideTab final : public QWidget
{
    Q_OBJECT
public:
    explicit TCollapsibleSplitterPanelSideTab(QWidget *AParent = nullptr);

    // Forwarded to the side that holds this body.
    void SetAutoSizeThisSide(bool AFlag);
    void OpenOtherSide(bool AOpen);

    bool CreatedBySide = false;
    bool AutoSize = false;
};

// One side of a collapsible splitter panel: a caption bar with an arrow above its body.
class TCollapsibleSplitterPanelSide final : public QWidget
{
    Q_OBJECT
public:
    explicit TCollapsibleSplitterPanelSide(QWidget *AParent = nullptr);
    ~TCollapsibleSplitterPanelSide() override;

    bool Open() const { return m_open; }
    // Nothing while the side is on no panel.
    void SetOpen(bool AValue);
    const std::string &Caption() const { return m_caption; }
    void SetCaption(const std::string &AValue);
    bool CaptionBold() const { return m_captionBold; }
    void SetCaptionBold(bool AValue);
    int32_t CaptionBorderSpacingBottom() const { return m_spacingBottom; }
    int32_t CaptionBorderSpacingLeft() const { return m_spacingLeft; }
    int32_t CaptionBorderSpacingRight() const { return m_spacingRight; }
    int32_t CaptionBorderSpacingTop() const { return m_spacingTop; }
    void SetCaptionBorderSpacingBottom(int32_t AValue);
    void SetCaptionBorderSpacingLeft(int32_t AValue);
    void SetCaptionBorderSpacingRight(int32_t AValue);
    void SetCaptionBorderSpacingTop(int32_t AValue);
    bool ShowTopBar() const { return m_showTopBar; }
    void SetShowTopBar(bool AValue);
    QAction *MenuItem() const { return m_menuItem; }
    void SetMenuItem(QAction *AValue);
    bool AutoSize() const { return m_autoSize; }
    void SetAutoSize(bool AValue);

    void SetAutoSizeThisSide(bool AFlag);
    void OpenOtherSide(bool AOpen);
    void UpdateConstraints();
    void ApplyOpenState(bool AOpen, bool AOtherOpen);
    // Leaves the panel it is on and registers with a new parent that is a collapsible panel.
    void SetParent(QWidget *AParent);

    TRawPanel *TopBar() const { return m_topBar; }
    TCollapsibleSplitterPanelSideTab *Body() const { return m_body; }
    QLabel *CaptionLabel() const { return m_captionLabel; }
    TImageCheckBox *Arrow() const { return m_arrow; }
    int32_t SideIndex() const { return m_sideIndex; }
    int32_t SavedBodyMinHeight() const { return m_savedBodyMinHeight; }
    // Top and bottom spacing of the caption in effect.
    int32_t EffectiveSpacingTop() const { return m_effectiveTop; }
    int32_t EffectiveSpacingBottom() const { return m_effectiveBottom; }

    bool CreatedByPanel = false;
    TNotifyEvent OnChange;

private:
    friend class TCollapsibleSplitterPanel;
    friend class TCollapsibleSplitterPanelSideTab;
    TCollapsibleSplitterPanel *panel() const;
    void createBody();
    void toggle();
    void applySpacings();
    void setEffectiveSpacings(int32_t ATop, int32_t ABottom);
    void registerBody(TCollapsibleSplitterPanelSideTab *ABody);

    bool m_open = true;
    std::string m_caption = "Caption";
    bool m_captionBold = true;
    int32_t m_spacingBottom = 0;
    int32_t m_spacingLeft = 0;
    int32_t m_spacingRight = 0;
    int32_t m_spacingTop = 0;
    int32_t m_effectiveTop = 0;
    int32_t m_effectiveBottom = 0;
    bool m_showTopBar = true;
    bool m_destroying = false;
    bool m_autoSize = false;
    TRawPanel *m_topBar = nullptr;
    QHBoxLayout *m_barLayout = nullptr;
    TCollapsibleSplitterPanelSideTab *m_body = nullptr;
    QLabel *m_captionLabel = nullptr;
    TImageCheckBox *m_arrow = nullptr;
    int32_t m_sideIndex = -1;
    QAction *m_menuItem = nullptr;
    int32_t m_savedBodyMinHeight = -1;
};

// A splitter panel whose sides collapse to their caption bars. A left-right split with a closed
// side turns top-bottom; the ratio before collapsing is remembered and restored.
class TCollapsibleSplitterPanel final : public TSplitterPanelBase
{
    Q_OBJECT
public:
    explicit TCollapsibleSplitterPanel(QWidget *AParent = nullptr);
    ~TCollapsibleSplitterPanel() override;

    TCollapsibleSplitterPanelSide *GetSide(int32_t AIndex) const;
    void SetSideOpen(int32_t ASideIndex, bool AOpen);
    // -1 with a side missing; 0 both closed, 1 both open, 2 only side A open, 3 only side B.
    int32_t GetOpenState() const;
    void SetOpenState(int32_t AState);
    TCollapsibleSplitterPanelSideSelector AutoSizeSide() const { return m_autoSizeSide; }
    void SetAutoSizeSide(TCollapsibleSplitterPanelSideSelector AValue);
    void SetSideBAtEnd(bool AValue);
    bool SideBAtEnd() const { return sideBAtEnd(); }
    void RememberRatio(int32_t ASideIndex, bool AOpen);
    // The remembered ratio while a side is collapsed, so a closed panel saves its split.
    int32_t GetSplitterRatioInt() const override;

    TCollapsibleSplitterPanelCollapseBehaviorHorizontal CollapseBehaviorHorizontal() const
    {
        return m_collapseBehaviorHorizontal;
    }
    void SetCollapseBehaviorHorizontal(TCollapsibleSplitterPanelCollapseBehaviorHorizontal AValue)
    {
        m_collapseBehaviorHorizontal = AValue;
    }
    TCollapsibleSplitterPanelCollapseBehaviorCaptionBorderSpacing
    CollapseBehaviorCaptionBorderSpacing() const
    {
        return m_collapseBehaviorCaptionBorderSpacing;
    }
    void SetCollapseBehaviorCaptionBorderSpacing(
        TCollapsibleSplitterPanelCollapseBehaviorCaptionBorderSpacing AValue)
    {
        m_collapseBehaviorCaptionBorderSpacing = AValue;
    }
    bool OpenSideOnCollapsingOtherSide() const { return m_openSideOnCollapsingOtherSide; }
    void SetOpenSideOnCollapsingOtherSide(bool AValue) { m_openSideOnCollapsingOtherSide = AValue; }

    double RememberedRatio() const { return m_rememberedRatio; }
    bool OrientationSwitched() const { return m_orientationSwitched; }
    bool OuterSideAutoSized() const { return m_outerSideAutoSized; }
    bool Busy() const { return m_busy; }
    bool BothClosedSideBySide() const { return m_bothClosedSideBySide; }

    TNotifyEvent OnChange;
    TCollapsibleSplitterPanelCanCollapseProc OnCanCollapse;

protected:
    void Resize() override;
    bool canApplyPosition() const override;
    bool resizeBlocked() const override { return m_busy || m_autoSizeSideChanging; }

private:
    friend class TCollapsibleSplitterPanelSide;
    void CreateMissingSides();
    // The side of an outer panel whose body holds this panel, or null.
    TCollapsibleSplitterPanelSide *outerSide() const;
    void refreshLayout();

    double m_rememberedRatio = -1;
    TCollapsibleSplitterPanelCollapseBehaviorHorizontal m_collapseBehaviorHorizontal =
        cbhHorizontal;
    TCollapsibleSplitterPanelCollapseBehaviorCaptionBorderSpacing
        m_collapseBehaviorCaptionBorderSpacing = cbcbsNoChange;
    bool m_orientationSwitched = false;
    bool m_outerSideAutoSized = false;
    bool m_busy = false;
    bool m_autoSizeSideChanging = false;
    bool m_openSideOnCollapsingOtherSide = true;
    bool m_bothClosedSideBySide = false;
    TCollapsibleSplitterPanelSideSelector m_autoSizeSide = cspNoSide;
};

} // namespace zarnic
