/*
 * Replaces the four English style lines with texts from GlobalTexts, building the fourth one from
 * the bold and italic texts.
 */
#include "controls/FontStyleComboBoxSpr.h"

#include "lang/SprResGlobal.h"
#include "platform/QtText.h"

namespace zarnic {

namespace {

// Positions of the style texts in GlobalTexts.
constexpr size_t kTextRegular = 626;
constexpr size_t kTextBold = 627;
constexpr size_t kTextItalic = 628;

} // namespace

TFontStyleComboBoxSpr::TFontStyleComboBoxSpr(QWidget *AParent) : TFontStyleComboBox(AParent)
{
    UpdateLanguage();
}

void TFontStyleComboBoxSpr::UpdateLanguage()
{
    // kTextItalic is the highest of the three indices, so this one size check covers all of them.
    // The texts stay as they are until the table is long enough.
    if (count() < 4 || GlobalTexts.size() <= kTextItalic)
        return;
    setItemText(0, toQString(GlobalTexts[kTextRegular]));
    setItemText(1, toQString(GlobalTexts[kTextBold]));
    setItemText(2, toQString(GlobalTexts[kTextItalic]));
    // The fourth line is the bold and italic texts joined by one blank.
    setItemText(3, toQString(GlobalTexts[kTextBold] + " " + GlobalTexts[kTextItalic]));
}

} // namespace zarnic
