/*
 * Converts font styles and sorting orders to and from their text names and integer values. Unknown
 * input falls back: an unknown style name gives regular, an unknown sorting integer gives
 * ascending, and an unknown sorting name gives the caller's Default.
 */
#include "base/QRLTypes.h"

namespace zarnic {

std::string FontStyleTypeToStr(TFontStyleType Value)
{
    switch (Value) {
    case fstBold:
        return "bold";
    case fstItalic:
        return "italic";
    case fstBoldItalic:
        return "bold-italic";
    default:
        return "regular";
    }
}

TFontStyleType StrToFontStyleType(std::string_view Text)
{
    // Names are compared exactly, so "Bold" gives fstRegular.
    if (Text == "bold")
        return fstBold;
    if (Text == "italic")
        return fstItalic;
    if (Text == "bold-italic")
        return fstBoldItalic;
    return fstRegular;
}

TFontStyleType IntToFontStyleType(int32_t Value)
{
    if (Value < fstRegular || Value > fstBoldItalic)
        return static_cast<TFontStyleType>(-1);
    return static_cast<TFontStyleType>(Value);
}

TSortingOrderType IntToSortingOrderType(int32_t Value)
{
    // Any value other than soKeep or soDescending gives soAscending.
    if (Value == soKeep)
        return soKeep;
    if (Value == soDescending)
        return soDescending;
    return soAscending;
}

TSortingOrderType StrToSortingOrderType(std::string_view Text, TSortingOrderType Default)
{
    if (Text == "keep")
        return soKeep;
    if (Text == "desc")
        return soDescending;
    if (Text == "asc")
        return soAscending;
    return Default;
}

std::string SortingOrderTypeToStr(TSortingOrderType Value)
{
    switch (Value) {
    case soKeep:
        return "keep";
    case soDescending:
        return "desc";
    default:
        return "asc";
    }
}

} // namespace zarnic
