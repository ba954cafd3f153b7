#pragma once

#include "controls/ControlEvents.h"

#include <cstdint>
#include <string>

#include <QWidget>

class QLineEdit;
class QToolButton;

namespace zarnic {

// The frame of the edits that carry a control beside them: the side control stands at the
// right edge, 3 pixels from the edit that fills the rest, or at the left edge in a right-to-left
// layout (BiDiModeReverseFlip swaps the two). The frame never takes the focus itself: it hands
// it to the edit. Auto-size keeps the height at what the content wants; the width stays the
// owner's.
class TEditWithSideControl : public QWidget
{
    Q_OBJECT
public:
    bool BiDiModeReverseFlip() const { return m_biDiModeReverseFlip; }
    void SetBiDiModeReverseFlip(bool AValue);
    bool AutoSize() const { return m_autoSize; }
    void SetAutoSize(bool AValue);
    bool SideControlOnLeft() const;

    QSize sizeHint() const override;

protected:
    explicit TEditWithSideControl(QWidget *AParent);
    // Called once the subclass has made both controls. A label whose buddy is this frame names
    // the edit for screen readers unless the edit's name was changed from AEditName.
    void setControls(QWidget *AEdit, QWidget *ASide, const QString &AEditName);
    virtual int32_t sideWidth() const = 0;
    void arrange();

    void resizeEvent(QResizeEvent *AEvent) override;
    void changeEvent(QEvent *AEvent) override;
    void showEvent(QShowEvent *AEvent) override;

private:
    QWidget *m_frameEdit = nullptr;
    QWidget *m_side = nullptr;
    QString m_editName;
    bool m_biDiModeReverseFlip = false;
    bool m_autoSize = true;
};

// An edit with a small "..." button beside it; the owner decides what the button does and
// writes its result into Value. Setting Value changes the edit's text and so fires OnChange.
class TEditWithButton : public TEditWithSideControl
{
    Q_OBJECT
public:
    explicit TEditWithButton(QWidget *AParent = nullptr);

    const std::string &Value() const { return m_value; }
    void SetValue(const std::string &AValue);

    QLineEdit *Edit() const { return m_edit; }
    QToolButton *Button() const { return m_button; }

    TNotifyEvent OnChange;
    TNotifyEvent OnButtonClick;

protected:
    int32_t sideWidth() const override;

private:
    void editChanged();

    QToolButton *m_button = nullptr;
    QLineEdit *m_edit = nullptr;
    std::string m_value;
};

} // namespace zarnic
