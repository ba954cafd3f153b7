#pragma once

#include "controls/ControlEvents.h"

#include <cstdint>
#include <string>

#include <QWidget>

class QLineEdit;
class QToolButton;

namespace zarnic {

// An edit with a small "..." button beside it; the owner decides what the button does and
// writes its result into Value. Setting Value changes the edit's text and so fires OnChange.
class TEditWithButton : public QWidget
{
    Q_OBJECT
public:
    explicit TEditWithButton(QWidget *AParent = nullptr);

    const std::string &Value() const { return m_value; }
    void SetValue(const std::string &AValue);
    bool BiDiModeReverseFlip() const { return m_biDiModeReverseFlip; }
    void SetBiDiModeReverseFlip(bool AValue);
    bool AutoSize() const { return m_autoSize; }
    void SetAutoSize(bool AValue);

    QLineEdit *Edit() const { return m_edit; }
    QToolButton *Button() const { return m_button; }

    QSize sizeHint() const override;

    TNotifyEvent OnChange;
    TNotifyEvent OnButtonClick;

protected:
    void resizeEvent(QResizeEvent *AEvent) override;
    void changeEvent(QEvent *AEvent) override;
    void showEvent(QShowEvent *AEvent) override;

private:
    void editChanged();
    void arrange();

    QToolButton *m_button = nullptr;
    QLineEdit *m_edit = nullptr;
    std::string m_value;
    bool m_biDiModeReverseFlip = false;
    bool m_autoSize = true;
};

// ---- Shared by the edits that carry a control beside them ----

// The side control stands at the left edge in a right-to-left layout, at the right edge
// otherwise; AReverseFlip swaps the two.
bool SideControlOnLeft(const QWidget &AHost, bool AReverseFlip);
// The side control takes ASideWidth and the full height, 3 pixels from the edit, which fills
// the rest.
void PlaceEditAndSideControl(QWidget &AHost, QWidget &AEdit, QWidget &ASide, int32_t ASideWidth,
                             bool ASideOnLeft);
// The height the pair wants: the taller of the two.
int32_t EditAndSideControlHeight(const QWidget &AEdit, const QWidget &ASide);
// A label whose buddy is AHost names AHost's inner edit for screen readers, unless the edit
// already has another name than ADefaultName.
void NameInnerEditAfterLabel(const QWidget &AHost, QWidget &AEdit, const QString &ADefaultName);
// Auto-size keeps the height at what the content wants; the width stays the owner's.
void ApplyEditAutoSize(QWidget &AHost, bool AAutoSize);

} // namespace zarnic
