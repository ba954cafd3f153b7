/*
 * Offers the four style lines, where line i is the style with value i. A user's choice goes
 * through Change into m_fontStyleType and OnChange, while the setters move the current line
 * without raising OnChange.
 */
#include "controls/FontStyleComboBox.h"

namespace zarnic {

TFontStyleComboBox::TFontStyleComboBox(QWidget *AParent) : QComboBox(AParent)
{
    setEditable(false);
    setMaxVisibleItems(4);
    addItems({"Regular", "Bold", "Italic", "Bold Italic"});
    // Works only because the line order matches the enum order, which starts at fstRegular.
    setCurrentIndex(fstRegular);
    // activated fires on user choices only, so setCurrentIndex from the setters never reaches
    // Change.
    connect(this, &QComboBox::activated, this, [this](int) { Change(); });
}

void TFontStyleComboBox::SetFontStyleType(TFontStyleType AValue)
{
    if (AValue == m_fontStyleType)
        return;
    m_fontStyleType = AValue;
    setCurrentIndex(AValue);
}

void TFontStyleComboBox::SetFontStyleTypeAsInt(int32_t AValue)
{
    SetFontStyleType(AValue >= fstRegular && AValue <= fstBoldItalic
                         ? static_cast<TFontStyleType>(AValue)
                         : fstRegular);
}

std::string TFontStyleComboBox::FontStyleTypeAsString() const
{
    return FontStyleTypeToStr(m_fontStyleType);
}

void TFontStyleComboBox::SetFontStyleTypeAsString(const std::string &AValue)
{
    SetFontStyleType(StrToFontStyleType(AValue));
}

void TFontStyleComboBox::Change()
{
    const int line = currentIndex();
    // The index is -1 when there is no current line, and the stored style is then kept.
    if (line < 0)
        return;
    m_fontStyleType = static_cast<TFontStyleType>(line);
    if (OnChange)
        OnChange(this);
}

} // namespace zarnic
