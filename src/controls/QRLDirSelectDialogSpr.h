#pragma once

#include "controls/QRLDirSelectDialog.h"

namespace zarnic {

// The folder dialog with the texts of the current language; it keeps its English texts while
// the text table is still empty, and does not follow later language switches.
class TDirSelectDialogSpr final : public TDirSelectDialog
{
public:
    explicit TDirSelectDialogSpr(bool AFileSearchDialog);

    void ApplyLanguageTexts();
};

} // namespace zarnic
