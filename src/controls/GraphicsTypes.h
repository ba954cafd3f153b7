#pragma once

#include "controls/ControlEvents.h"
#include "controls/QRLControlHelpers.h"

#include <cstdint>

#include <QColor>

namespace zarnic {

// A colour as the controls keep it: red in the low byte, then green, then blue. Values with the
// top byte 0x80 stand for a colour of the current palette.
using TGraphicsColor = TColor;

inline constexpr TGraphicsColor clBlack = 0x000000;
inline constexpr TGraphicsColor clWhite = 0xFFFFFF;
inline constexpr TGraphicsColor clGray = 0x808080;
inline constexpr TGraphicsColor clHighlight = 0x8000000D;
inline constexpr TGraphicsColor clHighlightText = 0x8000000E;
inline constexpr TGraphicsColor clBtnShadow = 0x80000010;
inline constexpr TGraphicsColor clBlue = 0xFF0000;
// No colour at all, and the control's own text colour.
inline constexpr TGraphicsColor clNone = 0x1FFFFFFF;
inline constexpr TGraphicsColor clDefault = 0x20000000;

enum TAlignment : int32_t { taLeftJustify, taRightJustify, taCenter };

// A set of font styles held in 32 bits, one bit per style.
using TFontStyles = uint32_t;
inline constexpr TFontStyles fsBold = 1;
inline constexpr TFontStyles fsItalic = 2;
inline constexpr TFontStyles fsUnderline = 4;
inline constexpr TFontStyles fsStrikeOut = 8;

// clHighlight, clHighlightText and clBtnShadow turn into the highlight, its text colour and the
// dark shade of the application's palette.
QColor ToQColor(TGraphicsColor AColor);

} // namespace zarnic
