/*
 * Declares a collapsible panel widget made of a caption bar (a label and an image check box) above
 * a body tab that holds the program's controls. The open state is read and set either as a bool or
 * as an int, and an optional menu action can be linked to the panel. Caption spacing is kept per
 * edge, and a collapse behaviour value selects whether that spacing changes while the panel is
 * closed. OnChange and OnClick are public callback fields the program assigns.
 */
#pragma once

#include "controls/ControlEvents.h"

#include <cstdint>
#include <string>

#include <QWidget>

class QAction;
class QHBoxLayout;
class QLabel;

namespace zarnic {

class TImageCheckBox;

// cbcbsNoChange keeps the caption spacing as set; cbcbsShrink is the behaviour that
// EffectiveCaptionSpacingBottom reports 0 for while closed.
enum TCollapsiblePanelCollapseBehaviorCaptionBorderSpacing { cbcbsNoChange, cbcbsShrink };

// The content part of a collapsible panel; the program puts its controls on it.
class TCollapsiblePanelTab final : public QWidget
{
    Q_OBJECT
public:
    explicit TCollapsiblePanelTab(QWidget *AParent = nullptr);
    bool CreatedByPanel = false;
};

// A caption bar with an arrow that shows or hides the body below it.
class TCollapsiblePanel final : public QWidget
{
    Q_OBJECT
public:
    explicit TCollapsiblePanel(QWidget *AParent = nullptr);

    std::string Caption() const { return m_caption; }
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
    TCollapsiblePanelCollapseBehaviorCaptionBorderSpacing
    CollapseBehaviorCaptionBorderSpacing() const
    {
        return m_collapseBehavior;
    }
    void SetCollapseBehaviorCaptionBorderSpacing(
        TCollapsiblePanelCollapseBehaviorCaptionBorderSpacing AValue)
    {
        m_collapseBehavior = AValue;
    }
    bool Open() const { return m_open; }
    void SetOpen(bool AValue);
    QAction *MenuItem() const { return m_menuItem; }
    void SetMenuItem(QAction *AValue);
    bool AutoSize() const { return m_autoSize; }
    void SetAutoSize(bool AValue);

    TCollapsiblePanelTab *GetBody() const { return m_body; }
    // Only 1 opens the panel; 0, -1, 2 or any other value closes it.
    void SetOpenInt(int32_t AValue) { SetOpen(AValue == 1); }
    // Returns only 0 or 1, so a value read here and passed back to SetOpenInt restores the same
    // state.
    int32_t GetOpenInt() const { return m_open ? 1 : 0; }

    QWidget *TopBar() const { return m_topBar; }
    QLabel *CaptionLabel() const { return m_captionLabel; }
    TImageCheckBox *Arrow() const { return m_arrow; }
    // The bottom spacing in effect (0 while closed with cbcbsShrink).
    int32_t EffectiveCaptionSpacingBottom() const;

    TNotifyEvent OnChange;
    TNotifyEvent OnClick;

protected:
    bool eventFilter(QObject *AWatched, QEvent *AEvent) override;
    void mousePressEvent(QMouseEvent *AEvent) override;
    void changeEvent(QEvent *AEvent) override;

private:
    void applySpacings();
    void applyAutoSize();

    // Default caption text the panel has until SetCaption is called.
    std::string m_caption = "CollapsiblePanel";
    bool m_captionBold = true;
    int32_t m_spacingBottom = 0;
    int32_t m_spacingLeft = 0;
    int32_t m_spacingRight = 0;
    int32_t m_spacingTop = 0;
    // With the default, collapsing leaves the caption spacing as it was.
    TCollapsiblePanelCollapseBehaviorCaptionBorderSpacing m_collapseBehavior = cbcbsNoChange;
    // The panel starts open.
    bool m_open = true;
    bool m_autoSize = false;
    // These child widget pointers start null.
    QWidget *m_topBar = nullptr;
    QHBoxLayout *m_barLayout = nullptr;
    TCollapsiblePanelTab *m_body = nullptr;
    QLabel *m_captionLabel = nullptr;
    TImageCheckBox *m_arrow = nullptr;
    QAction *m_menuItem = nullptr;
};

} // namespace zarnic
