#pragma once

#include "controls/ControlEvents.h"

#include "base/QRLTypes.h"

#include <cstdint>
#include <string>

#include <QComboBox>

namespace zarnic {

// Regular, bold, italic or bold italic; line i stands for style number i.
class TFontStyleComboBox : public QComboBox
{
    Q_OBJECT
public:
    explicit TFontStyleComboBox(QWidget *AParent = nullptr);

    TFontStyleType FontStyleType() const { return m_fontStyleType; }
    void SetFontStyleType(TFontStyleType AValue);
    int32_t FontStyleTypeAsInt() const { return m_fontStyleType; }
    // Any number outside 0..3 selects regular.
    void SetFontStyleTypeAsInt(int32_t AValue);
    // "regular", "bold", "italic" or "bold-italic".
    std::string FontStyleTypeAsString() const;
    void SetFontStyleTypeAsString(const std::string &AValue);

    TNotifyEvent OnChange;

protected:
    virtual void Change();

private:
    TFontStyleType m_fontStyleType = fstRegular;
};

} // namespace zarnic
