#pragma once

#include "controls/ControlEvents.h"
#include "controls/QRLControlHelpers.h"

#include <functional>
#include <string>

#include <QWidget>

class QLineEdit;
class QToolButton;

namespace zarnic {

// An edit for a colour as "#RRGGBB", shown on the colour itself, with a "..." button that opens
// the colour dialog. Only hexadecimal digits can be typed; other text (pasted with Ctrl held)
// changes the colour only when it holds six hexadecimal digits. OnChange follows every change
// of the shown colour text that holds a colour, typed, chosen or set.
class TColorEdit final : public QWidget
{
    Q_OBJECT
public:
    explicit TColorEdit(QWidget *AParent = nullptr);

    TColor ColorAsTColor() const { return m_color; }
    void SetColorAsTColor(TColor AValue);
    // Six digits without "#".
    std::string ColorAsHexColor() const;
    // A text that is not six hexadecimal digits (blanks and "#" aside) changes nothing.
    void SetColorAsHexColor(const std::string &AValue);
    bool AutoSize() const { return m_autoSize; }
    void SetAutoSize(bool AValue) { m_autoSize = AValue; }

    QLineEdit *Edit() const { return m_edit; }
    QToolButton *Button() const { return m_button; }

    // Asks the user for a colour; false when cancelled. The platform's colour dialog by default.
    std::function<bool(QWidget *AParent, TColor &AColor)> ColorDialog;

    TNotifyEvent OnChange;

protected:
    bool eventFilter(QObject *AWatched, QEvent *AEvent) override;
    void showEvent(QShowEvent *AEvent) override;

private:
    void editTextChanged();
    void chooseColor();
    void showColor();

    QLineEdit *m_edit = nullptr;
    QToolButton *m_button = nullptr;
    TColor m_color = 16777215;
    bool m_apply = true;
    bool m_applying = false;
    bool m_autoSize = true;
};

} // namespace zarnic
