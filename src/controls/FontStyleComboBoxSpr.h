#pragma once

#include "controls/FontStyleComboBox.h"

namespace zarnic {

// The font-style chooser with its lines in the current language.
class TFontStyleComboBoxSpr final : public TFontStyleComboBox
{
    Q_OBJECT
public:
    explicit TFontStyleComboBoxSpr(QWidget *AParent = nullptr);

    // Takes the line texts from GlobalTexts; keeps the English ones while the table is empty.
    void UpdateLanguage();
};

} // namespace zarnic
