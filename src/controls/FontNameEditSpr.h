#pragma once

#include "controls/ControlEvents.h"

#include <string>

#include <QWidget>

class QLineEdit;
class QToolButton;

namespace zarnic {

// A font name edit with a "..." button that opens the font dialog.
class TFontNameEditSpr final : public QWidget
{
    Q_OBJECT
public:
    explicit TFontNameEditSpr(QWidget *AParent = nullptr);

    std::string FontName() const { return m_fontName; }
    // Shows the name; raises no OnChange.
    void SetFontName(const std::string &AName);

    QLineEdit *Edit() const { return m_edit; }
    QToolButton *Button() const { return m_button; }

    TNotifyEvent OnChange;

private:
    void buttonClick();
    void editChanged();

    QLineEdit *m_edit = nullptr;
    QToolButton *m_button = nullptr;
    std::string m_fontName;
};

} // namespace zarnic
