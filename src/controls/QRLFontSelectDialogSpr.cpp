/*
 * Fills the font dialog's caption, button and label strings from the global text table when it is
 * constructed, so the window that Execute builds later shows them. While the table is empty, the
 * base class's English defaults stay as they are.
 */
#include "controls/QRLFontSelectDialogSpr.h"

#include "lang/SprResGlobal.h"

namespace zarnic {

TFontSelectDialogSpr::TFontSelectDialogSpr(bool AShowAdvancedButton)
    : TFontSelectDialog(AShowAdvancedButton)
{
    ApplyLanguageTexts();
}

void TFontSelectDialogSpr::ApplyLanguageTexts()
{
    // With no texts loaded yet, every default string is left untouched.
    if (GlobalTexts.empty())
        return;
    StrCaption = GlobalText(kTxtSelectFont);
    StrOk = GlobalText(kTxtOK);
    StrCancel = GlobalText(kTxtCancel);
    StrFilter = GlobalText(kTxtFilter);
    StrAdvanced = GlobalText(kTxtAdvanced);
    StrExampleText = GlobalText(kTxtExampleText);
    StrFilterHint = GlobalText(kTxtMultipleTermsCanBeSeparatedByA);
    StrType = GlobalText(kTxtType);
    StrOthers = GlobalText(kTxtOthers);
    StrCharacterWidth = GlobalText(kTxtCharacterWidth);
    StrFixedWidth = GlobalText(kTxtFixedWidth);
    StrVariableWidth = GlobalText(kTxtVariableWidth);
    StrLineWeight = GlobalText(kTxtLineWeight);
    StrThin = GlobalText(kTxtThin);
    StrAverage = GlobalText(kTxtAverage2);
    StrThick = GlobalText(kTxtThick);
    StrFont = GlobalText(kTxtFont);
    StrFonts = GlobalText(kTxtFonts);
}

} // namespace zarnic
