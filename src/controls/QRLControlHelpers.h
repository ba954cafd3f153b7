#pragma once

#include "base/QRLBasic.h"

#include <cstdint>
#include <string>
#include <vector>

class QComboBox;
class QFontMetrics;
class QMenu;
class QWidget;

namespace zarnic {

// A colour as the settings files store it: red in the low byte, then green, then blue.
using TColor = uint32_t;

inline constexpr TColor ColorFromRGB(uint8_t ARed, uint8_t AGreen, uint8_t ABlue)
{
    return TColor(ARed) | (TColor(AGreen) << 8) | (TColor(ABlue) << 16);
}
inline constexpr uint8_t RedOf(TColor AColor)
{
    return AColor & 0xFF;
}
inline constexpr uint8_t GreenOf(TColor AColor)
{
    return (AColor >> 8) & 0xFF;
}
inline constexpr uint8_t BlueOf(TColor AColor)
{
    return (AColor >> 16) & 0xFF;
}

// ---- Control helpers ----

void FillComboBoxFromArray(QComboBox *ACombo, bool AClear, const std::string &AText,
                           bool AOnlyIfTextNotListed, const TStrArray &AItems);
// Hides separators that would stand at the start, at the end or next to another separator.
void UpdateMenuSeparators(QMenu *AMenu);
void ApplyMonospaceFontToControls(QWidget *AReference, QWidget *AControl1,
                                  QWidget *AControl2 = nullptr, QWidget *AControl3 = nullptr,
                                  QWidget *AControl4 = nullptr, QWidget *AControl5 = nullptr);
int32_t MaxHeightOfControls(QWidget *AControl1, QWidget *AControl2 = nullptr,
                            QWidget *AControl3 = nullptr, QWidget *AControl4 = nullptr,
                            QWidget *AControl5 = nullptr);
int32_t MaxHeightOfArray(const std::vector<QWidget *> &AControls);
// 2147483647 when no control is given.
int32_t MinTopOfArray(const std::vector<QWidget *> &AControls);
void AlignControlsVerticallyCentered(const std::vector<QWidget *> &AControls);
// ACanvas measures the caption. Returns the width the control needs (a check box is measured
// only, never resized).
int32_t FitControlWidthToCaption(QWidget *AControl, const QFontMetrics &ACanvas, int32_t AMinWidth,
                                 int32_t APadding);
void StackControlsVertically(QWidget *AControl1, QWidget *AControl2, QWidget *AControl3,
                             QWidget *AControl4, QWidget *AControl5, QWidget *AControl6,
                             QWidget *AControl7);
// Sets a check box or radio button without running any of its handlers.
void SetCheckedWithoutEvents(QWidget *AControl, bool AChecked);

// Text of a control as the helpers measure it (caption of buttons and labels, text of edits).
std::string ControlText(const QWidget *AControl);

// ---- Colour helpers ----

bool IsHexColorText(const std::string &AText);
std::string ColorToHexText(TColor AColor);
// The text must hold six hexadecimal digits (number signs aside); see HexTextToColorDef.
TColor HexTextToColor(const std::string &AText);
TColor HexTextToColorDef(const std::string &AText, TColor ADefault);
TColor ContrastTextColor(TColor AColor);
TColor ShiftColor(TColor AColor);

} // namespace zarnic
