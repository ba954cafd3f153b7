#pragma once

#include "controls/ControlEvents.h"
#include "controls/EditWithButton.h"

#include <cstdint>
#include <string>

class QLineEdit;
class QToolButton;

namespace zarnic {

// A font name edit with a "..." button that opens the font dialog. With auto-size on (the
// default) the height follows the edit; the width is always the owner's.
class TFontNameEditSpr final : public TEditWithSideControl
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

protected:
    int32_t sideWidth() const override;

private:
    void buttonClick();
    void editChanged();

    QLineEdit *m_edit = nullptr;
    QToolButton *m_button = nullptr;
    std::string m_fontName;
};

} // namespace zarnic
