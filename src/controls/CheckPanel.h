#pragma once

#include "controls/ControlEvents.h"

#include <cstdint>
#include <string>

#include <QWidget>

namespace zarnic {

class TCheckBoxML;
class TImageCheckBox;
class TRawPanel;

// The content page of a check panel; the owner puts the group's controls on it.
class TCheckPanelTab final : public QWidget
{
    Q_OBJECT
public:
    explicit TCheckPanelTab(QWidget *AParent = nullptr);
    bool CreatedByPanel = false;
};

// A group with a header line (a caption check box and an arrow) and a content page that the
// arrow opens and closes; checking the caption opens the page, unchecking closes it.
class TCheckPanel final : public QWidget
{
    Q_OBJECT
public:
    explicit TCheckPanel(QWidget *AOwner = nullptr);

    std::string Caption() const { return m_caption; }
    void SetCaption(const std::string &AValue);
    bool Open() const { return m_open; }
    void SetOpen(bool AValue);
    bool Checked() const { return m_checked; }
    void SetChecked(bool AValue);
    void SetCaptionBorderSpacingTop(int32_t AValue);
    void SetCaptionBorderSpacingBottom(int32_t AValue);
    void SetCaptionBorderSpacingLeft(int32_t AValue);
    void SetCaptionBorderSpacingRight(int32_t AValue);
    TCheckPanelTab *GetTab() const { return m_tab; }

    TCheckBoxML *CaptionCheckBox() const { return m_captionCheck; }
    TImageCheckBox *Arrow() const { return m_arrow; }
    TRawPanel *Header() const { return m_header; }

    TNotifyEvent OnChange;
    TNotifyEvent OnClick;

protected:
    void mousePressEvent(QMouseEvent *AEvent) override;

private:
    void applySpacings();
    void fireChange();

    std::string m_caption = "CheckPanel";
    int32_t m_spacingBottom = 0;
    int32_t m_spacingLeft = 0;
    int32_t m_spacingRight = 0;
    int32_t m_spacingTop = 0;
    bool m_open = true;
    bool m_checked = false;
    TRawPanel *m_header = nullptr;
    TCheckPanelTab *m_tab = nullptr;
    TCheckBoxML *m_captionCheck = nullptr;
    TImageCheckBox *m_arrow = nullptr;
};

} // namespace zarnic
