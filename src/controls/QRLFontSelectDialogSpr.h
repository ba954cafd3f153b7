#pragma once

#include "controls/QRLFontSelectDialog.h"

namespace zarnic {

// The font dialog with the texts of the current language; it keeps its English texts while
// the text table is still empty.
class TFontSelectDialogSpr final : public TFontSelectDialog
{
public:
    explicit TFontSelectDialogSpr(bool AShowAdvancedButton);

    void ApplyLanguageTexts();
};

} // namespace zarnic
